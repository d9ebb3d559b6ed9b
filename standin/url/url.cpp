// The URL parser: the standard's preparation of the input (trimming, backslashes and slashes of special
// schemes, opaque paths), uriparser for the RFC 3986 structure and the resolution against a base, then the
// standard's canonical form of each component.
//
// uriparser takes RFC 3986 text only, while the standard accepts far more (spaces, non-ASCII, "%" without
// hexadecimal digits, a second "#"). Such characters are percent-encoded before uriparser sees them, with a
// map from every encoded position back to the original one, so that each component uriparser finds is read
// back as the original text and then encoded with the standard's own set for that component.
#include "standin/url/url.h"

#include <uriparser/Uri.h>

#include <arpa/inet.h>
#include <idn2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace pexalo::standin::url {
namespace {

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hex_value(char c) {
    return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string to_lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// ---- percent-encode sets ----------------------------------------------------------------------------------

enum class Set { C0, Fragment, Query, SpecialQuery, Path, Userinfo };

bool in_set(unsigned char c, Set set) {
    if (c < 0x20 || c > 0x7E)
        return true;
    auto any = [c](const char* chars) {
        return std::string_view(chars).find(static_cast<char>(c)) != std::string_view::npos;
    };
    switch (set) {
    case Set::C0:
        return false;
    case Set::Fragment:
        return any(" \"<>`");
    case Set::Query:
        return any(" \"#<>");
    case Set::SpecialQuery:
        return any(" \"#<>'");
    case Set::Path:
        return any(" \"#<>?^`{}");
    case Set::Userinfo:
        return any(" \"#<>?^`{}/:;=@[\\]|");
    }
    return false;
}

const char kHex[] = "0123456789ABCDEF";

void append_escape(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

std::string encode(std::string_view text, Set set) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (in_set(c, set))
            append_escape(out, c);
        else
            out += ch;
    }
    return out;
}

// ---- the text handed to uriparser -------------------------------------------------------------------------

// Text as uriparser reads it, with the original offset of every encoded position.
struct Buffer {
    std::string original;
    std::string encoded;
    std::vector<std::size_t>
        origin; // origin[i]: offset in `original` of encoded position i (size + 1 entries)

    bool holds(const char* p) const { return p >= encoded.data() && p <= encoded.data() + encoded.size(); }
    std::string_view original_of(const char* first, const char* after) const {
        std::size_t a = origin[static_cast<std::size_t>(first - encoded.data())];
        std::size_t b = origin[static_cast<std::size_t>(after - encoded.data())];
        return std::string_view(original).substr(a, b - a);
    }
};

bool rfc3986_char(char c) {
    return is_alpha(c) || is_digit(c) ||
           std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Encodes what RFC 3986 does not allow where it stands. `authority_begin` is the offset just after "//"
// when the text has an authority.
Buffer make_buffer(std::string text, std::optional<std::size_t> authority_begin) {
    Buffer b;
    b.original = std::move(text);
    const std::string& s = b.original;
    std::size_t auth_end = 0, last_at = std::string::npos;
    if (authority_begin) {
        auth_end = s.find_first_of("/?#", *authority_begin);
        if (auth_end == std::string::npos)
            auth_end = s.size();
        std::size_t at = s.rfind('@', auth_end == 0 ? 0 : auth_end - 1);
        if (at != std::string::npos && at >= *authority_begin)
            last_at = at;
    }
    bool in_fragment = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool in_authority = authority_begin && i >= *authority_begin && i < auth_end;
        bool keep = rfc3986_char(c);
        if (c == '%')
            keep = i + 2 < s.size() && is_hex(s[i + 1]) && is_hex(s[i + 2]);
        else if (c == '#')
            keep = !in_fragment && !in_authority;
        else if (c == '[' || c == ']')
            keep = in_authority;
        else if (c == '@')
            keep = !in_authority || i == last_at;
        if (c == '#' && !in_fragment && !in_authority)
            in_fragment = true;
        b.origin.push_back(i);
        if (keep) {
            b.encoded += c;
        } else {
            append_escape(b.encoded, static_cast<unsigned char>(c));
            b.origin.push_back(i);
            b.origin.push_back(i);
        }
    }
    b.origin.push_back(s.size());
    return b;
}

struct UriDeleter {
    void operator()(UriUriA* uri) const {
        uriFreeUriMembersA(uri);
        delete uri;
    }
};
using Uri = std::unique_ptr<UriUriA, UriDeleter>;

Uri parse_rfc(const Buffer& b) {
    Uri uri(new UriUriA{});
    const char* error = nullptr;
    if (uriParseSingleUriExA(uri.get(), b.encoded.data(), b.encoded.data() + b.encoded.size(), &error) !=
        URI_SUCCESS)
        return nullptr; // the deleter frees what the parser left
    return uri;
}

// The original text of a range of the resolved URI, which points into one of the buffers.
struct Texts {
    std::vector<const Buffer*> buffers;

    std::optional<std::string> of(const UriTextRangeA& r) const {
        if (r.first == nullptr)
            return std::nullopt;
        for (const Buffer* b : buffers)
            if (b->holds(r.first) && b->holds(r.afterLast))
                return std::string(b->original_of(r.first, r.afterLast));
        return std::string(r.first, r.afterLast); // a constant of uriparser's ("" or ".")
    }
};

// ---- hosts ------------------------------------------------------------------------------------------------

bool forbidden_host_char(unsigned char c) {
    return c == 0 ||
           std::string_view("\t\n\r #/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos;
}
bool forbidden_domain_char(unsigned char c) {
    return forbidden_host_char(c) || c < 0x20 || c == '%' || c == 0x7F;
}

// One part of an IPv4 address: decimal, "0x" hexadecimal or "0" octal.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    if (part.empty())
        return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : part) {
        int d = is_hex(c) ? hex_value(c) : 99;
        if (d >= radix)
            return std::nullopt;
        value = value * radix + d;
        if (value > 0xFFFFFFFFull)
            value = 0x100000000ull; // too large in any case; keep it from wrapping
    }
    return value;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// Does the host end in a number, so that it must be an IPv4 address?
bool ends_in_number(std::string_view host) {
    std::vector<std::string_view> parts = split(host, '.');
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_digit))
        return true;
    return ipv4_number(last).has_value() && starts_with(to_lower(last), "0x");
}

std::optional<std::string> parse_ipv4(std::string_view host) {
    std::vector<std::string_view> parts = split(host, '.');
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        std::optional<std::uint64_t> n = ipv4_number(part);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255)
            return std::nullopt;
    if (numbers.back() >= (1ull << (8 * (5 - numbers.size()))))
        return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

std::optional<std::string> parse_ipv6(const std::string& text) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1)
        return std::nullopt;
    std::array<unsigned, 8> pieces{};
    for (int i = 0; i < 8; ++i)
        pieces[i] = bytes[2 * i] << 8 | bytes[2 * i + 1];
    // The first longest run of two or more zero pieces is compressed.
    int best = -1, best_len = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && pieces[j] == 0)
            ++j;
        if (j - i > best_len) {
            best = i;
            best_len = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    std::string out = "[";
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        if (i == best) {
            out += i == 0 ? "::" : ":";
            i += best_len - 1;
            continue;
        }
        std::string piece;
        for (unsigned v = pieces[i]; v != 0 || piece.empty(); v >>= 4)
            piece.insert(piece.begin(), digits[v & 15]);
        out += piece;
        if (i < 7)
            out += ':';
    }
    return out + "]";
}

std::optional<std::string> domain_to_ascii(const std::string& domain) {
    bool ascii = std::all_of(domain.begin(), domain.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string lowered = to_lower(domain);
    if (ascii && lowered.find("xn--") == std::string::npos)
        return lowered;
    char* out = nullptr;
    if (idn2_to_ascii_8z(domain.c_str(), &out, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT) != IDN2_OK)
        return std::nullopt;
    std::string result = to_lower(out);
    idn2_free(out);
    return result;
}

// The host parser of the standard: `text` is the original host text, brackets excluded.
std::optional<std::string> parse_host(const std::string& text, bool ipv6, bool special) {
    if (ipv6)
        return parse_ipv6(text);
    if (!special) {
        for (unsigned char c : text)
            if (forbidden_host_char(c))
                return std::nullopt;
        return encode(text, Set::C0);
    }
    std::string decoded = percent_decode(text);
    if (valid_utf8(decoded) != decoded)
        return std::nullopt;
    std::optional<std::string> ascii = domain_to_ascii(decoded);
    if (!ascii || ascii->empty())
        return std::nullopt;
    for (unsigned char c : *ascii)
        if (forbidden_domain_char(c))
            return std::nullopt;
    if (ends_in_number(*ascii))
        return parse_ipv4(*ascii);
    return ascii;
}

// ---- the parser -------------------------------------------------------------------------------------------

// The scheme at the start of `s` ("http" for "http:..."), if it has one.
std::optional<std::string> leading_scheme(std::string_view s) {
    if (s.empty() || !is_alpha(s[0]))
        return std::nullopt;
    std::size_t i = 1;
    while (i < s.size() && (is_alpha(s[i]) || is_digit(s[i]) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
        ++i;
    if (i >= s.size() || s[i] != ':')
        return std::nullopt;
    return to_lower(s.substr(0, i));
}

std::string strip_leading_slashes(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '/')
        ++i;
    return std::string(s.substr(i));
}

// "mailto:a@b", "data:,x": a non-special scheme whose path does not start with "/".
UrlRecord opaque_url(const std::string& scheme, std::string_view rest) {
    UrlRecord url;
    url.scheme = scheme;
    url.opaque_path = true;
    std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        url.fragment = encode(rest.substr(hash + 1), Set::Fragment);
        rest = rest.substr(0, hash);
    }
    std::size_t query = rest.find('?');
    if (query != std::string_view::npos) {
        url.query = encode(rest.substr(query + 1), Set::Query);
        rest = rest.substr(0, query);
    }
    url.path = encode(rest, Set::C0);
    return url;
}

std::optional<std::size_t> authority_of(std::string_view s, bool has_scheme) {
    std::size_t start = 0;
    if (has_scheme)
        start = s.find(':') + 1;
    if (starts_with(s.substr(start), "//"))
        return start + 2;
    return std::nullopt;
}

// ---- what RFC 3986 resolution does not know -------------------------------------------------------------

// Where the path of `s` begins: after the authority when there is one, else after the scheme.
std::size_t path_begin(const std::string& s, bool has_scheme) {
    std::size_t start = has_scheme ? s.find(':') + 1 : 0;
    if (std::optional<std::size_t> authority = authority_of(s, has_scheme)) {
        std::size_t end = s.find_first_of("/?#", *authority);
        return end == std::string::npos ? s.size() : end;
    }
    return start;
}

// "%2e" is a dot too in a dot segment ("%2e", and ".%2e", "%2E." or "%2e%2e" for ".."), which RFC 3986
// does not say; such segments are written as dots so that resolution removes them.
void decode_dot_segments(std::string& s, bool has_scheme) {
    const std::size_t begin = path_begin(s, has_scheme);
    const std::size_t end = std::min(s.find_first_of("?#", begin), s.size());
    std::vector<std::string_view> segments = split(std::string_view(s).substr(begin, end - begin), '/');
    std::string path;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        std::string low = to_lower(segments[i]);
        if (i > 0)
            path += '/';
        if (low == "%2e")
            path += '.';
        else if (low == ".%2e" || low == "%2e." || low == "%2e%2e")
            path += "..";
        else
            path += segments[i];
    }
    s.replace(begin, end - begin, path);
}

bool is_drive_letter(std::string_view s) {
    return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// Text that starts with a drive letter standing alone ("C|", "C:/x", not "C:x").
bool starts_with_drive_letter(std::string_view s) {
    return s.size() >= 2 && is_drive_letter(s.substr(0, 2)) &&
           (s.size() == 2 || std::string_view("/?#").find(s[2]) != std::string_view::npos);
}

// A Windows drive letter at the start of a file: URL's path ("C:", also written "C|") is a root: ".." does
// not remove it, and a reference that starts with "/" stays on the base's drive. RFC 3986 has no such root,
// so the drive is taken out of the path before resolution and put back in front of the result.
struct Drive {
    std::string letter; // "C:"; empty when the URL is on none
    bool alone = false; // the path is the drive and nothing else ("file:///C:")
};

// Takes a drive letter out of the path at `at` ("/C|/x" becomes "/x"), if it starts with one.
std::optional<Drive> take_drive(std::string& s, std::size_t at) {
    if (at >= s.size() || s[at] != '/' || !starts_with_drive_letter(std::string_view(s).substr(at + 1)))
        return std::nullopt;
    Drive drive{std::string{s[at + 1], ':'}, false};
    std::size_t rest = at + 3;
    drive.alone = rest == s.size() || s[rest] == '?' || s[rest] == '#';
    // What is left must still be a path that starts with "/", and not read as an authority.
    s.replace(at, 3, drive.alone ? "/" : starts_with(std::string_view(s).substr(rest), "//") ? "/." : "");
    return drive;
}

// The drive of a file: URL, in the path of `s` (parsed against `base` when it has no scheme) or, for a
// reference that keeps to the base's drive, in the base's path; `drive_free_base` is then set to the base
// without it.
std::optional<Drive> file_drive(std::string& s, bool has_scheme, const UrlRecord* base,
                                std::optional<UrlRecord>& drive_free_base) {
    if (std::optional<std::size_t> authority = authority_of(s, has_scheme)) {
        // "file://C|/x": a drive where the host would be is the start of the path.
        std::size_t end = std::min(s.find_first_of("/?#", *authority), s.size());
        if (is_drive_letter(std::string_view(s).substr(*authority, end - *authority)))
            s.insert(*authority, "/");
        return take_drive(s, path_begin(s, has_scheme));
    }
    if (has_scheme || base == nullptr)
        return take_drive(s, path_begin(s, has_scheme));
    if (starts_with_drive_letter(s)) {
        s.insert(0, "/"); // "C|/x" leaves the base's path, not its host
        return take_drive(s, 0);
    }
    if (std::optional<Drive> own = take_drive(s, 0))
        return own;
    const std::string& path = base->path;
    if (path.size() < 3 || path[0] != '/' || !is_alpha(path[1]) || path[2] != ':' ||
        (path.size() > 3 && path[3] != '/'))
        return std::nullopt;
    drive_free_base = *base;
    drive_free_base->path = path.size() == 3 ? "/" : path.substr(3);
    // A reference without a path of its own keeps the base's, which may be the drive alone.
    const bool keeps_path = s.empty() || s[0] == '?' || s[0] == '#';
    return Drive{path.substr(1, 2), keeps_path && path.size() == 3};
}

// The record of a resolved uriparser URI.
std::optional<UrlRecord> record_of(const UriUriA& uri, const Texts& texts) {
    UrlRecord url;
    url.scheme = to_lower(texts.of(uri.scheme).value_or(""));
    bool special = is_special_scheme(url.scheme);
    if (uri.hostText.first != nullptr) {
        if (std::optional<std::string> info = texts.of(uri.userInfo)) {
            std::size_t colon = info->find(':');
            url.username = encode(info->substr(0, colon), Set::Userinfo);
            if (colon != std::string::npos)
                url.password = encode(info->substr(colon + 1), Set::Userinfo);
        }
        if (uri.hostData.ipFuture.first != nullptr)
            return std::nullopt;
        std::string host_text = texts.of(uri.hostText).value_or("");
        if (host_text.empty()) {
            if (special && url.scheme != "file")
                return std::nullopt;
            url.host = "";
        } else {
            url.host = parse_host(host_text, uri.hostData.ip6 != nullptr, special);
            if (!url.host)
                return std::nullopt;
            if (url.scheme == "file" && *url.host == "localhost")
                url.host = "";
        }
        std::string port_text = texts.of(uri.portText).value_or("");
        if (!port_text.empty()) {
            if (port_text.size() > 5 || std::strtoul(port_text.c_str(), nullptr, 10) > 65535)
                return std::nullopt;
            auto port = static_cast<std::uint16_t>(std::strtoul(port_text.c_str(), nullptr, 10));
            if (port != default_port(url.scheme))
                url.port = port;
        }
        if (url.scheme == "file" && (url.has_credentials() || url.port))
            return std::nullopt;
    } else if (special && url.scheme != "file") {
        return std::nullopt;
    } else if (url.scheme == "file") {
        url.host = "";
    }
    for (const UriPathSegmentA* seg = uri.pathHead; seg != nullptr; seg = seg->next)
        url.path += "/" + encode(texts.of(seg->text).value_or(""), Set::Path);
    // Resolution can leave a "." segment in front, as a guard that keeps a path starting with an empty
    // segment from reading as an authority. The record holds the path itself; href() writes that guard
    // back where there is no host.
    if (starts_with(url.path, "/./"))
        url.path.erase(0, 2);
    if (url.path.empty() && (special || uri.absolutePath))
        url.path = "/"; // "web+x:/" has the path "/", which uriparser gives as no segment at all
    if (std::optional<std::string> q = texts.of(uri.query))
        url.query = encode(*q, special ? Set::SpecialQuery : Set::Query);
    if (std::optional<std::string> f = texts.of(uri.fragment))
        url.fragment = encode(*f, Set::Fragment);
    return url;
}

std::string prepare(std::string_view input) {
    std::size_t begin = 0, end = input.size();
    while (begin < end && static_cast<unsigned char>(input[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 0x20)
        --end;
    std::string s;
    for (char c : input.substr(begin, end - begin))
        if (c != '\t' && c != '\n' && c != '\r')
            s += c;
    return s;
}

} // namespace

bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return std::nullopt;
}

bool UrlRecord::special() const {
    return is_special_scheme(scheme);
}

std::optional<UrlRecord> parse(std::string_view input, const UrlRecord* base) {
    std::string s = prepare(input);
    std::optional<std::string> scheme = leading_scheme(s);
    if (!scheme && !base)
        return std::nullopt;
    std::string effective = scheme ? *scheme : base->scheme;
    bool special = is_special_scheme(effective);
    if (special) {
        std::size_t stop = s.find_first_of("?#");
        std::replace(s.begin(), stop == std::string::npos ? s.end() : s.begin() + stop, '\\', '/');
    }
    if (scheme) {
        std::string rest = s.substr(scheme->size() + 1);
        if (!special && !starts_with(rest, "/"))
            return opaque_url(*scheme, rest);
        if (special && !starts_with(rest, "//")) {
            if (base && base->scheme == *scheme && (*scheme == "file" ? !starts_with(rest, "/") : true)) {
                // "http:page" against an http base is relative; "./" keeps "http:a:b" from reading as
                // the scheme "a".
                s = leading_scheme(rest) ? "./" + rest : rest;
                scheme.reset();
            } else if (*scheme == "file") {
                s = "file://" + std::string(starts_with(rest, "/") ? "" : "/") + rest;
            } else {
                s = *scheme + "://" + strip_leading_slashes(rest);
            }
        } else if (special && *scheme != "file") {
            s = *scheme + "://" + strip_leading_slashes(rest); // "http:////host" has the host "host"
        }
    }
    if (!scheme) {
        if (base->opaque_path) {
            if (!starts_with(s, "#"))
                return std::nullopt;
            UrlRecord url = *base;
            url.fragment = encode(std::string_view(s).substr(1), Set::Fragment);
            return url;
        }
        if (special && effective != "file" && starts_with(s, "//"))
            s = "//" + strip_leading_slashes(s);
    }

    decode_dot_segments(s, scheme.has_value());
    std::optional<UrlRecord> drive_free_base;
    std::optional<Drive> drive;
    if (effective == "file") {
        drive = file_drive(s, scheme.has_value(), base, drive_free_base);
        if (drive_free_base)
            base = &*drive_free_base;
    }

    // A relative path whose first segment holds a ":" ("http:a:b" against an http base leaves "a:b") must
    // not read as a scheme.
    if (!scheme && !s.empty() && s[0] != '/' && s[0] != '?' && s[0] != '#') {
        std::size_t colon = s.find(':');
        if (colon != std::string::npos && colon < s.find_first_of("/?#"))
            s.insert(0, "./");
    }

    Buffer relative = make_buffer(s, authority_of(s, scheme.has_value()));
    Uri rel = parse_rfc(relative);
    if (!rel)
        return std::nullopt;
    Texts texts{{&relative}};
    std::optional<Buffer> base_buffer;
    Uri base_uri;
    const UriUriA* resolve_base = rel.get();
    if (!scheme) {
        std::string href = base->href();
        base_buffer = make_buffer(href, authority_of(href, true));
        base_uri = parse_rfc(*base_buffer);
        if (!base_uri)
            return std::nullopt;
        texts.buffers.push_back(&*base_buffer);
        resolve_base = base_uri.get();
    }
    // Resolving an absolute URI against itself removes its dot segments, as the standard does.
    Uri resolved(new UriUriA{});
    if (uriAddBaseUriExA(resolved.get(), rel.get(), resolve_base, URI_RESOLVE_STRICTLY) != URI_SUCCESS)
        return std::nullopt;
    std::optional<UrlRecord> url = record_of(*resolved, texts);
    if (url && drive)
        url->path = "/" + drive->letter + (drive->alone ? std::string() : url->path);
    else if (url && url->scheme == "file" && url->path.size() >= 3 &&
             starts_with_drive_letter(std::string_view(url->path).substr(1)))
        url->path[2] = ':'; // ".." made a drive letter the first segment ("../C|/x" against "/a/b")
    return url;
}

std::string UrlRecord::href() const {
    std::string out = scheme + ":";
    if (host) {
        out += "//";
        if (has_credentials()) {
            out += username;
            if (!password.empty())
                out += ":" + password;
            out += "@";
        }
        out += *host;
        if (port)
            out += ":" + std::to_string(*port);
    } else if (!opaque_path && starts_with(path, "//")) {
        out += "/.";
    }
    out += path;
    if (query)
        out += "?" + *query;
    if (fragment)
        out += "#" + *fragment;
    return out;
}

std::string UrlRecord::origin() const {
    if (scheme == "blob") {
        std::optional<UrlRecord> inner = parse(path);
        if (inner && (inner->scheme == "http" || inner->scheme == "https"))
            return inner->origin();
        return "null";
    }
    if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp")
        return scheme + "://" + host.value_or("") + (port ? ":" + std::to_string(*port) : "");
    return "null";
}

// ---- getters ----------------------------------------------------------------------------------------------

std::string protocol(const UrlRecord& url) {
    return url.scheme + ":";
}
std::string host(const UrlRecord& url) {
    if (!url.host)
        return "";
    return *url.host + (url.port ? ":" + std::to_string(*url.port) : "");
}
std::string hostname(const UrlRecord& url) {
    return url.host.value_or("");
}
std::string port(const UrlRecord& url) {
    return url.port ? std::to_string(*url.port) : "";
}
std::string pathname(const UrlRecord& url) {
    return url.path;
}
std::string search(const UrlRecord& url) {
    return url.query && !url.query->empty() ? "?" + *url.query : "";
}
std::string hash(const UrlRecord& url) {
    return url.fragment && !url.fragment->empty() ? "#" + *url.fragment : "";
}

// ---- setters ----------------------------------------------------------------------------------------------

namespace {

bool cannot_have_credentials_or_port(const UrlRecord& url) {
    return !url.host || url.host->empty() || url.scheme == "file";
}

// The host part of a setter's value: up to "/", "?", "#" (and "\" for special schemes), and the position of
// a port's ":" outside brackets.
std::pair<std::string, std::optional<std::string>> split_host_value(const UrlRecord& url,
                                                                    std::string_view value) {
    std::string v = prepare(value);
    std::size_t stop = v.find_first_of(url.special() ? "/?#\\" : "/?#");
    if (stop != std::string::npos)
        v.resize(stop);
    bool in_brackets = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '[')
            in_brackets = true;
        else if (v[i] == ']')
            in_brackets = false;
        else if (v[i] == ':' && !in_brackets)
            return {v.substr(0, i), v.substr(i + 1)};
    }
    return {v, std::nullopt};
}

bool assign_host(UrlRecord& url, const std::string& host_text) {
    if (host_text.empty()) {
        if (url.special() && url.scheme != "file")
            return false;
        url.host = "";
        return true;
    }
    std::optional<UrlRecord> probe = parse(url.scheme + "://" + host_text + "/");
    if (!probe || !probe->host)
        return false;
    url.host = probe->host;
    return true;
}

} // namespace

void set_protocol(UrlRecord& url, std::string_view value) {
    std::string v(value.substr(0, value.find(':')));
    std::optional<std::string> scheme = leading_scheme(v + ":");
    if (!scheme || url.opaque_path)
        return;
    if (is_special_scheme(*scheme) != url.special())
        return;
    if (*scheme == "file" && (url.has_credentials() || url.port))
        return;
    if (url.scheme == "file" && url.host && url.host->empty())
        return;
    url.scheme = *scheme;
    if (url.port && url.port == default_port(url.scheme))
        url.port.reset();
}

void set_username(UrlRecord& url, std::string_view value) {
    if (!cannot_have_credentials_or_port(url))
        url.username = encode(value, Set::Userinfo);
}

void set_password(UrlRecord& url, std::string_view value) {
    if (!cannot_have_credentials_or_port(url))
        url.password = encode(value, Set::Userinfo);
}

void set_hostname(UrlRecord& url, std::string_view value) {
    if (url.opaque_path)
        return;
    auto [host_text, port_text] = split_host_value(url, value);
    if (port_text)
        return; // a hostname has no port
    assign_host(url, host_text);
}

void set_host(UrlRecord& url, std::string_view value) {
    if (url.opaque_path)
        return;
    auto [host_text, port_text] = split_host_value(url, value);
    if (!assign_host(url, host_text))
        return;
    if (port_text && !port_text->empty())
        set_port(url, *port_text);
}

void set_port(UrlRecord& url, std::string_view value) {
    if (cannot_have_credentials_or_port(url))
        return;
    std::string v = prepare(value);
    if (v.empty()) {
        url.port.reset();
        return;
    }
    std::size_t digits = 0;
    while (digits < v.size() && is_digit(v[digits]))
        ++digits;
    if (digits == 0 || digits > 5)
        return;
    unsigned long port = std::strtoul(v.substr(0, digits).c_str(), nullptr, 10);
    if (port > 65535)
        return;
    url.port = static_cast<std::uint16_t>(port);
    if (url.port == default_port(url.scheme))
        url.port.reset();
}

void set_pathname(UrlRecord& url, std::string_view value) {
    if (url.opaque_path)
        return;
    std::string v = prepare(value);
    if (url.special())
        std::replace(v.begin(), v.end(), '\\', '/');
    std::string path = encode(v, Set::Path);
    if (!starts_with(path, "/") && (url.special() || url.host || !path.empty()))
        path.insert(path.begin(), '/');
    // A probe URL of the same scheme normalises the dot segments.
    std::optional<UrlRecord> probe = parse(url.scheme + "://h" + path);
    if (probe)
        url.path = probe->path;
}

void set_search(UrlRecord& url, std::string_view value) {
    std::string v = prepare(value);
    if (v.empty()) {
        url.query.reset();
        return;
    }
    url.query = encode(std::string_view(v).substr(v[0] == '?' ? 1 : 0),
                       url.special() ? Set::SpecialQuery : Set::Query);
}

void set_hash(UrlRecord& url, std::string_view value) {
    std::string v = prepare(value);
    if (v.empty()) {
        url.fragment.reset();
        return;
    }
    url.fragment = encode(std::string_view(v).substr(v[0] == '#' ? 1 : 0), Set::Fragment);
}

// ---- forms ------------------------------------------------------------------------------------------------

FormList parse_form(std::string_view query) {
    FormList list;
    if (query.empty())
        return list;
    UriQueryListA* items = nullptr;
    int count = 0;
    if (uriDissectQueryMallocExA(&items, &count, query.data(), query.data() + query.size(), URI_TRUE,
                                 URI_BR_DONT_TOUCH) != URI_SUCCESS)
        return list;
    for (const UriQueryListA* item = items; item != nullptr; item = item->next) {
        std::string name = item->key != nullptr ? item->key : "";
        std::string value = item->value != nullptr ? item->value : "";
        if (name.empty() && item->value == nullptr)
            continue; // an empty sequence between two "&"
        list.emplace_back(valid_utf8(name), valid_utf8(value));
    }
    uriFreeQueryListA(items);
    return list;
}

std::string serialize_form(const FormList& list) {
    auto encode_part = [](std::string& out, std::string_view text) {
        for (char ch : text) {
            auto c = static_cast<unsigned char>(ch);
            if (is_alpha(ch) || is_digit(ch) || ch == '*' || ch == '-' || ch == '.' || ch == '_')
                out += ch;
            else if (ch == ' ')
                out += '+';
            else
                append_escape(out, c);
        }
    };
    std::string out;
    for (const auto& [name, value] : list) {
        if (!out.empty())
            out += '&';
        encode_part(out, name);
        out += '=';
        encode_part(out, value);
    }
    return out;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2])) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const char replacement[] = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < bytes.size();) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n != 0 && i + n <= bytes.size();
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; ok && k < n; ++k) {
            auto cc = static_cast<unsigned char>(bytes[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are invalid too.
        if (ok && ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF))
            ok = false;
        if (ok) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out += replacement;
            ++i;
        }
    }
    return out;
}

} // namespace pexalo::standin::url
