#include "standin/rendering/pattern_tiles.h"

#include "standin/css/cascade.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/dom/node_ops.h"
#include "standin/rendering/references.h"
#include "standin/runtime/errors.h"
#include "standin/svg/geometry.h"
#include "standin/svg/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pexalo::standin::rendering {

namespace {

// How deep the uses whose content a pattern paints are followed.
constexpr int kUseDepth = 8;

// An element that a pattern paints, and how far beyond its bounding box the paint reaches.
struct Painted {
    const dom::Element* element;
    double reach;
};

// What each pattern paints; the patterns that paint what has no bounding box to go by (text) are not cut.
struct Paints {
    std::unordered_map<const dom::Element*, std::vector<Painted>> painted;
    std::unordered_set<const dom::Element*> uncut;
    std::set<std::tuple<const dom::Element*, const dom::Element*, double>> walked; // through uses
};

bool is_text(const dom::Element& element) {
    return is_svg(element, "text") || is_svg(element, "tspan") || is_svg(element, "textPath");
}

dom::Element* pattern_named(const std::string& value, const Ids& ids) {
    dom::Element* target = url_target(value, ids);
    return target != nullptr && is_svg(*target, "pattern") ? target : nullptr;
}

std::optional<double> user_length(const std::string& text) {
    try {
        const svg::Length length = svg::parse_length(text);
        if (length.unit == svg::kLengthPercentage)
            return std::nullopt;
        const double value = length.value * svg::px_per_length_unit(length.unit, svg::LengthContext{});
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

// How far a stroke reaches beyond the outline's bounding box: half its width, at a corner as far as the
// miter limit lets a join go, or a square cap's corner.
std::optional<double> stroke_reach(const css::DeclarationBlock& style) {
    const std::optional<double> width = user_length(style.value("stroke-width"));
    if (!width)
        return std::nullopt;
    double miter = 4;
    try {
        miter = svg::parse_single_number(style.value("stroke-miterlimit"));
    } catch (const ManagedError&) {
    }
    return std::abs(*width) / 2 * std::max(miter, std::sqrt(2.0));
}

void paint(Paints& paints, const dom::Element* pattern, const dom::Element& element, double reach) {
    if (svg::is_shape(element))
        paints.painted[pattern].push_back({&element, reach});
    else if (is_text(element))
        paints.uncut.insert(pattern);
}

// What a use draws takes its paint from the use, where it sets none of its own. What each use names is
// walked once for each pattern and reach: its bounding boxes are the same in every use.
void paint_use(Paints& paints, const dom::Element* pattern, const dom::Element& use, double reach,
               const Ids& ids, int depth) {
    dom::Element* target = referred(use, ids);
    if (target == nullptr || !paints.walked.emplace(pattern, target, reach).second)
        return;
    if (depth == kUseDepth) {
        paints.uncut.insert(pattern);
        return;
    }
    for (dom::Node* node = target; node != nullptr; node = node->next_in_tree(target))
        if (auto* element = dynamic_cast<dom::Element*>(node)) {
            if (is_svg(*element, "use"))
                paint_use(paints, pattern, *element, reach, ids, depth + 1);
            else
                paint(paints, pattern, *element, reach);
        }
}

Paints paints_of(dom::Document& document, const Ids& ids) {
    Paints paints;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || element->namespace_uri() != dom::kSvgNamespace)
            continue;
        const bool use = is_svg(*element, "use");
        if (!use && !svg::is_shape(*element) && !is_text(*element))
            continue;
        const css::DeclarationBlock style = css::compute_style(*element, "");
        const dom::Element* fill = pattern_named(style.value("fill"), ids);
        const dom::Element* stroke = pattern_named(style.value("stroke"), ids);
        std::optional<double> reach = stroke ? stroke_reach(style) : std::optional<double>(0);
        for (const dom::Element* pattern : {fill, stroke}) {
            if (pattern == nullptr)
                continue;
            if (!reach)
                paints.uncut.insert(pattern);
            else if (use)
                paint_use(paints, pattern, *element, pattern == stroke ? *reach : 0, ids, 0);
            else
                paint(paints, pattern, *element, pattern == stroke ? *reach : 0);
        }
    }
    return paints;
}

// A tile along one axis: where it begins and how long it is, and where the content's origin lies from its
// beginning.
struct Span {
    double begin, size, origin = 0;
};

// The part of the tiles along an axis that [low, high] lies in, with a margin of its own length (the
// engine's edge pixels reach past the box); none where it spans tiles or leaves the tile as long.
std::optional<Span> cut(const Span& tile, double low, double high) {
    const double at = std::floor((low - tile.begin) / tile.size);
    if (!std::isfinite(at) || std::floor((high - tile.begin) / tile.size) != at)
        return std::nullopt;
    const double cell = tile.begin + at * tile.size, margin = high - low;
    const double begin = std::max(cell, low - margin), end = std::min(cell + tile.size, high + margin);
    if (!(end - begin < tile.size / 2) || !(end > begin))
        return std::nullopt;
    return Span{begin, end - begin, cell - begin};
}

std::string number(double value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The tile of a pattern in user space, and the map of its content into it, before any cut.
struct Tile {
    Span x, y;
    svg::Matrix content; // from the content's space to the tile's, whose origin is the tile's corner
    svg::Matrix transform;
    const std::string* transform_text = nullptr;
};

std::optional<Tile> tile_of(const std::vector<dom::Element*>& chain) {
    const std::string* units = given(chain, "patternUnits");
    if (units == nullptr || *units != "userSpaceOnUse")
        return std::nullopt; // a tile measured by each bounding box is cut by none
    Tile tile;
    double sides[4];
    const char* names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const std::string* text = given(chain, names[i]);
        const std::optional<double> length = text ? user_length(*text) : std::optional<double>(0);
        if (!length)
            return std::nullopt;
        sides[i] = *length;
    }
    if (!(sides[2] > 0 && sides[3] > 0))
        return std::nullopt;
    tile.x = {sides[0], sides[2]}, tile.y = {sides[1], sides[3]};
    if (const std::string* box_text = given(chain, "viewBox")) {
        try {
            const svg::Rect box = svg::parse_view_box(*box_text);
            svg::AspectRatio ratio;
            if (const std::string* text = given(chain, "preserveAspectRatio"))
                ratio = svg::parse_aspect_ratio(*text);
            if (!(box.width > 0 && box.height > 0))
                return std::nullopt;
            tile.content = svg::view_box_matrix(box, ratio, sides[2], sides[3]);
        } catch (const ManagedError&) {
            return std::nullopt;
        }
    } else if (const std::string* content_units = given(chain, "patternContentUnits");
               content_units != nullptr && *content_units == "objectBoundingBox") {
        return std::nullopt;
    }
    tile.transform_text = given(chain, "patternTransform");
    if (tile.transform_text != nullptr) {
        try {
            tile.transform = svg::consolidate(svg::parse_transform_list(*tile.transform_text));
        } catch (const ManagedError&) {
            tile.transform_text = nullptr; // drawn through none
        }
    }
    if (!tile.transform.finite() || !tile.transform.invertible())
        return std::nullopt;
    return tile;
}

// The bounds, in the tile's space, of what a pattern paints; none when it paints nothing that has any.
std::optional<std::pair<Span, Span>> painted_bounds(const std::vector<Painted>& painted,
                                                    const svg::Matrix& transform) {
    const svg::Matrix into_tile = transform.inverse();
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Painted& p : painted) {
        const std::optional<svg::Rect> box = svg::bounding_box(*p.element);
        if (!box)
            continue;
        const double left = box->x - p.reach, top = box->y - p.reach, right = box->x + box->width + p.reach,
                     bottom = box->y + box->height + p.reach;
        for (const svg::Point corner :
             {svg::Point{float(left), float(top)}, svg::Point{float(right), float(top)},
              svg::Point{float(left), float(bottom)}, svg::Point{float(right), float(bottom)}}) {
            const svg::Point at = into_tile.apply(corner);
            x0 = std::min<double>(x0, at.x), x1 = std::max<double>(x1, at.x);
            y0 = std::min<double>(y0, at.y), y1 = std::max<double>(y1, at.y);
        }
    }
    if (!(x0 <= x1 && y0 <= y1))
        return std::nullopt;
    return std::pair{Span{x0, x1 - x0}, Span{y0, y1 - y0}};
}

// The engine draws the content of the first pattern of a chain that holds elements.
bool holds_elements(const dom::Element& pattern) {
    for (dom::Node* child = pattern.first_child(); child != nullptr; child = child->next_sibling())
        if (dynamic_cast<dom::Element*>(child) != nullptr)
            return true;
    return false;
}

std::string fresh_id(const std::string& id, const Ids& ids, const std::unordered_set<std::string>& taken) {
    std::string fresh = id + "-tile";
    for (int n = 2; ids.contains(fresh) || taken.contains(fresh); ++n)
        fresh = id + "-tile" + std::to_string(n);
    return fresh;
}

// The pattern that paints as `pattern` does with its tile cut to `x` and `y`: its own attributes but those
// of the tile, and the content of its chain, moved to where it lay.
std::shared_ptr<dom::Element> cut_pattern(dom::Element& pattern, const std::vector<dom::Element*>& chain,
                                          const Tile& tile, const Span& x, const Span& y) {
    dom::Document& document = *pattern.owner_document_shared();
    auto out = std::static_pointer_cast<dom::Element>(dom::clone_node(pattern, document, false));
    for (const char* name : {"id", "href", "x", "y", "width", "height", "viewBox", "preserveAspectRatio",
                             "patternUnits", "patternContentUnits", "patternTransform"})
        out->remove_attribute_ns("", name);
    out->remove_attribute_ns(dom::kXlinkNamespace, "href");
    out->set_attribute("patternUnits", "userSpaceOnUse");
    out->set_attribute("x", number(x.begin));
    out->set_attribute("y", number(y.begin));
    out->set_attribute("width", number(x.size));
    out->set_attribute("height", number(y.size));
    if (tile.transform_text != nullptr)
        out->set_attribute("patternTransform", *tile.transform_text);
    std::shared_ptr<dom::Element> content = document.create_element_ns(dom::kSvgNamespace, "g");
    content->set_attribute("transform", "translate(" + number(x.origin) + " " + number(y.origin) + ") " +
                                            svg::format_transform(svg::Transform::of_matrix(tile.content)));
    for (const dom::Element* at : chain)
        if (holds_elements(*at)) {
            for (dom::Node* child = at->first_child(); child != nullptr; child = child->next_sibling())
                content->append_child(dom::clone_node(*child, document, true));
            break;
        }
    out->append_child(content);
    return out;
}

} // namespace

bool cut_pattern_tiles(dom::Document& document) {
    // Where a sheet would match the cuts otherwise than the patterns, the patterns are not cut.
    std::unordered_set<std::string> taken;
    if (!sheets_match_the_same_once_wrapped(document, taken))
        return false;
    const Ids ids = ids_of(document);
    const Paints paints = paints_of(document, ids);
    std::vector<std::pair<dom::Element*, std::shared_ptr<dom::Element>>> cuts; // each pattern and its cut
    for (const auto& [pattern, painted] : paints.painted) {
        if (paints.uncut.contains(pattern) || pattern->parent() != pattern->parent_element())
            continue;
        auto& element = const_cast<dom::Element&>(*pattern);
        const std::vector<dom::Element*> chain = templates(element, ids);
        const std::optional<Tile> tile = tile_of(chain);
        if (!tile)
            continue;
        const std::optional<std::pair<Span, Span>> bounds = painted_bounds(painted, tile->transform);
        if (!bounds)
            continue;
        const std::optional<Span> x = cut(tile->x, bounds->first.begin,
                                          bounds->first.begin + bounds->first.size),
                                  y = cut(tile->y, bounds->second.begin,
                                          bounds->second.begin + bounds->second.size);
        if (!x && !y)
            continue;
        cuts.emplace_back(&element,
                          cut_pattern(element, chain, *tile, x.value_or(tile->x), y.value_or(tile->y)));
    }
    // The cut takes the pattern's id, so that what it painted paints with the cut; the patterns that take
    // what they leave unsaid from it keep taking it from the pattern, under an id of its own.
    std::unordered_map<std::string, std::string> renamed;
    for (auto& [pattern, replacement] : cuts) {
        const std::string id = *pattern->attribute_ns("", "id");
        const std::string fresh = fresh_id(id, ids, taken);
        pattern->set_attribute("id", fresh);
        replacement->set_attribute("id", id);
        pattern->parent()->insert_before(replacement, pattern->next_sibling());
        renamed.emplace("#" + id, "#" + fresh);
    }
    if (renamed.empty())
        return false;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node);
            element != nullptr && is_svg(*element, "pattern"))
            for (const std::string& ns : {std::string(), std::string(dom::kXlinkNamespace)})
                if (const std::string* href = element->attribute_ns(ns, "href"))
                    if (auto found = renamed.find(*href); found != renamed.end())
                        element->set_attribute_ns(ns, ns.empty() ? "href" : "xlink:href", found->second);
    return true;
}

bool disable_patterns(dom::Document& document) {
    bool any = false;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node);
            element != nullptr && is_svg(*element, "pattern")) {
            element->set_attribute("width", "0");
            any = true;
        }
    return any;
}

} // namespace pexalo::standin::rendering
