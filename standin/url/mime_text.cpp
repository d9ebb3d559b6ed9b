// MIME type text: the parser and the serialisation of the MIME Sniffing standard, and the media types of
// file extensions.
#include "standin/url/mime_type.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

namespace pexalo::standin::url {
namespace {

bool http_whitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool token_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}
bool token(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), token_char);
}
// U+0009, U+0020 to U+007E and U+0080 to U+00FF: in UTF-8 a code point beyond U+00FF starts with a byte
// of 0xC4 or more.
bool quoted_string_char(char c) {
    auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7F && u < 0xC4);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && http_whitespace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && http_whitespace(s.front()))
        s.remove_prefix(1);
    return trim_end(s);
}

// The text from `pos` up to the first of `stops` (or the end); leaves `pos` there.
std::string_view collect_until(std::string_view s, std::size_t& pos, std::string_view stops) {
    std::size_t end = std::min(s.find_first_of(stops, pos), s.size());
    std::string_view out = s.substr(pos, end - pos);
    pos = end;
    return out;
}

// An HTTP quoted string's value, from `pos` at the opening quote; leaves `pos` after the closing quote.
std::string quoted(std::string_view s, std::size_t& pos) {
    std::string value;
    ++pos;
    while (true) {
        value += collect_until(s, pos, "\"\\");
        if (pos >= s.size())
            break;
        char quote_or_backslash = s[pos++];
        if (quote_or_backslash != '\\')
            break;
        if (pos >= s.size()) {
            value += '\\';
            break;
        }
        value += s[pos++];
    }
    return value;
}

} // namespace

std::optional<MimeRecord> parse_mime(std::string_view text) {
    std::string_view s = trim(text);
    std::size_t pos = 0;
    std::string_view type = collect_until(s, pos, "/");
    if (!token(type) || pos >= s.size())
        return std::nullopt;
    ++pos; // the "/"
    std::string_view subtype = trim_end(collect_until(s, pos, ";"));
    if (!token(subtype))
        return std::nullopt;
    MimeRecord mime{lower(type), lower(subtype), {}};
    // The names taken so far, so that telling a repeated one costs the same however many there are.
    std::unordered_set<std::string> names;
    while (pos < s.size()) {
        ++pos; // the ";"
        while (pos < s.size() && http_whitespace(s[pos]))
            ++pos;
        std::string name = lower(collect_until(s, pos, ";="));
        if (pos < s.size()) {
            if (s[pos] == ';')
                continue;
            ++pos; // the "="
        }
        if (pos >= s.size())
            break;
        std::string value;
        if (s[pos] == '"') {
            value = quoted(s, pos);
            collect_until(s, pos, ";");
        } else {
            // Only trailing whitespace goes: a value that starts with a space keeps it.
            value = trim_end(collect_until(s, pos, ";"));
            if (value.empty())
                continue;
        }
        if (token(name) && std::all_of(value.begin(), value.end(), quoted_string_char) &&
            names.insert(name).second)
            mime.parameters.emplace_back(std::move(name), std::move(value));
    }
    return mime;
}

std::string MimeRecord::serialize() const {
    std::string out = essence();
    for (const auto& [name, value] : parameters) {
        out += ";" + name + "=";
        if (token(value)) {
            out += value;
            continue;
        }
        out += '"';
        for (char c : value) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

namespace {

// The types of the web formats that documents refer to; everything else comes from the system's table.
const std::map<std::string, std::string>& known_types() {
    static const std::map<std::string, std::string> types{
        {"svg", "image/svg+xml"},
        {"svgz", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"jpe", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"avif", "image/avif"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"html", "text/html"},
        {"htm", "text/html"},
        {"xhtml", "application/xhtml+xml"},
        {"xml", "application/xml"},
        {"txt", "text/plain"},
        {"pdf", "application/pdf"},
        {"xps", "application/oxps"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"eot", "application/vnd.ms-fontobject"},
        {"zip", "application/zip"},
        {"mp4", "video/mp4"},
        {"webm", "video/webm"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"ogg", "audio/ogg"},
    };
    return types;
}

// /etc/mime.types, read once: "type ext ext ..." lines.
const std::map<std::string, std::string>& system_types() {
    static const std::map<std::string, std::string> types = [] {
        std::map<std::string, std::string> found;
        std::ifstream in("/etc/mime.types");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream words(line);
            std::string type, ext;
            words >> type;
            while (words >> ext)
                found.emplace(lower(ext), type);
        }
        return found;
    }();
    return types;
}

} // namespace

std::optional<std::string> media_type_of_extension(std::string_view file_name) {
    std::size_t cut = file_name.find_last_of("/\\");
    if (cut != std::string_view::npos)
        file_name.remove_prefix(cut + 1);
    std::size_t dot = file_name.rfind('.');
    std::string ext = lower(dot == std::string_view::npos ? file_name : file_name.substr(dot + 1));
    if (ext.empty())
        return std::nullopt;
    for (const auto* table : {&known_types(), &system_types()}) {
        auto it = table->find(ext);
        if (it != table->end())
            return it->second;
    }
    return std::nullopt;
}

} // namespace pexalo::standin::url
