/*
 * Turns file paths into file URLs and addresses back into paths. An address without a scheme is
 * handed back as it is, while one with a scheme is parsed and gives a path only if it is a file
 * URL without a host. An empty string stands for no path.
 */
#include "standin/url/url.h"

#include <cstring>
#include <filesystem>

namespace pexalo::standin::url {

std::string file_url(const std::string& path) {
    std::error_code error;
    std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error)
        absolute = path;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolute) {
        if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string local_path_of(const UrlRecord& url) {
    if (url.scheme != "file" || (url.host && !url.host->empty()))
        return "";
    std::string path = percent_decode(url.path);
    // The escape %00 decodes to a zero byte, at which C file calls would cut the path short.
    return path.find('\0') == std::string::npos ? path : "";
}

std::string local_path(const std::string& address) {
    // A scheme of two letters or more makes an address of another kind than a path.
    const std::size_t colon = address.find(':');
    // A colon at index 1, as in "C:/a.svg", follows a drive letter, so the address is a path.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return address;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return address;
    }
    std::optional<UrlRecord> url = parse(address);
    return url ? local_path_of(*url) : "";
}

} // namespace pexalo::standin::url
