// Elements drawn through a matrix that has no inverse, for the drawing engine. By the standard such an
// element and its content are not drawn, where librsvg refuses the whole document for a use, a clipping
// path or a mask whose own transform is one. Before such a document is drawn, the use is kept from drawing
// (display: none), and the clipping path or mask keeps nothing drawn (an empty clip, a mask that lets
// nothing show) with a transform that the engine takes.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
class Element;
class Node;
} // namespace pexalo::standin::dom

namespace pexalo::standin::rendering {

// Keeps an element from drawing (display: none), whatever its own style declares.
void hide(dom::Element& element);

// Keeps the elements that `parent` holds from drawing, and those held by the entity references it holds.
void hide_children(dom::Node& parent);

// Whether the text may hold a use, a clipping path or a mask with a transform. Read without parsing the
// document.
bool may_have_singular_transforms(std::string_view svg);

// Keeps each use, clipping path and mask whose own transform has no inverse from drawing, and writes the
// transform that the property of the others gives as their attribute. True when anything changed.
bool singular_transforms_for_drawing(dom::Document& document);

} // namespace pexalo::standin::rendering
