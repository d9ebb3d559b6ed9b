// Elements whose view box disables their rendering. By the standard a view box of zero width or height
// disables the element: an svg element (the root too) or a symbol draws nothing, and a pattern paints as one
// of zero size does, the fill's or stroke's fallback colour, else nothing. The drawing engine draws the svg
// element or symbol as if it had no view box, and maps such a pattern's view box onto its tile through a
// matrix without an inverse, refusing the whole document; so it does for a view box whose numbers, rounded
// to its single precision, leave a width or height of zero, or whose alignment within the tile cancels out in
// its arithmetic (a side far shorter than the tile's, centred). Before such a document is drawn, the svg
// element is kept from drawing (display: none), so is what the symbol or root holds, and the pattern is given
// a zero width, which the engine draws as the standard has a disabled pattern drawn.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may hold a view box of zero width or height, or a pattern with a view box. Read without
// parsing the document.
bool may_have_disabling_view_boxes(std::string_view svg);

// Keeps each svg element and symbol whose view box disables it from drawing, and disables each pattern whose
// view box, its own or a template's, leaves no tile; the patterns that take their width from one of these
// through their templates are given it as their own. True when anything changed.
bool view_boxes_for_drawing(dom::Document& document);

} // namespace pexalo::standin::rendering
