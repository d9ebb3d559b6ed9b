#include "standin/rendering/clipped_clip_paths.h"

#include "standin/css/cascade.h"
#include "standin/css/tokenizer.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/dom/node_ops.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/references.h"
#include "standin/rendering/transform_property.h"
#include "standin/svg/geometry.h"
#include "standin/svg/values.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pexalo::standin::rendering {

namespace {

// The value the cascade gives a property that is not inherited, where the engine reads it: the weightiest
// declaration of the sheets and the style attribute, else the presentation attribute; none when neither.
std::optional<std::string> declared(const dom::Element& element, std::string_view name) {
    const std::vector<css::PropertyEntry> weighed = css::weighed_declarations(element, name);
    if (!weighed.empty())
        return weighed.back().value;
    if (const std::string* attribute = element.attribute_ns("", name))
        return *attribute;
    return std::nullopt;
}

// The clipPath that an element's clip-path names, or none.
dom::Element* clip_of(const dom::Element& element, const Ids& ids) {
    const std::optional<std::string> value = declared(element, "clip-path");
    dom::Element* target = value ? url_target(*value, ids) : nullptr;
    return target != nullptr && is_svg(*target, "clipPath") ? target : nullptr;
}

// The elements that a clipPath holds that the engine clips with: its shapes, texts and uses.
std::vector<dom::Element*> clipping_children(const dom::Element& clip_path) {
    std::vector<dom::Element*> children;
    for (dom::Node* child = clip_path.first_child(); child != nullptr; child = child->next_sibling())
        if (auto* element = dynamic_cast<dom::Element*>(child);
            element != nullptr &&
            (svg::is_shape(*element) || is_svg(*element, "text") || is_svg(*element, "use")))
            children.push_back(element);
    return children;
}

// The clipping paths of a document that the engine can't clip with as they stand (of those that are named,
// in an element): those clipped by a
// clip-path of their own, and those that hold an element clipped by one. A reference from a clipping path
// (its own or one of its elements') to one that leads back to it refers to nothing that can be drawn, and
// is drawn as none.
class ClipPaths {
public:
    ClipPaths(dom::Document& document, const Ids& ids) {
        for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
            if (auto* element = dynamic_cast<dom::Element*>(node);
                element != nullptr && is_svg(*element, "clipPath") &&
                element->attribute_ns("", "id") != nullptr &&
                element->parent() == element->parent_element()) {
                std::vector<const dom::Element*>& out = m_edges[element];
                if (const dom::Element* clip = clip_of(*element, ids))
                    out.push_back(clip);
                for (const dom::Element* child : clipping_children(*element))
                    if (const dom::Element* clip = clip_of(*child, ids))
                        out.push_back(clip);
            }
        for (const auto& [clip_path, edges] : m_edges) {
            if (const dom::Element* clip = clip_of(*clip_path, ids);
                clip != nullptr && !leads_back(clip, clip_path))
                m_next.emplace(clip_path, clip);
            for (const dom::Element* child : clipping_children(*clip_path))
                if (const dom::Element* clip = clip_of(*child, ids);
                    clip != nullptr && !leads_back(clip, clip_path)) {
                    m_masked.insert(clip_path);
                    m_child_clips[clip_path].push_back(clip);
                }
        }
        // Each clipping path drawn so costs the engine the drawing of what it refers to, which masks draw
        // again for each element they hold: those that would cost past a bound are drawn as the engine
        // draws them.
        std::unordered_map<const dom::Element*, double> costs;
        std::vector<const dom::Element*> dear;
        for (const auto& [clip_path, edges] : m_edges)
            if (cost(clip_path, costs, 0) > kCost)
                dear.push_back(clip_path);
        for (const dom::Element* clip_path : dear) {
            m_next.erase(clip_path);
            m_masked.erase(clip_path);
        }
    }
    bool any() const { return !m_next.empty() || !m_masked.empty(); }
    bool needs_help(const dom::Element* clip_path) const {
        return m_next.contains(clip_path) || m_masked.contains(clip_path);
    }
    // The clipping path that a clipPath's own clip-path names, where it is drawn.
    const dom::Element* next(const dom::Element* clip_path) const {
        auto found = m_next.find(clip_path);
        return found == m_next.end() ? nullptr : found->second;
    }
    // Whether a clipPath holds an element clipped by a clipping path that is drawn.
    bool masked(const dom::Element* clip_path) const { return m_masked.contains(clip_path); }
    // Whether a reference from `from` to `to` is drawn.
    bool drawn(const dom::Element* from, const dom::Element* to) const { return !leads_back(to, from); }

private:
    static constexpr double kCost = 1000; // elements drawn for one reference
    static constexpr int kDepth = 16;     // clipping paths that refer on

    // What drawing a reference to a clipping path costs, in elements drawn.
    double cost(const dom::Element* clip_path, std::unordered_map<const dom::Element*, double>& costs,
                int depth) const {
        if (auto known = costs.find(clip_path); known != costs.end())
            return known->second;
        double total = 1;
        if (depth == kDepth) {
            total = std::numeric_limits<double>::infinity();
        } else {
            if (auto next = m_next.find(clip_path); next != m_next.end())
                total += cost(next->second, costs, depth + 1);
            if (auto clips = m_child_clips.find(clip_path); clips != m_child_clips.end())
                for (const dom::Element* clip : clips->second)
                    total += 1 + cost(clip, costs, depth + 1);
        }
        costs.emplace(clip_path, total);
        return total;
    }

    bool leads_back(const dom::Element* from, const dom::Element* to) const {
        std::vector<const dom::Element*> open{from};
        std::unordered_set<const dom::Element*> seen{from};
        while (!open.empty()) {
            const dom::Element* at = open.back();
            open.pop_back();
            if (at == to)
                return true;
            if (auto found = m_edges.find(at); found != m_edges.end())
                for (const dom::Element* next : found->second)
                    if (seen.insert(next).second)
                        open.push_back(next);
        }
        return false;
    }

    std::unordered_map<const dom::Element*, std::vector<const dom::Element*>> m_edges;
    std::unordered_map<const dom::Element*, const dom::Element*> m_next;
    std::unordered_set<const dom::Element*> m_masked;
    std::unordered_map<const dom::Element*, std::vector<const dom::Element*>> m_child_clips;
};

// Whether an element may be drawn inside a group of its parent's: not the root, nor what a clipPath or a
// text element holds, where a group has no place, nor an svg element, whose transform the engine ignores.
bool may_be_wrapped(const dom::Element& element) {
    const dom::Element* parent = element.parent_element();
    return parent != nullptr && parent == element.parent() && parent->namespace_uri() == dom::kSvgNamespace &&
           parent->local_name() != "clipPath" && parent->local_name() != "text" &&
           parent->local_name() != "textPath" && parent->local_name() != "tspan" && !is_svg(element, "svg");
}

// The transform attribute that draws an element as the engine draws it, which the group around it takes in
// its place: its own attribute, even one in error (drawn through none by both), or its property's matrix.
// None when the property is one that the engine does not draw through.
std::optional<std::string> transform_of(const dom::Element& element) {
    if (const std::string* attribute = element.attribute_ns("", "transform"))
        return *attribute;
    const std::vector<css::PropertyEntry> weighed = css::weighed_declarations(element, "transform");
    if (weighed.empty())
        return "";
    const std::optional<svg::Matrix> matrix = transform_property_matrix(weighed.back().value);
    if (!matrix)
        return std::nullopt;
    return svg::format_transform(svg::Transform::of_matrix(*matrix));
}

// Appends declarations to an element's style attribute, where they outweigh any but important ones of the
// user agent.
void impose(dom::Element& element, const std::string& declarations) {
    const std::string* style = element.attribute("style");
    element.set_attribute("style", (style != nullptr ? *style + ";" : std::string()) + declarations);
}

std::string reference(const dom::Element& target) {
    return "url(" + css::serialize_string("#" + *target.attribute_ns("", "id")) + ")";
}

// What the engine draws of an element of a clipping path, drawn into a mask: white, filled by the
// element's clip-rule, and clipped by its clip-path where that is drawn.
std::shared_ptr<dom::Element> mask_copy(const dom::Element& child, const dom::Element* clip) {
    dom::Document& document = *child.owner_document_shared();
    auto copy = std::static_pointer_cast<dom::Element>(dom::clone_node(child, document, true));
    const dom::Node* from = &child;
    for (dom::Node* node = copy.get(); node != nullptr;
         node = node->next_in_tree(copy.get()), from = from->next_in_tree(&child)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr)
            continue;
        const std::string rule =
            css::compute_style(static_cast<const dom::Element&>(*from), "").value("clip-rule");
        element->remove_attribute_ns("", "id");
        impose(*element, "fill:#fff!important;fill-opacity:1!important;fill-rule:" +
                             (rule == "evenodd" ? rule : std::string("nonzero")) +
                             "!important;stroke:none!important;opacity:1!important;filter:none!important;"
                             "mask:none!important;marker:none!important");
    }
    impose(*copy, "clip-path:" + (clip != nullptr ? reference(*clip) : std::string("none")) + "!important");
    return copy;
}

bool drawn_in_clip(const dom::Element& child) {
    const css::DeclarationBlock style = css::compute_style(child, "");
    return style.value("display") != "none" && style.value("visibility") == "visible";
}

std::string number(double value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// A mask that lets through what the elements of a clipping path let through, each clipped by its own
// clip-path, over the bounds of those elements; it is read in the units of the clipping path, through its
// transform.
std::shared_ptr<dom::Element> clip_mask(const dom::Element& clip_path, const ClipPaths& clips, const Ids& ids,
                                        const std::string& id) {
    dom::Document& document = *clip_path.owner_document_shared();
    std::shared_ptr<dom::Element> mask = document.create_element_ns(dom::kSvgNamespace, "mask");
    std::shared_ptr<dom::Element> content = document.create_element_ns(dom::kSvgNamespace, "g");
    const svg::Matrix transform = svg::own_transform(clip_path);
    content->set_attribute("transform", svg::format_transform(svg::Transform::of_matrix(transform)));
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const dom::Element* child : clipping_children(clip_path)) {
        if (!drawn_in_clip(*child))
            continue;
        const dom::Element* clip = clip_of(*child, ids);
        content->append_child(
            mask_copy(*child, clip != nullptr && clips.drawn(&clip_path, clip) ? clip : nullptr));
        const std::optional<svg::Rect> box = svg::bounding_box(*child);
        if (!box)
            continue;
        const svg::Matrix to_mask = transform.multiply(svg::own_transform(*child));
        for (const svg::Point corner : {svg::Point{box->x, box->y}, svg::Point{box->x + box->width, box->y},
                                        svg::Point{box->x, box->y + box->height},
                                        svg::Point{box->x + box->width, box->y + box->height}}) {
            const svg::Point at = to_mask.apply(corner);
            x0 = std::min<double>(x0, at.x), x1 = std::max<double>(x1, at.x);
            y0 = std::min<double>(y0, at.y), y1 = std::max<double>(y1, at.y);
        }
    }
    if (!(x0 <= x1 && y0 <= y1))
        x0 = y0 = x1 = y1 = 0; // a mask of no size lets nothing through
    // The edges of what the elements let through are smoothed within the mask's bounds, not at them.
    const double margin = (x1 - x0 + y1 - y0) / 10;
    const std::string* units = clip_path.attribute_ns("", "clipPathUnits");
    const std::string mask_units =
        units != nullptr && *units == "objectBoundingBox" ? *units : "userSpaceOnUse";
    mask->set_attribute("id", id);
    // What the elements cover lets through, whatever its colour: a use draws its element in the fill that
    // element gives itself, which no declaration on the copy reaches.
    mask->set_attribute("style", "mask-type:alpha!important");
    mask->set_attribute("maskUnits", mask_units);
    mask->set_attribute("maskContentUnits", mask_units);
    mask->set_attribute("x", number(x0 - margin));
    mask->set_attribute("y", number(y0 - margin));
    mask->set_attribute("width", x1 > x0 || y1 > y0 ? number(x1 - x0 + 2 * margin) : "0");
    mask->set_attribute("height", x1 > x0 || y1 > y0 ? number(y1 - y0 + 2 * margin) : "0");
    mask->append_child(content);
    return mask;
}

// A group that no rule of the document's sheets draws otherwise than as a group that only clips or masks.
std::shared_ptr<dom::Element> clipping_group(dom::Document& document, const std::string& declaration) {
    std::shared_ptr<dom::Element> group = document.create_element_ns(dom::kSvgNamespace, "g");
    group->set_attribute("style", declaration + "!important;opacity:1!important;filter:none!important;" +
                                      (declaration.starts_with("mask:") ? "clip-path:none" : "mask:none") +
                                      "!important;display:inline!important");
    return group;
}

// Puts `element` inside a group per declaration of `layers` (a clip-path or a mask), innermost first, the
// outermost drawn through the element's transform; gives the outermost.
std::shared_ptr<dom::Element> wrap(dom::Element& element, const std::vector<std::string>& layers,
                                   const std::string& transform) {
    dom::Document& document = *element.owner_document_shared();
    dom::Node& parent = *element.parent();
    std::shared_ptr<dom::Node> inner = element.shared();
    std::shared_ptr<dom::Element> group;
    for (const std::string& layer : layers) {
        group = clipping_group(document, layer);
        parent.insert_before(group, inner.get());
        group->append_child(inner);
        inner = group;
    }
    if (!transform.empty())
        group->set_attribute("transform", transform);
    element.set_attribute("transform", "matrix(1 0 0 1 0 0)");
    return group;
}

// An id that no element of the document has, nor one given before.
std::string unused_id(const std::string& id, const Ids& ids, std::unordered_set<std::string>& taken) {
    std::string fresh = id;
    for (int n = 2; ids.contains(fresh) || taken.contains(fresh); ++n)
        fresh = id + std::to_string(n);
    taken.insert(fresh);
    return fresh;
}

// Has each use of a wrapped element draw its groups with it: the use names the outermost, under an id of
// its own, while the element keeps its id for what else names it.
void retarget_uses(dom::Document& document, const Ids& ids,
                   const std::unordered_map<const dom::Element*, std::string>& groups) {
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* use = dynamic_cast<dom::Element*>(node);
        if (use == nullptr || !is_svg(*use, "use"))
            continue;
        auto found = groups.find(referred(*use, ids));
        if (found == groups.end())
            continue;
        if (use->attribute_ns("", "href") != nullptr)
            use->set_attribute("href", "#" + found->second);
        else
            use->set_attribute_ns(dom::kXlinkNamespace, "xlink:href", "#" + found->second);
    }
}

} // namespace

bool may_have_clipped_clip_paths(std::string_view svg) {
    if (!mentions(svg, "clippath") || !mentions(svg, "clip-path"))
        return false;
    // A sheet may give a clipPath its clip-path where its tag never names one.
    if (mentions(svg, "<style") || mentions(svg, ":style") || mentions(svg, "xml-stylesheet") ||
        svg.find("&") != std::string_view::npos)
        return true;
    // What a clipPath's tag and content say runs to the next tag that names one: its end tag, or the next.
    auto tag_at = [svg](std::size_t from) {
        std::size_t at = svg.find("clipPath", from);
        while (at != std::string_view::npos &&
               (at == 0 || std::string_view("</:").find(svg[at - 1]) == std::string_view::npos))
            at = svg.find("clipPath", at + 8);
        return at;
    };
    for (std::size_t at = tag_at(0); at != std::string_view::npos;) {
        const std::size_t next = tag_at(at + 8);
        if (svg[at - 1] != '/' && svg.substr(at, next - at).find("clip-path") != std::string_view::npos)
            return true;
        at = next;
    }
    return false;
}

bool clipped_clip_paths_for_drawing(dom::Document& document) {
    const Ids ids = ids_of(document);
    const ClipPaths clips(document, ids);
    std::unordered_set<std::string> taken;
    // Where a sheet would match the document otherwise, it is drawn as the engine draws it.
    if (!clips.any() || !sheets_match_the_same_once_wrapped(document, taken))
        return false;
    // One mask for each clipping path that holds clipped elements, beside it; the elements it holds may be
    // clipped by clipping paths drawn so in turn, which the wrapping below reaches.
    std::unordered_map<const dom::Element*, std::string> masks;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node); element != nullptr && clips.masked(element)) {
            masks.emplace(element, unused_id(*element->attribute_ns("", "id") + "-clip", ids, taken));
        }
    for (const auto& [clip_path, id] : masks) {
        auto& element = const_cast<dom::Element&>(*clip_path);
        element.parent()->insert_before(clip_mask(element, clips, ids, id), element.next_sibling());
    }
    struct Clipped {
        std::shared_ptr<dom::Element> element;
        std::vector<std::string> layers;
        std::string transform;
        bool unclipped; // drawn without its own clip-path, which a mask stands for
    };
    std::vector<Clipped> clipped;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || !may_be_wrapped(*element))
            continue;
        const dom::Element* clip = clip_of(*element, ids);
        if (clip == nullptr || !clips.needs_help(clip))
            continue;
        std::vector<std::string> layers;
        auto layer = [&](const dom::Element* at) {
            auto mask = masks.find(at);
            layers.push_back(mask != masks.end()
                                 ? "mask:url(" + css::serialize_string("#" + mask->second) + ")"
                                 : "clip-path:" + reference(*at));
        };
        if (clips.masked(clip))
            layer(clip);
        std::unordered_set<const dom::Element*> seen{clip};
        for (const dom::Element* at = clips.next(clip); at != nullptr && seen.insert(at).second;
             at = clips.next(at))
            layer(at);
        if (std::optional<std::string> transform = transform_of(*element); transform && !layers.empty())
            clipped.push_back({std::static_pointer_cast<dom::Element>(element->shared()), std::move(layers),
                               std::move(*transform), clips.masked(clip)});
    }
    std::unordered_map<const dom::Element*, std::string> groups;
    for (const Clipped& c : clipped) {
        if (c.unclipped)
            impose(*c.element, "clip-path:none!important");
        std::shared_ptr<dom::Element> group = wrap(*c.element, c.layers, c.transform);
        if (const std::string* id = c.element->attribute_ns("", "id")) {
            groups.emplace(c.element.get(), unused_id(*id + "-clipped", ids, taken));
            group->set_attribute("id", groups.at(c.element.get()));
        }
    }
    retarget_uses(document, ids, groups);
    return true;
}

} // namespace pexalo::standin::rendering
