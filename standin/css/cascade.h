// Computed style: the cascade of presentation attributes, the document's sheets, the inline style and the
// override style, by origin, importance, specificity and order; then inheritance and initial values.
#pragma once

#include "standin/css/declarations.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::dom {
class Element;
}

namespace pexalo::standin::css {

// The computed values of every known longhand property for `element` (or its pseudo-element).
DeclarationBlock compute_style(const dom::Element& element, const std::string& pseudo_element);

// The declarations of the property `name` that the cascade weighs for `element`: those of the rules of the
// document's sheets that match it and those of its style attribute, the weightiest last (by importance,
// origin, specificity and order). For a property that the computed style does not hold.
std::vector<PropertyEntry> weighed_declarations(const dom::Element& element, std::string_view name);

// A live, read-only declaration of the computed style.
std::shared_ptr<StyleDeclaration> computed_style(const std::shared_ptr<dom::Element>& element,
                                                 std::string pseudo_element);

// The override style of an element and pseudo-element: one per pair, kept while the element lives.
std::shared_ptr<StyleDeclaration> override_style(const std::shared_ptr<dom::Element>& element,
                                                 const std::string& pseudo_element);

} // namespace pexalo::standin::css
