// data: URIs that embed a file or some bytes with their media type, for image references.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pexalo::standin::builder {

// "data:<type>;base64,<data>". The media type must be a type and a subtype ("image/png"), optionally with
// parameters; anything else is refused with ArgumentException.
std::string data_uri(const std::vector<std::uint8_t>& data, const std::string& media_type);
// The file's bytes, with its media type told from its content. FileNotFoundException or IOException when it
// can't be read, ArgumentException when its type can't be told.
std::string data_uri_of_file(const std::string& path);
std::string data_uri_of_file(const std::string& path, const std::string& media_type);

} // namespace pexalo::standin::builder
