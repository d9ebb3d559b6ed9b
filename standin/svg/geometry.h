// Geometry of the graphics elements: their outlines as path data, bounding boxes, transformation
// matrices to the viewport and the screen, lengths along outlines and Boolean combination, computed by
// the geometry engine.
#pragma once

#include "standin/svg/values.h"

#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::dom {
class Element;
}

namespace pexalo::standin::svg {

// The outline of a shape or path in its own user space (empty for other elements and degenerate shapes).
std::vector<PathSeg> outline(const dom::Element& element);
// True for the elements that have an outline.
bool is_shape(const dom::Element& element);

// The element's transform attribute as one matrix (identity when absent or malformed).
Matrix own_transform(const dom::Element& element);
// The view box transform of an svg element onto its viewport (identity without a view box).
Matrix view_box_transform(const dom::Element& svg);
// The map of a view box of positive size onto a viewport of `w` x `h` that `ratio` aligns it in.
Matrix view_box_matrix(const Rect& box, const AspectRatio& ratio, double w, double h);

// getBBox: the bounds of the element's geometry and its descendants' in its user space; nullopt when
// there is none.
std::optional<Rect> bounding_box(const dom::Element& element);
// getCTM and getScreenCTM.
Matrix ctm(const dom::Element& element);
Matrix screen_ctm(const dom::Element& element);

double total_length(const dom::Element& element);
// The advance of the text of a text content element in its font, as drawn (white space collapsed).
double computed_text_length(const dom::Element& element);
// The characters of that text, as the DOM counts them (UTF-16 code units).
std::size_t number_of_chars(const dom::Element& element);
Point point_at_length(const dom::Element& element, double distance);
// The path data of `a` combined with `b` (BooleanPathOp code `op`), in the user space around `a`.
std::string combine(const dom::Element& a, const dom::Element& b, int op);

} // namespace pexalo::standin::svg
