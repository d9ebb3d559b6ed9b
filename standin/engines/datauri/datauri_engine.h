// Data URIs of embedded files: the media type of some bytes, told from their content (and the file name
// where the content alone is not enough), and their base64 text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pexalo::standin::engines {

class DataUriEngine {
public:
    virtual ~DataUriEngine() = default;
    // The media type ("image/png"); empty when the content is of no type the system knows.
    virtual std::string media_type(const std::string& file_name, const std::vector<std::uint8_t>& data) = 0;
    virtual std::string base64(const std::vector<std::uint8_t>& data) = 0;
};

} // namespace pexalo::standin::engines
