// References between saved files: from a saved document to another file.
#pragma once

#include "standin/url/url.h"

#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::saving {

// The segments of a URL path, without its leading "/": "/a/b/" gives "a", "b", "".
std::vector<std::string> path_segments(std::string_view path);

// A reference to `target` from a document at `from`, both file: URLs: relative when they share a folder
// tree, else `target` whole.
std::string relative_reference(const url::UrlRecord& from, const url::UrlRecord& target);

} // namespace pexalo::standin::saving
