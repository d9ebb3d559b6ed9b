#include "standin/svg/reflect.h"
#include "standin/svg/reflect_codecs.h"

#include "standin/css/cascade.h"
#include "standin/dom/element.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/stale_sweep.h"
#include "standin/svg/holders.h"
#include "standin/svg/text.h"

#include "standin_types/svg.datatypes.h"
#include "standin_types/svg.paths.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <type_traits>

namespace pexalo::standin::svg {
using namespace pexalo::standin::api;
namespace {

// ---- attribute access ---------------------------------------------------------------------------------
bool is_href(std::string_view name) {
    return name == "href";
}

const std::string* raw_attribute(const dom::Element& element, std::string_view name) {
    if (is_href(name)) {
        if (const std::string* plain = element.attribute_ns("", "href"))
            return plain;
        return element.attribute_ns(dom::kXlinkNamespace, "href");
    }
    return element.attribute(name);
}

} // namespace

const std::string* read_attribute(const dom::Element& element, std::string_view name) {
    flush_deferred();
    return raw_attribute(element, name);
}

void write_attribute(dom::Element& element, std::string_view name, std::string value) {
    flush_deferred();
    if (is_href(name) && element.attribute_ns("", "href") == nullptr &&
        element.attribute_ns(dom::kXlinkNamespace, "href") != nullptr) {
        element.set_attribute_ns(dom::kXlinkNamespace, "xlink:href", std::move(value));
        return;
    }
    element.set_attribute(name, std::move(value));
}

// ---- lengths in context -------------------------------------------------------------------------------
dom::Element* nearest_viewport(const dom::Element& element) {
    for (dom::Element* e = element.parent_element(); e != nullptr; e = e->parent_element())
        if (e->local_name() == "svg" && e->namespace_uri() == dom::kSvgNamespace)
            return e;
    return nullptr;
}

dom::Element* farthest_viewport(const dom::Element& element) {
    dom::Element* farthest = nullptr;
    for (dom::Element* e = nearest_viewport(element); e != nullptr; e = nearest_viewport(*e))
        farthest = e;
    return farthest;
}

namespace {

// The absolute font-size keywords in px.
constexpr std::pair<std::string_view, double> kFontSizes[] = {
    {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
    {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48},
};

// The nearest absolute font-size attribute, else 16 (medium).
double font_size_attribute(const dom::Element& element) {
    for (const dom::Element* e = &element; e != nullptr; e = e->parent_element()) {
        const std::string* text = e->attribute("font-size");
        if (text == nullptr)
            continue;
        try {
            Length l = parse_length(*text);
            if (l.unit != kLengthEms && l.unit != kLengthExs && l.unit != kLengthPercentage)
                return l.value * px_per_length_unit(l.unit, {});
        } catch (const ManagedError&) {
        }
    }
    return 16; // medium
}

// The computed font size, which style sheets and style attributes set as well as the attribute; where it
// is relative to something else (larger, smaller), the nearest absolute attribute.
double font_size_of(const dom::Element& element) {
    try {
        css::DeclarationBlock style = css::compute_style(element, "");
        if (const css::PropertyEntry* size = style.find("font-size")) {
            for (const auto& [keyword, px] : kFontSizes)
                if (size->value == keyword)
                    return px;
            Length l = parse_length(size->value);
            if (l.unit != kLengthEms && l.unit != kLengthExs && l.unit != kLengthPercentage)
                return l.value * px_per_length_unit(l.unit, {});
        }
    } catch (const ManagedError&) {
    }
    return font_size_attribute(element);
}

// The size of the viewport that an svg element establishes: its view box, else its own width and height
// resolved in the viewport around it. Negative when it can't be told.
void viewport_size(const dom::Element& svg, double& w, double& h, int depth = 0) {
    w = h = -1;
    if (const std::string* box = svg.attribute("viewBox")) {
        try {
            Rect r = parse_view_box(*box);
            w = r.width, h = r.height;
            return;
        } catch (const ManagedError&) {
        }
    }
    LengthContext outer;
    if (dom::Element* parent = nearest_viewport(svg); parent != nullptr && depth < 64)
        viewport_size(*parent, outer.viewport_width, outer.viewport_height, depth + 1);
    outer.font_size_of = [&svg] { return font_size_of(svg); };
    auto resolve = [&](const char* name, Axis axis) -> double {
        const std::string* text = svg.attribute(name);
        try {
            Length l = parse_length(text ? *text : "100%");
            outer.axis = axis;
            return l.value * px_per_length_unit(l.unit, outer);
        } catch (const ManagedError&) {
            return -1;
        }
    };
    w = resolve("width", Axis::X);
    h = resolve("height", Axis::Y);
}

} // namespace

double font_size(const dom::Element& element) {
    return font_size_of(element);
}

LengthContext length_context(const dom::Element& element, Axis axis) {
    LengthContext c;
    c.axis = axis;
    c.font_size_of = [&element] { return font_size_of(element); };
    const dom::Element* viewport = nearest_viewport(element);
    if (viewport == nullptr && element.local_name() == "svg")
        viewport = nullptr; // the outermost svg: its percentages have nothing to refer to
    if (viewport != nullptr)
        viewport_size(*viewport, c.viewport_width, c.viewport_height);
    return c;
}

namespace {

// ---- defaults that other attributes decide ------------------------------------------------------------
std::int64_t floor_half(std::int64_t n) {
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

// The default of the row as attribute text, where the element's other attributes decide it; none where the
// row's fallback stands.
std::optional<std::string> derived_default(const dom::Element& element, const Reflected& row) {
    switch (row.derived) {
    case Derived::None:
        break;
    case Derived::Centre:
        if (const std::string* centre = raw_attribute(element, row.axis == Axis::X ? "cx" : "cy"))
            return *centre;
        break;
    case Derived::KernelSum: {
        double sum = 0;
        if (const std::string* kernel = raw_attribute(element, "kernelMatrix")) {
            try {
                for (float value : parse_number_list(*kernel))
                    sum += value;
            } catch (const ManagedError&) {
                sum = 0; // a kernel in error sums to nothing
            }
        }
        if (sum != 0 && std::isfinite(float(sum)))
            return format_number(float(sum));
        break;
    }
    case Derived::HalfOrder: {
        static const Reflected order{"", "", "order", Kind::IntegerPart};
        Reflected part = order;
        part.part = row.part;
        std::int64_t size = 3;
        if (const std::string* text = raw_attribute(element, "order")) {
            try {
                size = integer_part_in(*text, part);
            } catch (const ManagedError&) {
            }
        }
        return std::to_string(floor_half(size));
    }
    }
    return std::nullopt;
}

// ---- cells over one attribute -------------------------------------------------------------------------
// The value of an attribute, parsed once per change of the element's attributes. An absent or malformed
// attribute gives the default, as a renderer takes it.
template <class T> class AttributeCell : public Cell<T> {
public:
    using Parse = T (*)(std::string_view, const Reflected&);
    using Format = std::string (*)(const T&, const Reflected&);

    AttributeCell(std::shared_ptr<dom::Element> element, const Reflected& row, Parse parse, Format format)
        : m_keep(element->keepalive()), m_element(std::move(element)), m_row(row), m_parse(parse),
          m_format(format) {}

    T read() const override {
        flush_deferred();
        std::uint64_t version = m_element->attributes_version();
        if (!m_cached || version != m_version) {
            m_value = parse_or_default();
            m_version = version;
            m_cached = true;
        }
        return m_value;
    }
    // The next read parses what was written: a value whose text is in error (a view box of negative
    // width, a divisor of zero) reads as the default, as it does through every other object of the
    // attribute.
    void write(const T& value) override {
        write_attribute(*m_element, m_row.attribute, m_format(value, m_row));
        m_cached = false;
    }
    LengthContext context() const override { return length_context(*m_element, m_row.axis); }
    const Object* disposal_root() const override { return m_element.get(); }

private:
    T parse_or_default() const {
        if (const std::string* text = raw_attribute(*m_element, m_row.attribute)) {
            try {
                T value = m_parse(*text, m_row);
                if (!in_error(value))
                    return value;
            } catch (const ManagedError&) {
            }
        }
        if (std::optional<std::string> derived = derived_default(*m_element, m_row)) {
            try {
                return m_parse(*derived, m_row);
            } catch (const ManagedError&) {
            }
        }
        try {
            return m_parse(m_row.fallback, m_row);
        } catch (const ManagedError&) {
            return T{};
        }
    }

    // A value that reads but that the standard calls an error: the default stands in for it.
    bool in_error(const T& value) const {
        if constexpr (std::is_same_v<T, float>)
            return m_row.derived == Derived::KernelSum && value == 0; // a divisor of zero
        return false;
    }

    std::shared_ptr<Object> m_keep; // the document, which a value may outlive the wrappers of
    std::shared_ptr<dom::Element> m_element;
    const Reflected& m_row;
    Parse m_parse;
    Format m_format;
    mutable T m_value{};
    mutable std::uint64_t m_version = 0;
    mutable bool m_cached = false;
};

// A list over one attribute.
template <class T> class AttributeListSource : public ListSource<T> {
public:
    using Parse = std::vector<T> (*)(std::string_view);
    using Format = std::string (*)(const std::vector<T>&);
    using Check = void (*)(const T&);

    AttributeListSource(std::shared_ptr<dom::Element> element, const Reflected& row, Parse parse,
                        Format format, Check check = nullptr)
        : m_keep(element->keepalive()), m_element(std::move(element)), m_row(row), m_parse(parse),
          m_format(format), m_check(check) {}
    // Edits of the element's other attributes leave the list and its items as they are.
    std::uint64_t version() const override {
        std::uint64_t seen = m_element->attributes_version();
        if (seen != m_seen) {
            const std::string* text = raw_attribute(*m_element, m_row.attribute);
            std::optional<std::string> now = text ? std::optional<std::string>(*text) : std::nullopt;
            if (now != m_text) {
                m_text = std::move(now);
                ++m_version;
            }
            m_seen = seen;
        }
        return m_version;
    }
    std::vector<T> read() const override {
        const std::string* text = raw_attribute(*m_element, m_row.attribute);
        if (text == nullptr)
            return {};
        try {
            return m_parse(*text);
        } catch (const ManagedError&) {
            return {}; // a malformed list is in error and holds nothing
        }
    }
    void write(const std::vector<T>& values) override {
        // Written directly: the list calls this while it is the pending writer being flushed.
        m_element->set_attribute(m_row.attribute, m_format(values));
    }
    LengthContext context() const override { return length_context(*m_element, m_row.axis); }
    const Object* disposal_root() const override { return m_element.get(); }
    // An element inside an entity reference can't be edited: its list refuses at once rather than when its
    // write is flushed, which has no one to tell.
    void check_writable() const override { m_element->check_writable(); }
    void check_item(const T& item) const override {
        if (m_check)
            m_check(item);
    }
    bool observed() const override { return m_element->change_recorded(m_row.attribute); }
    bool can_lead(const T& value) const override {
        if constexpr (std::is_same_v<T, PathSeg>)
            return value.type == kSegMovetoAbs || value.type == kSegMovetoRel;
        else
            return true;
    }

private:
    std::shared_ptr<Object> m_keep;
    std::shared_ptr<dom::Element> m_element;
    const Reflected& m_row;
    Parse m_parse;
    Format m_format;
    Check m_check;
    mutable std::optional<std::string> m_text; // the attribute's text when it was last looked at
    mutable std::uint64_t m_seen = ~std::uint64_t(0);
    mutable std::uint64_t m_version = 0;
};

// ---- codecs -------------------------------------------------------------------------------------------
Length length_in(std::string_view t, const Reflected&) {
    return parse_length(t);
}
std::string length_out(const Length& v, const Reflected&) {
    return format_length(v);
}
Rect rect_in(std::string_view t, const Reflected&) {
    return parse_view_box(t);
}
std::string rect_out(const Rect& v, const Reflected&) {
    return format_rect(v);
}
AspectRatio ratio_in(std::string_view t, const Reflected&) {
    return parse_aspect_ratio(t);
}
std::string ratio_out(const AspectRatio& v, const Reflected&) {
    return format_aspect_ratio(v);
}

// Writing the orient type writes "auto", or the current angle.
class OrientTypeCell : public Cell<std::uint16_t> {
public:
    OrientTypeCell(std::shared_ptr<dom::Element> element, const Reflected& row)
        : m_element(element), m_angle(element, row, orient_angle_in, nullptr),
          m_type(std::move(element), row, orient_type_in, nullptr) {}
    std::uint16_t read() const override { return m_type.read(); }
    const Object* disposal_root() const override { return m_element.get(); }
    void write(const std::uint16_t& v) override {
        if (v == 1)
            write_attribute(*m_element, "orient", "auto");
        else if (v == 2)
            write_attribute(*m_element, "orient", format_angle(m_angle.read()));
        else
            throw ArgumentOutOfRange("The value " + std::to_string(v) + " is not a marker orientation.");
    }

private:
    std::shared_ptr<dom::Element> m_element;
    AttributeCell<Angle> m_angle;
    AttributeCell<std::uint16_t> m_type;
};

std::string lengths_out(const std::vector<Length>& v) {
    std::string out;
    for (const Length& l : v) {
        if (!out.empty())
            out += ' ';
        out += format_length(l);
    }
    return out;
}
// Path data and points in error keep what comes before the error, as they are drawn.
std::vector<PathSeg> path_in(std::string_view t) {
    return parse_path_data(t, nullptr);
}
std::vector<Point> points_in(std::string_view t) {
    return parse_points(t, nullptr);
}

// The one-or-two numbers: writing one keeps the other as it reads.
template <class T, T (*In)(std::string_view, const Reflected&)> class PartCell : public Cell<T> {
public:
    PartCell(std::shared_ptr<dom::Element> element, const Reflected& row)
        : m_keep(element->keepalive()), m_element(std::move(element)), m_row(row) {}
    T read() const override { return value(m_row.part); }
    const Object* disposal_root() const override { return m_element.get(); }
    void write(const T& v) override {
        T first = m_row.part == 0 ? v : value(0);
        T second = m_row.part == 1 ? v : value(1);
        std::string text;
        if constexpr (std::is_same_v<T, float>)
            text = format_number(finite(first)) + " " + format_number(finite(second));
        else
            text = std::to_string(first) + " " + std::to_string(second);
        write_attribute(*m_element, m_row.attribute, std::move(text));
    }

private:
    T value(int part) const {
        Reflected row = m_row;
        row.part = part;
        if (const std::string* text = read_attribute(*m_element, m_row.attribute)) {
            try {
                return In(*text, row);
            } catch (const ManagedError&) {
            }
        }
        return In(m_row.fallback.empty() ? "0" : m_row.fallback, row);
    }
    std::shared_ptr<Object> m_keep;
    std::shared_ptr<dom::Element> m_element;
    const Reflected& m_row;
};

// ---- holders, one per element, attribute and kind -------------------------------------------------------
struct Key {
    const dom::Element* element;
    std::string_view attribute;
    Kind kind;
    int part;
    bool operator<(const Key& o) const {
        return std::tie(element, attribute, kind, part) < std::tie(o.element, o.attribute, o.kind, o.part);
    }
};

struct Holders {
    std::map<Key, std::weak_ptr<Object>> entries;
    StaleSweep sweep;
};

Holders& holders() {
    static auto* map = new Holders();
    return *map;
}

template <class T>
std::shared_ptr<Cell<T>> cell(const std::shared_ptr<dom::Element>& e, const Reflected& row,
                              typename AttributeCell<T>::Parse in, typename AttributeCell<T>::Format out) {
    return std::make_shared<AttributeCell<T>>(e, row, in, out);
}

template <class T>
std::shared_ptr<ValueList<T>> list(const TypeInfo& type, const std::shared_ptr<dom::Element>& e,
                                   const Reflected& row, typename AttributeListSource<T>::Parse in,
                                   typename AttributeListSource<T>::Format out, bool read_only) {
    return std::make_shared<ValueList<T>>(type, std::make_shared<AttributeListSource<T>>(e, row, in, out),
                                          read_only);
}

template <class T, class Holder>
std::shared_ptr<Object> list_holder(const TypeInfo& holder_type, const TypeInfo& list_type,
                                    const std::shared_ptr<dom::Element>& e, const Reflected& row,
                                    typename AttributeListSource<T>::Parse in,
                                    typename AttributeListSource<T>::Format out) {
    auto holder = std::make_shared<Holder>(holder_type, list<T>(list_type, e, row, in, out, false),
                                           list<T>(list_type, e, row, in, out, true));
    holder->base()->held_by(holder);
    holder->anim()->held_by(holder);
    return holder;
}

template <class T>
std::shared_ptr<Object> value_holder(const TypeInfo& holder_type, const std::shared_ptr<Cell<T>>& cell,
                                     const TypeInfo& value_type) {
    auto holder = std::make_shared<AnimatedValue<T>>(holder_type, cell, value_type);
    cell->held_by(holder);
    return holder;
}

std::shared_ptr<Object> make_holder(const std::shared_ptr<dom::Element>& e, const Reflected& row) {
    switch (row.kind) {
    case Kind::Length:
        return value_holder<Length>(pexalo_ti_40D5BD22_SVGAnimatedLength(),
                                    cell<Length>(e, row, length_in, length_out), length_type());
    case Kind::Rect:
        return value_holder<Rect>(pexalo_ti_B41B2140_SVGAnimatedRect(), cell<Rect>(e, row, rect_in, rect_out),
                                  rect_type());
    case Kind::AspectRatio:
        return value_holder<AspectRatio>(pexalo_ti_756F0F78_SVGAnimatedPreserveAspectRatio(),
                                         cell<AspectRatio>(e, row, ratio_in, ratio_out), aspect_ratio_type());
    case Kind::OrientAngle:
        return value_holder<Angle>(pexalo_ti_A5C2B7F9_SVGAnimatedAngle(),
                                   cell<Angle>(e, row, orient_angle_in, angle_out), angle_type());
    case Kind::Number:
        return std::make_shared<AnimatedPlain<float>>(pexalo_ti_9764532B_SVGAnimatedNumber(),
                                                      cell<float>(e, row, number_in, number_out));
    case Kind::NumberPart:
        return std::make_shared<AnimatedPlain<float>>(pexalo_ti_9764532B_SVGAnimatedNumber(),
                                                      std::make_shared<PartCell<float, part_in>>(e, row));
    case Kind::Integer:
        return std::make_shared<AnimatedPlain<std::int64_t>>(
            pexalo_ti_3A26C0BD_SVGAnimatedInteger(), cell<std::int64_t>(e, row, integer_in, integer_out));
    case Kind::IntegerPart:
        return std::make_shared<AnimatedPlain<std::int64_t>>(
            pexalo_ti_3A26C0BD_SVGAnimatedInteger(),
            std::make_shared<PartCell<std::int64_t, integer_part_in>>(e, row));
    case Kind::Boolean:
        return std::make_shared<AnimatedPlain<bool>>(pexalo_ti_C8BE7350_SVGAnimatedBoolean(),
                                                     cell<bool>(e, row, boolean_in, boolean_out));
    case Kind::Enum:
        return std::make_shared<AnimatedPlain<std::uint16_t>>(pexalo_ti_6D26E478_SVGAnimatedEnumeration(),
                                                              cell<std::uint16_t>(e, row, enum_in, enum_out));
    case Kind::OrientType:
        return std::make_shared<AnimatedPlain<std::uint16_t>>(pexalo_ti_6D26E478_SVGAnimatedEnumeration(),
                                                              std::make_shared<OrientTypeCell>(e, row));
    case Kind::String:
    case Kind::Href:
        return std::make_shared<AnimatedPlain<std::string>>(pexalo_ti_49301A6D_SVGAnimatedString(),
                                                            cell<std::string>(e, row, string_in, string_out));
    case Kind::LengthList:
        return list_holder<Length, AnimatedList<LengthList>>(pexalo_ti_EA057267_SVGAnimatedLengthList(),
                                                             length_list_type(), e, row, parse_length_list,
                                                             lengths_out);
    case Kind::NumberList:
        return list_holder<float, AnimatedList<NumberList>>(pexalo_ti_9D86160E_SVGAnimatedNumberList(),
                                                            number_list_type(), e, row, parse_number_list,
                                                            format_number_list);
    case Kind::TransformList:
        return list_holder<Transform, AnimatedList<TransformList>>(
            pexalo_ti_9AA6FEBB_SVGAnimatedTransformList(), transform_list_type(), e, row,
            parse_transform_list, format_transform_list);
    case Kind::PointList:
    case Kind::AnimPointList:
        return list<Point>(point_list_type(), e, row, points_in, format_points,
                           row.kind == Kind::AnimPointList);
    case Kind::PathSegList:
    case Kind::AnimPathSegList:
        return list<PathSeg>(path_seg_list_type(), e, row, path_in, format_path_data,
                             row.kind == Kind::AnimPathSegList);
    case Kind::StringList:
    case Kind::CommaList: {
        bool commas = row.kind == Kind::CommaList;
        auto source = std::make_shared<AttributeListSource<std::string>>(
            e, row, commas ? commas_in : spaced_in, commas ? commas_out : spaced_out,
            commas ? check_comma_item : check_spaced_item);
        return std::make_shared<StringList>(source, false);
    }
    }
    throw InvalidOperation("Unknown reflection kind.");
}

} // namespace

std::shared_ptr<Object> holder_of(const std::shared_ptr<dom::Element>& element, const Reflected& row) {
    Holders& map = holders();
    Key key{element.get(), row.attribute, row.kind, row.part};
    auto it = map.entries.find(key);
    if (it != map.entries.end())
        if (std::shared_ptr<Object> live = it->second.lock())
            return live;
    map.sweep.before_insert(map.entries, [](const auto& e) { return e.second.expired(); });
    std::shared_ptr<Object> holder = make_holder(element, row);
    map.entries[key] = holder;
    return holder;
}

ClrHandle reflect(ClrHandle element, const Reflected& row) {
    std::shared_ptr<dom::Element> e = unwrap<dom::Element>(element);
    return make_handle(holder_of(e, row));
}

} // namespace pexalo::standin::svg
