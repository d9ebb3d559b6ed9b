// Clipping paths that are clipped themselves. By the standard the clip-path of a clipPath element
// intersects the region it gives: what an element clipped by it shows is what both let through, the second
// read in the element's user space and over its bounding box, as the first. The drawing engine ignores the
// clip-path of a clipPath. Before such a document is drawn, each element that such a clipping path clips is
// put inside a group per clipping path of the chain, the outermost drawn through the element's transform
// and each clipped by one of them, so that the engine reads them as the standard has them.
//
// A clipPath whose clip-path leads back to it through clipping paths refers to nothing that can be drawn:
// as a reference to nothing, which the engine ignores, its clip-path is left out.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may hold a clipPath with a clip-path of its own. Read without parsing the document.
bool may_have_clipped_clip_paths(std::string_view svg);

// Puts each element clipped by a clipping path that a clip-path of its own clips inside groups that clip
// it so too. True when anything changed.
bool clipped_clip_paths_for_drawing(dom::Document& document);

} // namespace pexalo::standin::rendering
