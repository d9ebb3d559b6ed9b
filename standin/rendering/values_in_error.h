// Attribute values in error that the drawing engine reads otherwise than the object model. librsvg draws
// nothing for an element with such a value (polygon and polyline points, the view box and aspect ratio of
// an svg element, the aspect ratio of an image, a stop's offset, the lengths of a line or a use element, and
// for every element under a filter, the numbers, integers and keywords of its primitives and lights),
// where the SVG standards draw the element with the attribute ignored, or, for points, with the pairs
// before the error. Before such a document is drawn, those values are written as the object model reads
// them, and a turbulence's octaves past what eight-bit channels show as that many. Two primitives whose
// values all read the engine draws otherwise than Filter Effects too: a convolution whose kernel doesn't
// fit its order (a pass-through) and the composite operator "lighter" (the sum of its inputs).
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may hold such a value: one of those attributes whose value (as written, quoted) does
// not parse or holds a reference. Read without parsing the document.
bool may_have_values_in_error(std::string_view svg);

// Writes each such value as the object model reads it: the points before the error, or no attribute at
// all, its default then taken. True when anything changed.
bool mend_values_in_error(dom::Document& document);

} // namespace pexalo::standin::rendering
