// The links of a document drawn onto a PDF page, in the drawing host (see host_links.cpp).
#pragma once

#include "standin/engines/render/internal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::render {

// A link of a document: the id it is found by, and its target.
struct DocumentLink {
    std::string id, uri;
};

// A document whose links lead nowhere, each with an id, and where they led.
struct UnlinkedDocument {
    std::string text;
    std::vector<DocumentLink> links;
};

// The document with its links' targets emptied; nothing when it has no link with a target or can't be
// read (librsvg then says why).
std::optional<UnlinkedDocument> unlink_document(std::string_view data);

// The areas that the links cover when the document is drawn into `viewport` under `matrix`, in the units
// of a target of `width` x `height`, cut at its edges; links that cover nothing are left out.
std::vector<HostLink> link_areas(RsvgHandle* handle, const std::vector<DocumentLink>& links,
                                 const RsvgRectangle& viewport, const cairo_matrix_t& matrix, int width,
                                 int height);

} // namespace pexalo::standin::render
