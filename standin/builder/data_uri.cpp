#include "standin/builder/data_uri.h"

#include "standin/engines/datauri/datauri_engine.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"

#include <cstring>
#include <filesystem>

namespace pexalo::standin::builder {

namespace {

engines::DataUriEngine& engine() {
    return standin::engine<engines::DataUriEngine>("datauri");
}

// A token of a media type (RFC 2045): printable ASCII but blanks and the separators. '#' is refused too:
// in the URI it would start the fragment, and the data after it would be lost.
bool is_token(const std::string& text) {
    if (text.empty())
        return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7F || std::strchr("()<>@,;:\\\"/[]?=#", c) != nullptr)
            return false;
    return true;
}

void check_media_type(const std::string& media_type) {
    std::string type = media_type.substr(0, media_type.find(';'));
    std::size_t slash = type.find('/');
    bool valid =
        slash != std::string::npos && is_token(type.substr(0, slash)) && is_token(type.substr(slash + 1));
    // Parameters as name=value, each a token: nothing in them may end the media type or start the data.
    for (std::size_t at = media_type.find(';'); valid && at != std::string::npos;) {
        std::size_t next = media_type.find(';', at + 1);
        std::string parameter = media_type.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        std::size_t equals = parameter.find('=');
        valid = equals != std::string::npos && is_token(parameter.substr(0, equals)) &&
                is_token(parameter.substr(equals + 1)) && parameter.substr(0, equals) != "base64";
        at = next;
    }
    if (!valid)
        throw ArgumentError("'" + media_type + "' is not a valid media type");
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::string bytes = read_local_file(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

std::string data_uri(const std::vector<std::uint8_t>& data, const std::string& media_type) {
    check_media_type(media_type);
    return "data:" + media_type + ";base64," + engine().base64(data);
}

std::string data_uri_of_file(const std::string& path) {
    std::vector<std::uint8_t> data = read_file(path);
    std::string type = engine().media_type(std::filesystem::path(path).filename().string(), data);
    if (type.empty() || type == "application/octet-stream")
        throw ArgumentError("The media type of '" + path +
                            "' can't be told from its content; give it explicitly.");
    return data_uri(data, type);
}

std::string data_uri_of_file(const std::string& path, const std::string& media_type) {
    check_media_type(media_type);
    return data_uri(read_file(path), media_type);
}

} // namespace pexalo::standin::builder
