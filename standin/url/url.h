// URLs as the URL standard defines them: parsing against an optional base, the serialisation and its
// components, the setters with their rules, and the application/x-www-form-urlencoded list of a query.
// The parser is the standard's own state machine (url_parser.cpp); international domain names go through
// ICU's UTS #46.
#pragma once

#include "standin/runtime/object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexalo::standin::url {

// A parsed URL. Every component is stored as it serialises (percent-encoded, hosts canonical).
struct UrlRecord {
    std::string scheme; // lower case, without ':'
    std::string username;
    std::string password;
    std::optional<std::string> host; // empty for "file:///x"; absent for "mailto:x"
    std::optional<std::uint16_t> port;
    bool opaque_path = false; // "mailto:a@b", "data:,x": the path is one opaque text
    std::string path;         // "/a/b": "/" before each segment (or the opaque text)
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool special() const;
    bool has_credentials() const { return !username.empty() || !password.empty(); }
    std::string href() const;
    std::string origin() const;
};

bool is_special_scheme(std::string_view scheme);
// 80 for http, 443 for https ...; none for other schemes.
std::optional<std::uint16_t> default_port(std::string_view scheme);

// Parses `input` (UTF-8), resolved against `base` when given; none when the URL standard calls it a failure.
std::optional<UrlRecord> parse(std::string_view input, const UrlRecord* base = nullptr);

// The setters of the URL interface. Each applies the standard's rules; a value that the standard ignores
// leaves the record as it was.
void set_protocol(UrlRecord& url, std::string_view value);
bool try_set_protocol(UrlRecord& url, std::string_view value); // false when the scheme doesn't parse
void set_username(UrlRecord& url, std::string_view value);
void set_password(UrlRecord& url, std::string_view value);
void set_host(UrlRecord& url, std::string_view value);
void set_hostname(UrlRecord& url, std::string_view value);
void set_port(UrlRecord& url, std::string_view value);
void set_pathname(UrlRecord& url, std::string_view value);
void set_search(UrlRecord& url, std::string_view value);
void set_hash(UrlRecord& url, std::string_view value);

// Whether the URL can't have credentials or a port: it has no host, an empty one, or is a file: URL.
bool cannot_have_credentials_or_port(const UrlRecord& url);

// The getters that are not plain fields.
std::string protocol(const UrlRecord& url);
std::string host(const UrlRecord& url);
std::string hostname(const UrlRecord& url);
std::string port(const UrlRecord& url);
std::string pathname(const UrlRecord& url);
std::string search(const UrlRecord& url);
std::string hash(const UrlRecord& url);

// application/x-www-form-urlencoded: the name-value list of a query, and back.
using FormList = std::vector<std::pair<std::string, std::string>>;
FormList parse_form(std::string_view query);
std::string serialize_form(const FormList& list);

// Percent-decodes `text` into bytes (invalid escapes stay as they are).
std::string percent_decode(std::string_view text);
// The text as valid UTF-8: every invalid sequence becomes U+FFFD.
using standin::valid_utf8;

// Local files. The file: URL of a path, made absolute and normal, every byte that a path segment can't
// hold as it is percent-encoded.
std::string file_url(const std::string& path);
// The local path of a file: URL without a host, percent-decoded; empty for any other URL, and for a path
// that no file can have (one holding NUL).
std::string local_path_of(const UrlRecord& url);
// The local path that an address names: a path as it stands, or a file: URL's. Empty for an address of
// any other scheme.
std::string local_path(const std::string& address);

} // namespace pexalo::standin::url
