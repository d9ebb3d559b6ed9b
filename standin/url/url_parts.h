// What the URL parser, the host parser and the setters share: the percent-encode sets of the URL standard,
// the parser's states (the setters start it in one of them) and the host parser.
#pragma once

#include "standin/url/url.h"

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::url {

inline bool is_alpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool is_digit(int c) {
    return c >= '0' && c <= '9';
}
inline bool is_hex(int c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline int hex_value(int c) {
    return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
inline char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The percent-encode sets, each a superset of the one before it (C0 control < fragment; C0 control < query <
// special-query; query < path < userinfo < component < form).
enum class Set { C0, Fragment, Query, SpecialQuery, Path, Userinfo, Form };

bool in_set(unsigned char c, Set set);
void append_escape(std::string& out, unsigned char c);
// Appends `text` (UTF-8) with every byte of `set` percent-encoded.
void append_encoded(std::string& out, std::string_view text, Set set);
std::string encode(std::string_view text, Set set);

// The states of the basic URL parser that a setter may start it in.
enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Hostname,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

// The basic URL parser. Without `state_override`, `url` starts empty and the input is trimmed first; with
// it, the parser edits `url` from that state on, as a setter does. False for a failure; an edit may then
// have changed part of `url` already, as the standard has it.
bool basic_parse(std::string_view input, const UrlRecord* base, UrlRecord& url,
                 std::optional<State> state_override);

// The host parser: `input` is the host's text (UTF-8, percent-encoded as given); `opaque` for hosts of
// non-special schemes. The serialised host ("example.com", "127.0.0.1", "[::1]"), or none for a failure.
std::optional<std::string> parse_host(std::string_view input, bool opaque);

} // namespace pexalo::standin::url
