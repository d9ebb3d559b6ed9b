#include "standin/rendering/values_in_error.h"

#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/runtime/errors.h"
#include "standin/svg/reflect_codecs.h"
#include "standin/svg/reflect_table.h"
#include "standin/svg/text.h"
#include "standin/svg/values.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace pexalo::standin::rendering {

namespace {

bool valid_points(std::string_view text) {
    bool complete = false;
    svg::parse_points(text, &complete);
    return complete;
}

template <class Parse> bool parses(std::string_view text, Parse parse) {
    try {
        parse(text);
        return true;
    } catch (const ManagedError&) {
        return false;
    }
}

bool valid_view_box(std::string_view text) {
    return parses(text, svg::parse_view_box);
}

bool valid_aspect_ratio(std::string_view text) {
    return parses(text, svg::parse_aspect_ratio);
}

bool valid_length(std::string_view text) {
    return parses(text, svg::parse_length);
}

// A use element's width or height: a negative one is in error too, and stands for the default.
bool valid_extent(std::string_view text) {
    try {
        return svg::parse_length(text).value >= 0;
    } catch (const ManagedError&) {
        return false;
    }
}

// A number, or a percentage of one, as a stop's offset is read.
bool valid_offset(std::string_view text) {
    while (!text.empty() && svg::is_space(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    float value = 0;
    return svg::parse_number(text, value);
}

// The attributes of filter primitives and light sources, read as the object model reads them.
bool valid_number(std::string_view text) {
    return parses(text, svg::parse_single_number);
}
bool valid_number_list(std::string_view text) {
    return parses(text, svg::parse_number_list);
}
bool valid_divisor(std::string_view text) { // zero is in error too
    float value = 0;
    return parses(text, [&value](std::string_view t) { value = svg::parse_single_number(t); }) && value != 0;
}
bool valid_number_pair(std::string_view text) {
    static const svg::Reflected row{"", "", "", svg::Kind::NumberPart};
    return parses(text, [](std::string_view t) { return svg::part_in(t, row); });
}
// A standard deviation or radius below zero disables its primitive, whose result is then its input, as one
// of zero does; the engine would leave the element out instead.
bool valid_extent_pair(std::string_view text) {
    if (!valid_number_pair(text))
        return false;
    for (float value : svg::parse_number_list(text))
        if (value < 0)
            return false;
    return true;
}
// A kernel unit length that is zero or below stands for the default, one pixel of the result.
bool valid_positive_pair(std::string_view text) {
    if (!valid_number_pair(text))
        return false;
    for (float value : svg::parse_number_list(text))
        if (!(value > 0))
            return false;
    return true;
}
bool valid_integer(std::string_view text) {
    static const svg::Reflected row{"", "", "", svg::Kind::Integer};
    return parses(text, [](std::string_view t) { return svg::integer_in(t, row); });
}
// Each octave of a turbulence adds noise of half the amplitude of the one before, so past this many no
// channel drawn in eight bits changes, while the engine's time grows with every octave (2^31 of them took
// hours for a few pixels). More are drawn as this many.
constexpr std::int64_t kDrawnOctaves = 24;
bool valid_octaves(std::string_view text) {
    static const svg::Reflected row{"", "", "", svg::Kind::Integer};
    try {
        return svg::integer_in(text, row) <= kDrawnOctaves;
    } catch (const ManagedError&) {
        return false;
    }
}
// A kernel's order as the engine takes it: integers only. One that the object model reads truncates its
// numbers ("2.5" is 2), and is written so (see below).
bool valid_integer_pair(std::string_view text) {
    static const svg::Reflected row{"", "", "", svg::Kind::IntegerPart};
    return text.find_first_of(".eE") == std::string_view::npos &&
           parses(text, [](std::string_view t) { return svg::integer_part_in(t, row); });
}
// A result name is a CSS identifier, of which the engine reads the first: a value that begins with none, or
// with a CSS-wide keyword, is in error and names no result (the engine would leave the element out).
bool name_start(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80 || c == '\\';
}
bool valid_result(std::string_view text) {
    while (!text.empty() && svg::is_space(text.front()))
        text.remove_prefix(1);
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start >= text.size() || !(name_start(text[start]) || (start == 1 && text[1] == '-')))
        return false;
    std::size_t end = 0;
    while (end < text.size() &&
           (name_start(text[end]) || text[end] == '-' || (text[end] >= '0' && text[end] <= '9')))
        ++end;
    std::string word(text.substr(0, end));
    for (char& c : word)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word != "inherit" && word != "initial" && word != "unset" && word != "default";
}
bool valid_boolean(std::string_view text) {
    return text == "true" || text == "false";
}
template <const std::vector<svg::Keyword>& Keywords> bool valid_keyword(std::string_view text) {
    for (const svg::Keyword& keyword : Keywords)
        if (keyword.text == text)
            return true;
    return false;
}
// The look can't tell whether a kernel fits its order: one of other than nine numbers, or an order other
// than 3, may not, which the parsed tree tells (mend_primitive). These two check the look only.
bool kernel_of_default_order(std::string_view text) {
    try {
        return svg::parse_number_list(text).size() == 9;
    } catch (const ManagedError&) {
        return false;
    }
}
bool default_order(std::string_view text) {
    return text == "3" || text == "3 3";
}
// The composite operator "lighter", which the engine doesn't know, is written as the arithmetic it is.
bool composite_operator_drawn(std::string_view text) {
    return text != "lighter" && valid_keyword<svg::reflection::kComposite>(text);
}

// The inputs a primitive may name besides the results of the primitives before it in its filter. The text
// alone can't tell whether a result is named before; the parsed document does.
bool standard_input(std::string_view text) {
    for (std::string_view name :
         {"SourceGraphic", "SourceAlpha", "BackgroundImage", "BackgroundAlpha", "FillPaint", "StrokePaint"})
        if (text == name)
            return true;
    return false;
}

struct Checked {
    std::string_view attribute;
    std::initializer_list<std::string_view> elements;
    bool (*valid)(std::string_view);
};

#define PEXALO_FILTER_PRIMITIVES                                                                             \
    "feBlend", "feColorMatrix", "feComponentTransfer", "feComposite", "feConvolveMatrix",                    \
        "feDiffuseLighting", "feDisplacementMap", "feDropShadow", "feFlood", "feGaussianBlur", "feImage",    \
        "feMerge", "feMorphology", "feOffset", "feSpecularLighting", "feTile", "feTurbulence"
#define PEXALO_TRANSFER_FUNCTIONS "feFuncR", "feFuncG", "feFuncB", "feFuncA"

// The values that make the drawing engine leave their element out. Their other elements (a symbol's view
// box, a rectangle's lengths, ...) it already draws as the object model reads them.
const Checked kChecked[] = {
    {"points", {"polygon", "polyline"}, valid_points},
    {"viewBox", {"svg"}, valid_view_box},
    {"preserveAspectRatio", {"svg", "image"}, valid_aspect_ratio},
    {"offset", {"stop"}, valid_offset},
    {"x1", {"line"}, valid_length},
    {"y1", {"line"}, valid_length},
    {"x2", {"line"}, valid_length},
    {"y2", {"line"}, valid_length},
    {"x", {"use"}, valid_length},
    {"y", {"use"}, valid_length},
    {"width", {"use"}, valid_extent},
    {"height", {"use"}, valid_extent},
    // Filter primitives and their lights: the engine leaves out every element under such a filter.
    {"dx", {"feOffset", "feDropShadow"}, valid_number},
    {"dy", {"feOffset", "feDropShadow"}, valid_number},
    {"k1", {"feComposite"}, valid_number},
    {"k2", {"feComposite"}, valid_number},
    {"k3", {"feComposite"}, valid_number},
    {"k4", {"feComposite"}, valid_number},
    {"scale", {"feDisplacementMap"}, valid_number},
    {"surfaceScale", {"feDiffuseLighting", "feSpecularLighting"}, valid_number},
    {"diffuseConstant", {"feDiffuseLighting"}, valid_number},
    {"specularConstant", {"feSpecularLighting"}, valid_number},
    {"specularExponent", {"feSpecularLighting", "feSpotLight"}, valid_number},
    {"bias", {"feConvolveMatrix"}, valid_number},
    {"divisor", {"feConvolveMatrix"}, valid_divisor},
    {"seed", {"feTurbulence"}, valid_number},
    {"azimuth", {"feDistantLight"}, valid_number},
    {"elevation", {"feDistantLight"}, valid_number},
    {"x", {"fePointLight", "feSpotLight"}, valid_number},
    {"y", {"fePointLight", "feSpotLight"}, valid_number},
    {"z", {"fePointLight", "feSpotLight"}, valid_number},
    {"pointsAtX", {"feSpotLight"}, valid_number},
    {"pointsAtY", {"feSpotLight"}, valid_number},
    {"pointsAtZ", {"feSpotLight"}, valid_number},
    {"limitingConeAngle", {"feSpotLight"}, valid_number},
    {"stdDeviation", {"feGaussianBlur"}, valid_extent_pair},
    {"stdDeviation", {"feDropShadow"}, valid_number_pair}, // written for the engine with its blur's
    {"radius", {"feMorphology"}, valid_extent_pair},
    {"baseFrequency", {"feTurbulence"}, valid_number_pair},
    {"kernelUnitLength",
     {"feConvolveMatrix", "feDiffuseLighting", "feSpecularLighting"},
     valid_positive_pair},
    {"numOctaves", {"feTurbulence"}, valid_octaves},
    {"targetX", {"feConvolveMatrix"}, valid_integer},
    {"targetY", {"feConvolveMatrix"}, valid_integer},
    {"order", {"feConvolveMatrix"}, valid_integer_pair},
    {"preserveAlpha", {"feConvolveMatrix"}, valid_boolean},
    {"mode", {"feBlend"}, valid_keyword<svg::reflection::kBlendMode>},
    {"operator", {"feComposite"}, composite_operator_drawn},
    {"kernelMatrix", {"feConvolveMatrix"}, kernel_of_default_order},
    {"order", {"feConvolveMatrix"}, default_order},
    {"operator", {"feMorphology"}, valid_keyword<svg::reflection::kMorphology>},
    {"edgeMode", {"feConvolveMatrix"}, valid_keyword<svg::reflection::kEdgeMode>},
    {"xChannelSelector", {"feDisplacementMap"}, valid_keyword<svg::reflection::kChannel>},
    {"yChannelSelector", {"feDisplacementMap"}, valid_keyword<svg::reflection::kChannel>},
    {"stitchTiles", {"feTurbulence"}, valid_keyword<svg::reflection::kStitch>},
    {"type", {"feTurbulence"}, valid_keyword<svg::reflection::kTurbulence>},
    // A transfer function with a value in error the engine leaves out whole, its channel then unchanged.
    {"type", {PEXALO_TRANSFER_FUNCTIONS}, valid_keyword<svg::reflection::kTransferType>},
    {"tableValues", {PEXALO_TRANSFER_FUNCTIONS}, valid_number_list},
    {"slope", {PEXALO_TRANSFER_FUNCTIONS}, valid_number},
    {"intercept", {PEXALO_TRANSFER_FUNCTIONS}, valid_number},
    {"amplitude", {PEXALO_TRANSFER_FUNCTIONS}, valid_number},
    {"exponent", {PEXALO_TRANSFER_FUNCTIONS}, valid_number},
    {"offset", {PEXALO_TRANSFER_FUNCTIONS}, valid_number},
    // A length or the units of the filter region or a primitive's subregion in error is as if not given;
    // the engine would draw the element unfiltered, or leave it out.
    {"x", {"filter", PEXALO_FILTER_PRIMITIVES}, valid_length},
    {"y", {"filter", PEXALO_FILTER_PRIMITIVES}, valid_length},
    {"width", {"filter", PEXALO_FILTER_PRIMITIVES}, valid_length},
    {"height", {"filter", PEXALO_FILTER_PRIMITIVES}, valid_length},
    {"filterUnits", {"filter"}, valid_keyword<svg::reflection::kUnits>},
    {"primitiveUnits", {"filter"}, valid_keyword<svg::reflection::kUnits>},
    {"result", {PEXALO_FILTER_PRIMITIVES}, valid_result},
    // An input that names no result before it is read as none named, the result before it (see below).
    {"in",
     {"feBlend", "feColorMatrix", "feComponentTransfer", "feComposite", "feConvolveMatrix",
      "feDiffuseLighting", "feDisplacementMap", "feDropShadow", "feGaussianBlur", "feMorphology", "feOffset",
      "feSpecularLighting", "feTile", "feMergeNode"},
     standard_input},
    {"in2", {"feBlend", "feComposite", "feDisplacementMap"}, standard_input},
};

bool among(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

// Whether one of the checks of an attribute of the element refuses the value; an element whose name the
// text doesn't tell is taken as any that has the attribute.
bool refused(std::string_view element, std::string_view attribute, std::string_view value) {
    for (const Checked& c : kChecked)
        if (c.attribute == attribute && (element.empty() || among(element, c.elements)) && !c.valid(value))
            return true;
    return false;
}

bool checked(std::string_view element, std::string_view attribute) {
    for (const Checked& c : kChecked)
        if (c.attribute == attribute && (element.empty() || among(element, c.elements)))
            return true;
    return false;
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

// The local name of the element whose start tag begins at the '<' at `open` (npos: none seen).
std::string_view tag_name(std::string_view svg, std::size_t open) {
    if (open == std::string_view::npos)
        return {};
    std::size_t end = open + 1;
    while (end < svg.size() && is_name_char(svg[end]))
        ++end;
    std::string_view name = svg.substr(open + 1, end - open - 1);
    if (std::size_t colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return name;
}

// Whether the value that follows the '=' at `eq`, in the tag of `element`, may be in error for the
// attribute whose name precedes it.
bool suspect(std::string_view svg, std::size_t eq, std::string_view element) {
    std::size_t end = eq;
    while (end > 0 && svg::is_space(svg[end - 1]))
        --end;
    std::size_t begin = end;
    while (begin > 0 && is_name_char(svg[begin - 1]))
        --begin;
    if (begin == end || begin == 0 || !svg::is_space(svg[begin - 1]))
        return false;
    std::string_view attribute = svg.substr(begin, end - begin);
    if (!checked(element, attribute))
        return false;
    std::size_t open = eq + 1;
    while (open < svg.size() && svg::is_space(svg[open]))
        ++open;
    if (open >= svg.size() || (svg[open] != '"' && svg[open] != '\''))
        return false;
    std::size_t close = svg.find(svg[open], open + 1);
    if (close == std::string_view::npos)
        return true;
    std::string_view value = svg.substr(open + 1, close - open - 1);
    // A reference may stand for anything: the parsed document tells.
    return value.find('&') != std::string_view::npos || refused(element, attribute, value);
}

// The filter element a primitive or a merge node belongs to, looking past the entity references it stands
// in; null for another element.
const dom::Element* filter_of(const dom::Element& element) {
    auto parent_of = [](const dom::Node& node) {
        const dom::Node* parent = node.parent();
        while (parent != nullptr && parent->node_type() == dom::NodeType::EntityReference)
            parent = parent->parent();
        return dynamic_cast<const dom::Element*>(parent);
    };
    const dom::Element* parent = parent_of(element);
    if (parent != nullptr && element.local_name() == "feMergeNode" && parent->local_name() == "feMerge")
        parent = parent_of(*parent);
    if (parent == nullptr || parent->local_name() != "filter" ||
        parent->namespace_uri() != dom::kSvgNamespace)
        return nullptr;
    return parent;
}

// A convolution's order as the object model reads its text; none where that is in error.
std::optional<std::pair<std::int64_t, std::int64_t>> read_order(const std::string& text) {
    try {
        svg::Reflected row{"", "", "", svg::Kind::IntegerPart};
        std::int64_t x = svg::integer_part_in(text, row);
        row.part = 1;
        return std::pair{x, svg::integer_part_in(text, row)};
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

// An order whose numbers the object model truncates, written as the integers it reads.
bool write_order(dom::Element& convolution) {
    std::optional<std::pair<std::int64_t, std::int64_t>> order =
        read_order(*convolution.attribute_ns({}, "order"));
    if (!order)
        return false;
    convolution.set_attribute_ns({}, "order",
                                 std::to_string(order->first) + " " + std::to_string(order->second));
    return true;
}

// A kernel whose entries are not as many as its order has cells: the primitive passes its input through,
// as Filter Effects has it, where the engine would leave the element out. It is written as the kernel of
// one cell that does so.
bool pass_through_misfit_kernel(dom::Element& convolution) {
    std::pair<std::int64_t, std::int64_t> order{3, 3};
    if (const std::string* text = convolution.attribute_ns({}, "order"))
        order = read_order(*text).value_or(order);
    const auto [x, y] = order;
    if (x <= 0 || y <= 0)
        return false; // an order in error, drawn as the engine draws it
    std::int64_t entries = 0;
    if (const std::string* kernel = convolution.attribute_ns({}, "kernelMatrix")) {
        try {
            entries = std::int64_t(svg::parse_number_list(*kernel).size());
        } catch (const ManagedError&) {
        }
    }
    // Each factor at most the entries, which the length of a value bounds, the product can't overflow.
    if (x <= entries && y <= entries && x * y == entries)
        return false;
    for (std::string_view name : {"divisor", "bias", "targetX", "targetY", "edgeMode", "kernelUnitLength"})
        convolution.remove_attribute_ns({}, name);
    convolution.set_attribute_ns({}, "order", "1");
    convolution.set_attribute_ns({}, "kernelMatrix", "1");
    convolution.set_attribute_ns({}, "preserveAlpha", "false");
    return true;
}

// What the engine draws otherwise than Filter Effects of a primitive whose values all read: a kernel
// that doesn't fit its order, and the composite operator "lighter", which the engine doesn't know: the
// sum of the two inputs, which the arithmetic operator with k2 and k3 of 1 gives.
bool mend_primitive(dom::Element& primitive) {
    if (primitive.local_name() == "feConvolveMatrix")
        return pass_through_misfit_kernel(primitive);
    if (primitive.local_name() == "feComposite") {
        const std::string* op = primitive.attribute_ns({}, "operator");
        if (op == nullptr || *op != "lighter")
            return false;
        primitive.set_attribute_ns({}, "operator", "arithmetic");
        for (auto [name, value] : {std::pair{"k1", "0"}, {"k2", "1"}, {"k3", "1"}, {"k4", "0"}})
            primitive.set_attribute_ns({}, name, value);
        return true;
    }
    return false;
}

} // namespace

bool may_have_values_in_error(std::string_view svg) {
    std::size_t open = std::string_view::npos, next = svg.find('<');
    for (std::size_t eq = svg.find('='); eq != std::string_view::npos; eq = svg.find('=', eq + 1)) {
        for (; next < eq; next = svg.find('<', next + 1))
            open = next;
        if (suspect(svg, eq, tag_name(svg, open)))
            return true;
    }
    return false;
}

bool mend_values_in_error(dom::Document& document) {
    bool changed = false;
    std::map<const dom::Element*, std::set<std::string, std::less<>>> results; // by filter, so far
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || element->namespace_uri() != dom::kSvgNamespace)
            continue;
        const dom::Element* filter = filter_of(*element);
        if (filter != nullptr)
            changed |= mend_primitive(*element);
        for (const Checked& check : kChecked) {
            if (!among(element->local_name(), check.elements) || check.valid == kernel_of_default_order ||
                check.valid == default_order)
                continue;
            const std::string* value = element->attribute_ns({}, check.attribute);
            if (value == nullptr || check.valid(*value))
                continue;
            if (check.valid == standard_input && (filter == nullptr || results[filter].contains(*value)))
                continue;
            if (check.valid == valid_integer_pair) {
                if (!write_order(*element))
                    element->remove_attribute_ns({}, check.attribute);
            } else if (check.attribute == "points") {
                std::string pairs = svg::format_points(svg::parse_points(*value, nullptr));
                element->set_attribute_ns({}, "points", std::move(pairs));
            } else if (check.valid == valid_octaves && valid_integer(*value)) {
                element->set_attribute_ns({}, "numOctaves", std::to_string(kDrawnOctaves));
            } else {
                element->remove_attribute_ns({}, check.attribute);
            }
            changed = true;
        }
        if (const std::string* result = element->attribute_ns({}, "result");
            result != nullptr && filter != nullptr)
            results[filter].insert(*result);
    }
    return changed;
}

} // namespace pexalo::standin::rendering
