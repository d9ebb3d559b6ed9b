// The SVG sources that rendering takes: a loaded document as it now stands, a URL, a file path, or text
// with a base URI. A configuration, where given, is that of the document being read.
#pragma once

#include "standin/rendering/device.h"

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// The document behind a handle; ArgumentNullException for none.
std::shared_ptr<dom::Document> document_argument(ClrHandle document);
SvgSource document_source(ClrHandle document);
SvgSource document_source(const dom::Document& document);
SvgSource url_source(ClrHandle url, ClrHandle configuration);
SvgSource path_source(const std::string& path, ClrHandle configuration);
SvgSource content_source(const PyStringArg& content, const PyStringArg& base_uri, ClrHandle configuration);

} // namespace pexalo::standin::rendering
