// Saving a document with its resources: the document is copied, every linked file that the options let
// through is stored by a resource handler (or embedded, or dropped), the copy's references are rewritten
// to where the files went, and the copy is written. The document itself is left as it was.
#pragma once

#include "standin/dom/document.h"
#include "standin/saving/options.h"
#include "standin/saving/resources.h"

#include <string>

namespace pexalo::standin::saving {

// Into the file `path`, the resources into the folder of `path`.
void save_with_resources(const dom::Document& document, const std::string& path, const SaveOptions& options);
// Everything through `handler`, the document first named after its own address ("document.svg" without one).
void save_with_resources(const dom::Document& document, ResourceHandler& handler, const SaveOptions& options);

// The local path of a URL to save to; NotSupportedException for any other than a file: URL.
std::string save_path_of(const url::Url& url);

} // namespace pexalo::standin::saving
