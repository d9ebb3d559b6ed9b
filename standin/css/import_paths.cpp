/*
 * Maps file: addresses to local paths and resolves references against them, working on the text
 * alone without touching the disk. A reference is decoded, joined to the base's directory and
 * written back as an address. It passes through unchanged when it has a scheme or the base gives
 * no local path.
 */
#include "standin/css/import_paths.h"

#include "standin/url/url.h"

#include <cctype>

namespace pexalo::standin::css {

namespace {

std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it stays as written: "%41" becomes "A", "%4" stays
        // "%4".
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool has_scheme(const std::string& s) {
    std::size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2) // "c:" is not a scheme worth knowing here
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '+' && s[i] != '-' && s[i] != '.')
            return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> file_path(const std::string& url) {
    if (url.rfind("file:", 0) != 0)
        return std::nullopt;
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        std::size_t slash = rest.find('/', 2);
        std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    // The query and fragment are cut before decoding, so an escaped "#" stays in the name:
    // "/a%23b?x" gives "/a#b".
    std::string path = percent_decode(rest.substr(0, rest.find_first_of("?#")));
    if (path.find('\0') != std::string::npos) // no file's name: the system would read it cut at the NUL
        return std::nullopt;
    // Normalized so that "/a/../b.css" equals "/b.css" when resolve_sheet compares paths to find a
    // cycle.
    return std::filesystem::path(path).lexically_normal();
}

std::string sheet_address(const std::string& base, const std::string& href) {
    std::optional<std::filesystem::path> base_path = file_path(base);
    if (has_scheme(href) || !base_path)
        return href;
    std::string relative = percent_decode(href.substr(0, href.find_first_of("?#")));
    std::filesystem::path p =
        relative.rfind('/', 0) == 0 ? std::filesystem::path(relative) : base_path->parent_path() / relative;
    // Escaped, so that a "?", "#" or "%" of the file's name is read as part of it again.
    return url::file_url(p.lexically_normal().string());
}

} // namespace pexalo::standin::css
