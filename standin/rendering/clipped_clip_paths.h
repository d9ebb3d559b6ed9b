// Clipping paths that are clipped themselves. By the standard the clip-path of a clipPath element
// intersects the region it gives, read in the user space of the element clipped and over its bounding box,
// and each element of a clipPath is clipped by its own clip-path, read in its own user space. The drawing
// engine ignores both. Before such a document is drawn, each element that such a clipping path clips is put
// inside groups, the outermost drawn through the element's transform: one clipped by each clipping path of
// the chain of clip-paths, and, for a clipping path that holds clipped elements, one masked by a mask made
// beside it that lets through what those elements let through (each a white copy, clipped by its own
// clip-path), which then stands for the clipping path.
//
// A reference from a clipPath (its own clip-path or one of its elements') that leads back to it through
// clipping paths refers to nothing that can be drawn: as a reference to nothing, which the engine ignores,
// it is left out.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may hold a clipPath with a clip-path of its own or of one of its elements. Read without
// parsing the document.
bool may_have_clipped_clip_paths(std::string_view svg);

// Puts each element clipped by a clipping path that is clipped itself, or that holds clipped elements,
// inside groups that clip it as the standard does. True when anything changed.
bool clipped_clip_paths_for_drawing(dom::Document& document);

} // namespace pexalo::standin::rendering
