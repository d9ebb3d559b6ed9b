// The links of a document drawn onto a PDF page, in the drawing host (see host_links.cpp).
#pragma once

#include "standin/engines/render/internal.h"

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::render {

// The document with its links' targets emptied; nothing when it has no link with a target or can't be
// read (librsvg then says why).
std::optional<std::string> unlink_document(std::string_view data);

// Sets what keeps a document, drawn for its links, from drawing into groups: opacity, masks, filters and
// blending are left out, so that cairo's link tags never reach a recording that is copied.
void unite_links(const RsvgImage& svg);

} // namespace pexalo::standin::render
