// Drop shadows for the drawing engine. librsvg draws no feDropShadow: a filter that holds one is in error for
// it, and the element the filter applies to is not drawn at all. Before such a document is drawn, each drop
// shadow is written as the primitives that Filter Effects defines it by: the input blurred, offset and
// flooded with the shadow's colour, and the input merged over it.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may hold a drop shadow. Read without parsing the document.
bool may_have_drop_shadows(std::string_view svg);

// Writes each feDropShadow of a filter as its primitives. True when anything changed.
bool drop_shadows_for_drawing(dom::Document& document);

} // namespace pexalo::standin::rendering
