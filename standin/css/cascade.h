// Computed style: the cascade of presentation attributes, the document's sheets, the inline style and the
// override style, by origin, importance, specificity and order; then inheritance and initial values.
#pragma once

#include "standin/css/declarations.h"

#include <memory>
#include <string>

namespace pexalo::standin::dom {
class Element;
}

namespace pexalo::standin::css {

// The computed values of every known longhand property for `element` (or its pseudo-element).
DeclarationBlock compute_style(const dom::Element& element, const std::string& pseudo_element);

// A live, read-only declaration of the computed style.
std::shared_ptr<StyleDeclaration> computed_style(const std::shared_ptr<dom::Element>& element,
                                                 std::string pseudo_element);

// The override style of an element and pseudo-element: one per pair, kept while the element lives.
std::shared_ptr<StyleDeclaration> override_style(const std::shared_ptr<dom::Element>& element,
                                                 const std::string& pseudo_element);

} // namespace pexalo::standin::css
