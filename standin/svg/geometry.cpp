/*
 * Turns SVG elements into path segments, matrices and boxes, and answers measuring queries from
 * them. The outline of a shape is built from its attributes, printed as path data and handed to
 * the geometry engine, while text goes through the text engine. For a bounding box the tree is
 * walked recursively: each step multiplies the next element's matrix onto the one so far and
 * merges the box it finds. Arithmetic runs in double, and numbers are checked against the float
 * range as they enter a segment or a resulting box. Elements are only read.
 */
#include "standin/svg/geometry.h"

#include "standin/config/configuration.h"
#include "standin/config/document_configuration.h"
#include "standin/dom/character_data.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/engines/geometry/geometry_engine.h"
#include "standin/engines/text/text_engine.h"
#include "standin/runtime/engines.h"
#include "standin/svg/dom_errors.h"
#include "standin/svg/reflect.h"
#include "standin/svg/text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pexalo::standin::svg {
namespace {

// Inside this namespace the plain name `engine` means this function, so the runtime's template has
// to be called with its qualifier.
geometry::GeometryEngine& engine() {
    return standin::engine<geometry::GeometryEngine>("geometry");
}

// Both parts must match: a "rect" of another namespace is no SVG shape, and a prefix plays no
// part, as the local name is compared.
bool svg_named(const dom::Element& e, std::string_view name) {
    return e.namespace_uri() == dom::kSvgNamespace && e.local_name() == name;
}

// A length attribute in user units; the fallback when it is absent or malformed.
double length_of(const dom::Element& e, std::string_view name, Axis axis, double fallback) {
    // The fallback comes back unchanged, with no unit applied, so callers can pass -1 to learn
    // that a length wasn't given.
    const std::string* text = read_attribute(e, name);
    if (text == nullptr)
        return fallback;
    try {
        // Resolving the unit stays inside the try as well, so a ManagedError raised there gives
        // the fallback just like bad text does.
        Length l = parse_length(*text);
        return l.value * px_per_length_unit(l.unit, length_context(e, axis));
    } catch (const ManagedError&) {
        return fallback;
    }
}

// Geometry that lengths carry past the single-precision range has no value: as the value types refuse a
// result that is not finite, so do the members that measure it, and no such number is written into the
// path data handed to the engine.
float finite_number(double v) {
    // The narrowing itself shows the overflow: 1e39 is a finite double but becomes infinity as a
    // float and is refused. A tiny value such as 1e-60 becomes 0 and passes.
    const float f = static_cast<float>(v);
    if (!std::isfinite(f))
        throw ArgumentError("The result is not a finite number.");
    return f;
}

geometry::Affine affine(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

// Callers pass 0 for a coordinate that the segment type doesn't use: y of a horizontal line, x of
// a vertical one, both of a close path.
PathSeg seg(std::uint16_t type, double x, double y) {
    PathSeg s;
    s.type = type;
    s.x = finite_number(x), s.y = finite_number(y);
    return s;
}
// The sweep flag is fixed to true, so the outlines that use this must run clockwise on screen,
// where y grows downwards. Both callers pass false for `large`, as each of their arcs covers a
// quarter.
PathSeg arc(double rx, double ry, double x, double y, bool large) {
    PathSeg s = seg(kSegArcAbs, x, y);
    s.r1 = finite_number(rx), s.r2 = finite_number(ry);
    s.large_arc = large, s.sweep = true;
    return s;
}

std::vector<PathSeg> ellipse(double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0)
        return {};
    // Four quarter arcs, because an arc that ends where it starts draws nothing. For centre 10,20
    // and radii 5 and 3 the path starts at 15,20 and goes through 10,23, then 5,20, then 10,17,
    // and back to 15,20.
    return {seg(kSegMovetoAbs, cx + rx, cy), arc(rx, ry, cx, cy + ry, false), arc(rx, ry, cx - rx, cy, false),
            arc(rx, ry, cx, cy - ry, false), arc(rx, ry, cx + rx, cy, false), seg(kSegClosePath, 0, 0)};
}

std::vector<PathSeg> rect_outline(const dom::Element& e) {
    double x = length_of(e, "x", Axis::X, 0), y = length_of(e, "y", Axis::Y, 0);
    double w = length_of(e, "width", Axis::X, 0), h = length_of(e, "height", Axis::Y, 0);
    if (w <= 0 || h <= 0)
        return {};
    // A negative radius stands for one that wasn't given and takes the other's value. With neither
    // given both stay -1, and the clamp below makes them 0, which means square corners.
    double rx = length_of(e, "rx", Axis::X, -1), ry = length_of(e, "ry", Axis::Y, -1);
    if (rx < 0)
        rx = ry;
    if (ry < 0)
        ry = rx;
    // Clamping follows the copying, so each radius meets its own limit: with width 100, height 10
    // and only rx = 20, ry is first 20 and then 5, while rx stays 20. The size check above keeps
    // the upper limits positive, as std::clamp requires.
    rx = std::clamp(rx, 0.0, w / 2), ry = std::clamp(ry, 0.0, h / 2);
    if (rx == 0 || ry == 0)
        return {seg(kSegMovetoAbs, x, y), seg(kSegHorizontalAbs, x + w, 0), seg(kSegVerticalAbs, 0, y + h),
                seg(kSegHorizontalAbs, x, 0), seg(kSegClosePath, 0, 0)};
    auto h_to = [](double v) { return seg(kSegHorizontalAbs, v, 0); };
    auto v_to = [](double v) { return seg(kSegVerticalAbs, 0, v); };
    // Starts past the top left corner and runs clockwise, each arc beginning where the line before
    // it ended. At 0,0 with size 10 by 6 and radii of 2: move to 2,0, line to x 8, arc to 10,2,
    // line to y 4, arc to 8,6, line to x 2, arc to 0,4, line to y 2, arc to 2,0.
    return {seg(kSegMovetoAbs, x + rx, y),         h_to(x + w - rx),
            arc(rx, ry, x + w, y + ry, false),     v_to(y + h - ry),
            arc(rx, ry, x + w - rx, y + h, false), h_to(x + rx),
            arc(rx, ry, x, y + h - ry, false),     v_to(y + ry),
            arc(rx, ry, x + rx, y, false),         seg(kSegClosePath, 0, 0)};
}

std::vector<PathSeg> poly_outline(const dom::Element& e, bool closed) {
    const std::string* text = read_attribute(e, "points");
    if (text == nullptr)
        return {};
    std::vector<PathSeg> out;
    for (const Point& p : parse_points(*text, nullptr)) // in error: the points before the error
        out.push_back(seg(out.empty() ? kSegMovetoAbs : kSegLinetoAbs, p.x, p.y));
    // With no points there must be no close path either: the result stays empty, which callers
    // take to mean that there is nothing to draw.
    if (closed && !out.empty())
        out.push_back(seg(kSegClosePath, 0, 0));
    return out;
}

std::string data_of(const std::vector<PathSeg>& segs) {
    return format_path_data(segs);
}

// Doesn't look at the box's `empty` flag, so callers have to sort out empty boxes first, as
// add_bounds does.
Rect rect_of(const geometry::Box& b) {
    return {finite_number(b.x), finite_number(b.y), finite_number(b.width), finite_number(b.height)};
}

bool is_container(const dom::Element& e) {
    for (std::string_view name :
         {"g", "svg", "a", "switch", "symbol", "defs", "marker", "clipPath", "mask", "pattern"})
        if (svg_named(e, name))
            return true;
    return false;
}

// A nested svg element's placement in its parent's user space: its x and y, then its view box.
Matrix viewport_placement(const dom::Element& svg) {
    double x = length_of(svg, "x", Axis::X, 0), y = length_of(svg, "y", Axis::Y, 0);
    // The right-hand matrix acts first: a point goes through the view box and is then moved to x
    // and y, so the offset isn't scaled by the view box.
    return Matrix::translate(x, y).multiply(view_box_transform(svg));
}

void add_bounds(std::optional<geometry::Box>& all, const geometry::Box& b) {
    // An empty box must not take part in the union, or its coordinates would stretch the result
    // towards them.
    if (b.empty)
        return;
    rect_of(b); // a box past the range (a transform that scales it there) is refused, not merged
    if (!all) {
        all = b;
        return;
    }
    // Boxes are merged by their corners, as widths can't be compared directly. A 10 by 10 box at
    // 0,0 and another at 5,-5 span 0 to 15 in x and -5 to 10 in y, so the result is 15 by 15 at
    // 0,-5.
    double x0 = std::min(all->x, b.x), y0 = std::min(all->y, b.y);
    double x1 = std::max(all->x + all->width, b.x + b.width),
           y1 = std::max(all->y + all->height, b.y + b.height);
    all = geometry::Box{false, x0, y0, x1 - x0, y1 - y0};
}

// Prints a box as a path so that the engine can bound it under a matrix: under a rotation all four
// corners count, not just two.
std::string rect_data(double x, double y, double w, double h) {
    return data_of({seg(kSegMovetoAbs, x, y), seg(kSegHorizontalAbs, x + w, 0),
                    seg(kSegVerticalAbs, 0, y + h), seg(kSegHorizontalAbs, x, 0), seg(kSegClosePath, 0, 0)});
}

// Declared early because accumulate needs it, while its own helpers come further down.
std::optional<geometry::Box> text_box(const dom::Element& e);

// The use elements whose targets are being measured, and how many targets were measured: uses of uses
// multiply, so a measurement takes a bounded number of them.
struct Uses {
    std::vector<const dom::Element*> drawing;
    std::size_t measured = 0;
    std::unordered_map<std::string, const dom::Element*> by_id; // the tree doesn't change meanwhile
};
// The depth limit alone doesn't bound the work. Sixteen levels of groups, each holding two uses of
// the next group, nest only some 32 deep but measure 2 + 4 + ... + 65536 = 131070 targets.
constexpr std::size_t kMaxUsesMeasured = 100000;

// The element that a use element draws: the one its href names in its tree. None where the reference is
// circular (the element holds the use, or a use being drawn already), as such a use draws nothing.
const dom::Element* use_target(const dom::Element& use, Uses& uses) {
    const std::string* href = read_attribute(use, "href");
    // Only a reference into the same tree, "#" and at least one more character, names a target.
    if (href == nullptr || !href->starts_with('#') || href->size() == 1)
        return nullptr;
    // The null entry goes in before the search, so an id that isn't found is remembered too, and
    // the tree is walked once per id however many uses name it. Of elements with the same id, the
    // first in tree order wins.
    auto [found, first] = uses.by_id.try_emplace(href->substr(1), nullptr);
    if (first) {
        const dom::Node* root = use.root();
        for (const dom::Node* n = root; n != nullptr && !found->second; n = n->next_in_tree(root))
            if (n->node_type() == dom::NodeType::Element) {
                const std::string* id = static_cast<const dom::Element*>(n)->attribute("id");
                if (id != nullptr && *id == found->first)
                    found->second = static_cast<const dom::Element*>(n);
            }
    }
    const dom::Element* target = found->second;
    if (target == nullptr || target->is_inclusive_ancestor_of(&use))
        return nullptr;
    // Catches circles that run through several uses. If group a uses b and b uses a, the second
    // use doesn't lie inside its target, but a contains the first use, which is still on the
    // stack.
    for (const dom::Element* u : uses.drawing)
        if (target->is_inclusive_ancestor_of(u))
            return nullptr;
    return target;
}

// The bounds of `e`'s geometry and its descendants', after `m`.
void accumulate(const dom::Element& e, const Matrix& m, std::optional<geometry::Box>& all, int depth,
                Uses& uses) {
    // The starting element has depth 0, so 257 levels pass. Entering a use's target counts as a
    // level, just as entering a child does.
    if (depth > 256)
        throw InvalidOperation("The element tree is too deep to measure.");
    if (is_shape(e)) {
        std::vector<PathSeg> segs = outline(e);
        if (!segs.empty())
            add_bounds(all, engine().bounds(data_of(segs), affine(m)));
        return;
    }
    if (svg_named(e, "use")) {
        // What it draws, moved by its x and y, as its shadow tree holds it.
        if (const dom::Element* target = use_target(e, uses)) {
            // The count covers one whole bounding_box call, as `uses` is created there. The
            // hundred thousandth target is still measured, the next one is refused.
            if (++uses.measured > kMaxUsesMeasured)
                throw InvalidOperation("The element draws too many uses to measure.");
            Matrix placed = Matrix::translate(length_of(e, "x", Axis::X, 0), length_of(e, "y", Axis::Y, 0));
            Matrix inner = svg_named(*target, "svg") ? viewport_placement(*target) : own_transform(*target);
            // Must be on the stack while the target is walked, and off it afterwards, so that a
            // later use beside this one may draw the same target. If the walk throws, `uses` is
            // dropped with it and no clean-up is needed.
            uses.drawing.push_back(&e);
            // A point of the target passes through its own placement, then the use's x and y, then
            // m. The use's own transform is part of m already when a parent's loop below led here.
            accumulate(*target, m.multiply(placed).multiply(inner), all, depth + 1, uses);
            uses.drawing.pop_back();
        }
        return;
    }
    if (svg_named(e, "image") || svg_named(e, "foreignObject")) {
        double w = length_of(e, "width", Axis::X, 0), h = length_of(e, "height", Axis::Y, 0);
        if (w > 0 && h > 0)
            add_bounds(all, engine().bounds(
                                rect_data(length_of(e, "x", Axis::X, 0), length_of(e, "y", Axis::Y, 0), w, h),
                                affine(m)));
        return;
    }
    if (svg_named(e, "text")) {
        if (std::optional<geometry::Box> box = text_box(e)) {
            const geometry::Box& b = *box;
            add_bounds(all, engine().bounds(rect_data(b.x, b.y, b.width, b.height), affine(m)));
        }
        return;
    }
    if (!is_container(e))
        return;
    for (const dom::Node* n = e.first_child(); n != nullptr; n = n->next_sibling()) {
        if (n->node_type() != dom::NodeType::Element)
            continue;
        const auto& child = static_cast<const dom::Element&>(*n);
        // Skips a foreign element with everything under it, SVG elements included.
        if (child.namespace_uri() != dom::kSvgNamespace)
            continue;
        Matrix inner = svg_named(child, "svg") ? viewport_placement(child) : own_transform(child);
        accumulate(child, m.multiply(inner), all, depth + 1, uses);
    }
}

// Whether the white space of text in `e` is kept as written: xml:space="preserve" on it or on the nearest
// ancestor that says.
bool preserves_space(const dom::Element* e) {
    // The nearest attribute decides, whatever it says: "default" on an inner element ends the
    // effect of "preserve" further out. For a null element the loop doesn't run and the answer is
    // false.
    for (; e != nullptr; e = e->parent_element())
        if (const std::string* space = e->attribute_ns(dom::kXmlNamespace, "space"))
            return *space == "preserve";
    return false;
}

// The text as drawn. By default newlines are dropped, tabs made spaces, runs of spaces made one and no
// space is left at the ends; where space is preserved, newlines and tabs are made spaces and nothing else
// changes.
std::string drawn_text(const dom::Element& e) {
    std::string out;
    bool trailing_collapses = false; // the last character was written where space collapses
    for (const dom::Node* n = &e; n != nullptr; n = n->next_in_tree(&e)) {
        if (n->node_type() != dom::NodeType::Text && n->node_type() != dom::NodeType::CDataSection)
            continue;
        // Asked for each text node, as nested elements may differ. `out` runs on across nodes, so
        // a space that ends one node and a collapsing space that starts the next become one.
        bool preserve = preserves_space(n->parent_element());
        for (char c : static_cast<const dom::CharacterData*>(n)->data()) {
            bool line_end = c == '\n' || c == '\r';
            if (line_end && !preserve)
                continue;
            if (line_end || c == '\t')
                c = ' ';
            // A space is dropped at the start or after another space: "  a   b " becomes "a b "
            // here, and the loop at the end takes off the last space.
            if (!preserve && c == ' ' && (out.empty() || out.back() == ' '))
                continue;
            out += c;
        }
        trailing_collapses = !preserve;
    }
    while (trailing_collapses && !out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The explicit word "inherit" is passed over, so the search goes on upwards. Null means that no
// element up to the root sets a value.
const std::string* inherited(const dom::Element& e, std::string_view name) {
    for (const dom::Element* a = &e; a != nullptr; a = a->parent_element())
        if (const std::string* v = read_attribute(*a, name))
            if (*v != "inherit")
                return v;
    return nullptr;
}

text::Font font_of(const dom::Element& e) {
    text::Font font;
    if (const std::string* family = inherited(e, "font-family"))
        font.family = *family;
    font.size_px = font_size(e);
    // Named weights other than the bold ones leave the font's default. A number counts from 1 to
    // 1000 and loses its fraction, 650.5 becoming 650; other text changes nothing.
    if (const std::string* weight = inherited(e, "font-weight")) {
        if (*weight == "bold" || *weight == "bolder")
            font.weight = 700;
        else if (*weight != "normal" && *weight != "lighter") {
            float w = 0;
            if (parse_number(*weight, w) && w >= 1 && w <= 1000)
                font.weight = static_cast<int>(w);
        }
    }
    if (const std::string* style = inherited(e, "font-style"))
        font.italic = *style == "italic" || *style == "oblique";
    // Text is measured in the fonts it is drawn in, those of the document's font folders among them.
    if (const dom::Document* document = e.owner_document())
        if (auto configuration = config::configuration_of(*document))
            font.folders = configuration->fonts_settings()->expanded_folders();
    return font;
}

text::TextEngine& text_engine() {
    return standin::engine<text::TextEngine>("text");
}

// The box of a text element's run: from its first x and y, by its anchor.
std::optional<geometry::Box> text_box(const dom::Element& e) {
    std::string content = drawn_text(e);
    if (content.empty())
        return std::nullopt;
    text::Extents ext = text_engine().measure(content, font_of(e));
    // Takes the first length only, as the text is measured as a single run: x="10 20 30" starts it
    // at 10. A missing, empty or malformed list gives 0.
    auto first = [&](std::string_view name, Axis axis) {
        const std::string* v = read_attribute(e, name);
        if (v == nullptr)
            return 0.0;
        try {
            std::vector<Length> l = parse_length_list(*v);
            return l.empty() ? 0.0 : l[0].value * px_per_length_unit(l[0].unit, length_context(e, axis));
        } catch (const ManagedError&) {
            return 0.0;
        }
    };
    double x = first("x", Axis::X), y = first("y", Axis::Y);
    // Shifts the start of the run back by the part that lies before the anchor. With x = 100 and
    // an advance of 40, "middle" starts at 80, "end" at 60, and other values leave 100.
    if (const std::string* anchor = inherited(e, "text-anchor"))
        x -= *anchor == "middle" ? ext.advance / 2 : *anchor == "end" ? ext.advance : 0;
    // y is the baseline, so the box starts above it: y = 50 with ascent 12 and descent 3 gives a
    // top of 38 and a height of 15.
    return geometry::Box{false, x, y - ext.ascent, ext.advance, ext.ascent + ext.descent};
}

// The element's user space to the coordinate system of the nearest viewport's content (before its view
// box): the transforms of the element and its ancestors below that viewport.
Matrix to_viewport_content(const dom::Element& e, const dom::Element* viewport) {
    Matrix m = own_transform(e);
    // Each ancestor is multiplied from the left, so that it acts after the transforms inside it.
    // The viewport is left out; with a null viewport the walk reaches the root.
    for (const dom::Element* a = e.parent_element(); a != nullptr && a != viewport; a = a->parent_element())
        m = own_transform(*a).multiply(m);
    return m;
}

} // namespace

// The names must match the branches of `outline`. A name listed only here would give an empty
// outline, and accumulate would then neither measure the element nor walk its children.
bool is_shape(const dom::Element& e) {
    for (std::string_view name : {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"})
        if (svg_named(e, name))
            return true;
    return false;
}

std::vector<PathSeg> outline(const dom::Element& e) {
    if (svg_named(e, "path")) {
        const std::string* d = read_attribute(e, "d");
        return d ? parse_path_data(*d, nullptr) : std::vector<PathSeg>{};
    }
    if (svg_named(e, "rect"))
        return rect_outline(e);
    if (svg_named(e, "circle")) {
        double r = length_of(e, "r", Axis::Other, 0);
        return ellipse(length_of(e, "cx", Axis::X, 0), length_of(e, "cy", Axis::Y, 0), r, r);
    }
    if (svg_named(e, "ellipse")) {
        // As for rounded corners, one given radius serves for both. With neither given both stay
        // -1, and `ellipse` returns no segments.
        double rx = length_of(e, "rx", Axis::X, -1), ry = length_of(e, "ry", Axis::Y, -1);
        if (rx < 0)
            rx = ry;
        if (ry < 0)
            ry = rx;
        return ellipse(length_of(e, "cx", Axis::X, 0), length_of(e, "cy", Axis::Y, 0), rx, ry);
    }
    // A line always has two segments, even with no attributes set, so unlike the other shapes it
    // never counts as having no outline.
    if (svg_named(e, "line"))
        return {seg(kSegMovetoAbs, length_of(e, "x1", Axis::X, 0), length_of(e, "y1", Axis::Y, 0)),
                seg(kSegLinetoAbs, length_of(e, "x2", Axis::X, 0), length_of(e, "y2", Axis::Y, 0))};
    if (svg_named(e, "polyline"))
        return poly_outline(e, false);
    if (svg_named(e, "polygon"))
        return poly_outline(e, true);
    return {};
}

Matrix own_transform(const dom::Element& e) {
    std::string_view name = svg_named(e, "linearGradient") || svg_named(e, "radialGradient")
                                ? "gradientTransform"
                            : svg_named(e, "pattern") ? "patternTransform"
                                                      : "transform";
    const std::string* text = read_attribute(e, name);
    if (text == nullptr)
        return {};
    // One bad entry discards the whole list, and the element is treated as having no transform.
    try {
        return consolidate(parse_transform_list(*text));
    } catch (const ManagedError&) {
        return {};
    }
}

Matrix view_box_transform(const dom::Element& svg) {
    const std::string* box_text = read_attribute(svg, "viewBox");
    if (box_text == nullptr)
        return {};
    Rect box;
    try {
        box = parse_view_box(*box_text);
    } catch (const ManagedError&) {
        return {};
    }
    // view_box_matrix divides by both sizes, so an empty view box has to be turned away here.
    if (box.width <= 0 || box.height <= 0)
        return {};
    // A missing size takes the view box's own, giving a scale of 1 on that axis. For a 100 by 50
    // view box with only height = 100, the scales are 1 and 2.
    double w = length_of(svg, "width", Axis::X, -1), h = length_of(svg, "height", Axis::Y, -1);
    if (w < 0)
        w = box.width;
    if (h < 0)
        h = box.height;
    AspectRatio ratio;
    if (const std::string* text = read_attribute(svg, "preserveAspectRatio")) {
        try {
            // Assigned only if parsing succeeds, so malformed text leaves the default ratio in
            // place.
            ratio = parse_aspect_ratio(*text);
        } catch (const ManagedError&) {
        }
    }
    return view_box_matrix(box, ratio, w, h);
}

Matrix view_box_matrix(const Rect& box, const AspectRatio& ratio, double w, double h) {
    double sx = w / box.width, sy = h / box.height;
    if (ratio.align == kAlignNone)
        return Matrix::scale(sx, sy).multiply(Matrix::translate(-box.x, -box.y));
    // The smaller scale keeps the whole box in view; the larger one, for slice, covers the
    // viewport and lets the box run past it.
    double s = ratio.meet_or_slice == kSlice ? std::max(sx, sy) : std::min(sx, sy);
    // Relies on the nine alignments being numbered in sequence with x changing fastest: an offset
    // of 4 gives 1 and 1, the middle on both axes.
    int ax = (ratio.align - kAlignXMinYMin) % 3,
        ay = (ratio.align - kAlignXMinYMin) / 3; // 0 min, 1 mid, 2 max
    // The spare room is shared out by halves. A 100 by 100 box at 0,0 in a 300 by 200 viewport has
    // scale 2 and 100 to spare in x, so mid gives tx = 50. The product is a double before the
    // division, so ax = 1 really gives a half.
    double tx = -box.x * s + (w - box.width * s) * ax / 2, ty = -box.y * s + (h - box.height * s) * ay / 2;
    return Matrix::translate(tx, ty).multiply(Matrix::scale(s, s));
}

std::optional<Rect> bounding_box(const dom::Element& e) {
    std::optional<geometry::Box> all;
    Uses uses;
    // Starts from the identity matrix, so the element's own transform is left out and the box is
    // in its own user space; only descendants' transforms count.
    accumulate(e, Matrix{}, all, 0, uses);
    if (!all)
        return std::nullopt;
    return rect_of(*all);
}

// Ends in the space of the nearest viewport, after its view box. Without a viewport around it, an
// svg element answers with its own view box and any other element with its transforms up to the
// root.
Matrix ctm(const dom::Element& e) {
    const dom::Element* viewport = nearest_viewport(e);
    Matrix m = to_viewport_content(e, viewport);
    if (viewport == nullptr)
        return svg_named(e, "svg") ? view_box_transform(e) : m;
    return view_box_transform(*viewport).multiply(m);
}

Matrix screen_ctm(const dom::Element& e) {
    const dom::Element* viewport = nearest_viewport(e);
    Matrix m = to_viewport_content(e, viewport);
    if (viewport == nullptr)
        return svg_named(e, "svg") ? view_box_transform(e) : m;
    m = view_box_transform(*viewport).multiply(m);
    // A nested viewport sits at its x and y in the user space around it.
    for (const dom::Element* v = viewport; nearest_viewport(*v) != nullptr;) {
        const dom::Element* outer = nearest_viewport(*v);
        double x = length_of(*v, "x", Axis::X, 0), y = length_of(*v, "y", Axis::Y, 0);
        Matrix around = to_viewport_content(*v, outer); // an svg element has no transform of its own here
        // Carries the matrix one viewport outwards. If the inner svg has x = 10 and no view box,
        // and the outer view box scales by 2, a point at 5 moves to 15 and then to 30. The loop
        // ends at the outermost svg, whose own x and y are not added.
        m = view_box_transform(*outer).multiply(around).multiply(Matrix::translate(x, y)).multiply(m);
        v = outer;
    }
    return m;
}

double total_length(const dom::Element& e) {
    std::vector<PathSeg> segs = outline(e);
    // Measured without the element's transform. No outline means length 0, whereas point_at_length
    // refuses such an element.
    return segs.empty() ? 0 : finite_number(engine().length(data_of(segs)));
}

double computed_text_length(const dom::Element& e) {
    std::string content = drawn_text(e);
    return content.empty() ? 0 : finite_number(text_engine().measure(content, font_of(e)).advance);
}

std::size_t number_of_chars(const dom::Element& e) {
    // Counts UTF-16 units of the text after its white space was treated, so a character beyond the
    // basic plane counts as two and collapsed spaces don't count.
    return to_u16(drawn_text(e)).size();
}

Point point_at_length(const dom::Element& e, double distance) {
    std::vector<PathSeg> segs = outline(e);
    double x = 0, y = 0;
    // The test for an empty outline runs first, so the engine never gets empty path data here; its
    // own refusal ends in the same error.
    if (segs.empty() || !engine().point_at_length(data_of(segs), distance, x, y))
        throw_dom("InvalidStateError", "The element has no outline to measure along.");
    return {finite_number(x), finite_number(y)};
}

std::string combine(const dom::Element& a, const dom::Element& b, int op) {
    // The range is checked before the cast, as the number comes from the caller and need not name
    // an operation of the enum.
    if (op < 0 || op > 3)
        throw ArgumentOutOfRange("The value " + std::to_string(op) + " is not a BooleanPathOp.");
    std::vector<PathSeg> sa = outline(a), sb = outline(b);
    // Each outline is placed by its element's own transform only. The two therefore fit together
    // when both elements share a parent, whose user space the result is in.
    return engine().combine(data_of(sa), affine(own_transform(a)), data_of(sb), affine(own_transform(b)),
                            static_cast<geometry::PathOp>(op));
}

} // namespace pexalo::standin::svg
