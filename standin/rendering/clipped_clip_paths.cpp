#include "standin/rendering/clipped_clip_paths.h"

#include "standin/css/cascade.h"
#include "standin/css/tokenizer.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/references.h"
#include "standin/rendering/transform_property.h"
#include "standin/svg/values.h"

#include <algorithm>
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

// Each clipPath's own clipping path, left out for those whose chain leads back to them.
using Chains = std::unordered_map<const dom::Element*, dom::Element*>;

Chains clipped_clip_paths(dom::Document& document, const Ids& ids) {
    Chains next;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node); element != nullptr && is_svg(*element, "clipPath"))
            if (dom::Element* clip = clip_of(*element, ids))
                next.emplace(element, clip);
    std::vector<const dom::Element*> cyclic;
    for (const auto& [clip_path, first] : next) {
        std::unordered_set<const dom::Element*> seen{clip_path};
        const dom::Element* at = first;
        while (at != nullptr && seen.insert(at).second) {
            auto found = next.find(at);
            at = found == next.end() ? nullptr : found->second;
        }
        if (at == clip_path)
            cyclic.push_back(clip_path);
    }
    for (const dom::Element* clip_path : cyclic)
        next.erase(clip_path);
    return next;
}

// Whether an element may be drawn inside a group of its parent's: not the root, nor what a clipPath or a
// text element holds, where a group has no place, nor an svg element, whose transform the engine ignores.
bool may_be_wrapped(const dom::Element& element) {
    const dom::Element* parent = element.parent_element();
    return parent != nullptr && parent->namespace_uri() == dom::kSvgNamespace &&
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

// A group that no rule of the document's sheets draws otherwise than as a group that only clips.
std::shared_ptr<dom::Element> clipping_group(dom::Document& document, const dom::Element& clip) {
    std::shared_ptr<dom::Element> group = document.create_element_ns(dom::kSvgNamespace, "g");
    group->set_attribute("style", "clip-path:url(" + css::serialize_string("#" + *clip.attribute_ns("", "id")) +
                                      ")!important;opacity:1!important;filter:none!important;"
                                      "mask:none!important;display:inline!important");
    return group;
}

// Puts `element` inside a group per clipping path of `chain`, innermost first, the outermost drawn through
// the element's transform.
void wrap(dom::Element& element, const std::vector<dom::Element*>& chain, const std::string& transform) {
    dom::Document& document = *element.owner_document_shared();
    dom::Node& parent = *element.parent();
    std::shared_ptr<dom::Node> inner = element.shared();
    std::shared_ptr<dom::Element> group;
    for (const dom::Element* clip : chain) {
        group = clipping_group(document, *clip);
        parent.insert_before(group, inner.get());
        group->append_child(inner);
        inner = group;
    }
    if (!transform.empty())
        group->set_attribute("transform", transform);
    element.set_attribute("transform", "matrix(1 0 0 1 0 0)");
}

} // namespace

bool may_have_clipped_clip_paths(std::string_view svg) {
    if (!mentions(svg, "clippath") || !mentions(svg, "clip-path"))
        return false;
    // A sheet may give a clipPath its clip-path where its tag never names one.
    if (mentions(svg, "<style") || mentions(svg, ":style") || mentions(svg, "xml-stylesheet") ||
        svg.find("&") != std::string_view::npos)
        return true;
    for (std::size_t at = svg.find("clipPath"); at != std::string_view::npos; at = svg.find("clipPath", at + 1)) {
        if (at == 0 || (svg[at - 1] != '<' && svg[at - 1] != ':'))
            continue;
        const std::size_t end = svg.find('>', at);
        if (end == std::string_view::npos || svg.substr(at, end - at).find("clip-path") != std::string_view::npos)
            return true;
    }
    return false;
}

bool clipped_clip_paths_for_drawing(dom::Document& document) {
    const Ids ids = ids_of(document);
    const Chains next = clipped_clip_paths(document, ids);
    if (next.empty())
        return false;
    struct Clipped {
        std::shared_ptr<dom::Element> element;
        std::vector<dom::Element*> chain;
        std::string transform;
    };
    std::vector<Clipped> clipped;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || !may_be_wrapped(*element))
            continue;
        const dom::Element* clip = clip_of(*element, ids);
        std::vector<dom::Element*> chain;
        for (auto found = clip ? next.find(clip) : next.end(); found != next.end(); found = next.find(found->second))
            if (std::find(chain.begin(), chain.end(), found->second) == chain.end())
                chain.push_back(found->second);
            else
                break;
        if (chain.empty())
            continue;
        if (std::optional<std::string> transform = transform_of(*element))
            clipped.push_back({std::static_pointer_cast<dom::Element>(element->shared()), std::move(chain),
                               std::move(*transform)});
    }
    for (const Clipped& c : clipped)
        wrap(*c.element, c.chain, c.transform);
    return !clipped.empty();
}

} // namespace pexalo::standin::rendering
