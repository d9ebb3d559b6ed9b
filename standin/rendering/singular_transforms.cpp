#include "standin/rendering/singular_transforms.h"

#include "standin/css/cascade.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/transform_property.h"
#include "standin/runtime/errors.h"
#include "standin/svg/values.h"

#include <memory>
#include <vector>

namespace pexalo::standin::rendering {

namespace {

// Whether a transform attribute is one that has no inverse. One that does not read as a list is left to the
// engine, which draws the element through none.
bool singular(const std::string& attribute) {
    try {
        return !svg::consolidate(svg::parse_transform_list(attribute)).invertible();
    } catch (const ManagedError&) {
        return false;
    }
}

// The weightiest of the declarations that reads, or the identity when none does.
svg::Matrix property_matrix(const std::vector<css::PropertyEntry>& declared) {
    for (auto it = declared.rbegin(); it != declared.rend(); ++it)
        if (std::optional<svg::Matrix> matrix = transform_property_matrix(it->value))
            return *matrix;
    return {};
}

// A use, a clipping path or a mask: the elements whose transform without an inverse stops the engine.
bool guarded(const dom::Element& element) {
    const std::string& name = element.local_name();
    return element.namespace_uri() == dom::kSvgNamespace &&
           (name == "use" || name == "clipPath" || name == "mask");
}

} // namespace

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

bool may_have_singular_transforms(std::string_view svg) {
    // A linked or imported sheet may give the property where the text never names it.
    return (mentions(svg, "transform") || mentions(svg, "@import") || mentions(svg, "xml-stylesheet")) &&
           (mentions(svg, "<use") || mentions(svg, ":use") || mentions(svg, "clippath") ||
            mentions(svg, "mask"));
}

// The engine draws an element through its transform attribute when it has one, even an empty one or one in
// error, and through its transform property otherwise; but it takes the property from declarations that the
// cascade outweighs (an important one it passes over, one in error it takes), so that a use, a clipping
// path or a mask may stop the whole drawing through one that does not count. Such an element is drawn through
// the property's matrix written as its attribute.
bool singular_transforms_for_drawing(dom::Document& document) {
    std::vector<std::shared_ptr<dom::Element>> hidden;
    std::vector<std::pair<std::shared_ptr<dom::Element>, svg::Matrix>> pinned;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || !guarded(*element))
            continue;
        auto shared = std::static_pointer_cast<dom::Element>(element->shared());
        if (const std::string* attribute = element->attribute("transform")) {
            if (singular(*attribute))
                hidden.push_back(std::move(shared));
            continue;
        }
        const std::vector<css::PropertyEntry> declared = css::weighed_declarations(*element, "transform");
        if (declared.empty())
            continue;
        const svg::Matrix matrix = property_matrix(declared);
        if (!matrix.finite() || !matrix.invertible())
            hidden.push_back(std::move(shared));
        else
            pinned.emplace_back(std::move(shared), matrix);
    }
    for (const auto& [element, matrix] : pinned)
        element->set_attribute("transform", svg::format_transform(svg::Transform::of_matrix(matrix)));
    for (const std::shared_ptr<dom::Element>& element : hidden) {
        if (element->local_name() == "use") {
            hide(*element);
            continue;
        }
        // What a clipping path or a mask holds is not drawn, so it lets nothing of what it clips or masks
        // show (the engine draws a mask through its transform, as a clipping path). The identity is written
        // as an attribute, which the engine reads over the property.
        element->set_attribute("transform", "matrix(1 0 0 1 0 0)");
        hide_children(*element);
    }
    return !hidden.empty() || !pinned.empty();
}

} // namespace pexalo::standin::rendering
