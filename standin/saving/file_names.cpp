#include "standin/saving/file_names.h"

#include "standin/runtime/errors.h"

namespace pexalo::standin::saving {
namespace {

constexpr std::size_t kMaxNameBytes = 200;

bool bad_name_char(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\';
}

bool unsafe_name_char(unsigned char c) {
    return bad_name_char(c) || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
           c == '|';
}

// Cutting inside a UTF-8 sequence would leave a name that is no text; back off to where a character starts.
void cut_to_length(std::string& name) {
    if (name.size() <= kMaxNameBytes)
        return;
    std::size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
}

} // namespace

std::string checked_file_name(std::string_view name, const char* parameter) {
    bool bad = name.empty() || name == "." || name == "..";
    for (unsigned char c : name)
        bad = bad || bad_name_char(c);
    if (bad)
        throw ArgumentError("'" + std::string(name) + "' is no file name. (Parameter '" + parameter + "')");
    return std::string(name);
}

std::string safe_file_name(std::string_view text, std::string_view fallback) {
    std::string name;
    for (unsigned char c : text)
        name += unsafe_name_char(c) ? '_' : static_cast<char>(c);
    cut_to_length(name);
    if (name.empty() || name == "." || name == "..")
        return std::string(fallback);
    return name;
}

} // namespace pexalo::standin::saving
