#include "standin/rendering/singular_transforms.h"

#include "standin/css/declarations.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/rendering/media_styles.h"
#include "standin/runtime/errors.h"
#include "standin/svg/values.h"

#include <memory>
#include <vector>

namespace pexalo::standin::rendering {

namespace {

// The engine takes an element's transform from its attribute when it has one, even an empty one, and from
// its transform property otherwise.
const std::string* transform_text(const dom::Element& element, std::string& property) {
    if (const std::string* attribute = element.attribute("transform"))
        return attribute;
    const std::string* style = element.attribute("style");
    if (style == nullptr)
        return nullptr;
    const css::DeclarationBlock declarations = css::DeclarationBlock::parse(*style);
    const css::PropertyEntry* entry = declarations.find("transform");
    if (entry == nullptr)
        return nullptr;
    property = entry->value;
    return &property;
}

// Whether the element's own transform is one that has no inverse. A transform that does not read as a list
// is left to the engine, as is one written with the units of CSS alone.
bool singular(const dom::Element& element) {
    std::string property;
    const std::string* text = transform_text(element, property);
    if (text == nullptr)
        return false;
    try {
        return !svg::consolidate(svg::parse_transform_list(*text)).invertible();
    } catch (const ManagedError&) {
        return false;
    }
}

// Written before the element's own declarations and again after them: a declaration of its own that is cut
// short can't take in the first, nor one of the same importance that comes after it win over the second.
void hide(dom::Element& element) {
    static const std::string kNone = "display:none!important;";
    const std::string* style = element.attribute("style");
    std::string written = kNone;
    if (style != nullptr)
        written.append(*style).append(";");
    element.set_attribute("style", written.append(kNone));
}

// Hides the elements that `parent` holds, and those held by the entity references it holds.
void hide_children(dom::Node& parent) {
    for (dom::Node* child = parent.first_child(); child != nullptr; child = child->next_sibling())
        if (auto* part = dynamic_cast<dom::Element*>(child))
            hide(*part);
        else if (child->node_type() == dom::NodeType::EntityReference)
            hide_children(*child);
}

} // namespace

bool may_have_singular_transforms(std::string_view svg) {
    return mentions(svg, "transform") &&
           (mentions(svg, "<use") || mentions(svg, ":use") || mentions(svg, "clippath"));
}

bool singular_transforms_for_drawing(dom::Document& document) {
    std::vector<std::shared_ptr<dom::Element>> found;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element != nullptr && element->namespace_uri() == dom::kSvgNamespace &&
            (element->local_name() == "use" || element->local_name() == "clipPath") && singular(*element))
            found.push_back(std::static_pointer_cast<dom::Element>(element->shared()));
    }
    for (const std::shared_ptr<dom::Element>& element : found) {
        if (element->local_name() == "use") {
            hide(*element);
            continue;
        }
        // What a clipping path holds is not drawn, so it lets nothing of what it clips show. The identity is
        // written as an attribute, which the engine reads over the property.
        element->set_attribute("transform", "matrix(1 0 0 1 0 0)");
        hide_children(*element);
    }
    return !found.empty();
}

} // namespace pexalo::standin::rendering
