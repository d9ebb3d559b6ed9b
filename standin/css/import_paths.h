// The addresses of imported sheets as local files: the path of a file: address, and the address that a
// reference names from a sheet or document at a file: address.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pexalo::standin::css {

// The local path of a file: address; nothing for any other address, or for one whose path holds a NUL.
std::optional<std::filesystem::path> file_path(const std::string& url);
// A reference without a scheme, against a file: base, as the file: URL of the path it names; any other
// reference as written.
std::string sheet_address(const std::string& base, const std::string& href);

} // namespace pexalo::standin::css
