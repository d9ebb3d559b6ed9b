#include "standin/net/addresses.h"

#include "standin/engines/net/net_engine.h"
#include "standin/net/content.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace pexalo::standin::net {

namespace {

// A parsed address whose members are freed on every path.
class ParsedUri {
public:
    explicit ParsedUri(const std::string& text) : m_text(text) {
        const char* error = nullptr;
        if (uriParseSingleUriA(&m_uri, m_text.c_str(), &error) != URI_SUCCESS)
            throw FormatError("'" + text + "' is not a valid address.");
        m_parsed = true;
    }
    ParsedUri() = default;
    ~ParsedUri() {
        if (m_parsed)
            uriFreeUriMembersA(&m_uri);
    }
    ParsedUri(const ParsedUri&) = delete;
    ParsedUri& operator=(const ParsedUri&) = delete;

    UriUriA* get() { return &m_uri; }
    void mark_parsed() { m_parsed = true; }
    bool absolute() const { return m_uri.scheme.first != nullptr; }
    std::string text() const {
        int chars = 0;
        if (uriToStringCharsRequiredA(&m_uri, &chars) != URI_SUCCESS)
            throw FormatError("The address could not be written.");
        std::string out(std::size_t(chars) + 1, '\0');
        if (uriToStringA(out.data(), &m_uri, chars + 1, nullptr) != URI_SUCCESS)
            throw FormatError("The address could not be written.");
        out.resize(std::size_t(chars));
        return out;
    }
    static std::string range(const UriTextRangeA& r) {
        return r.first != nullptr ? std::string(r.first, r.afterLast) : std::string();
    }

private:
    std::string m_text;
    UriUriA m_uri{};
    bool m_parsed = false;
};

bool ascii_whitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string strip(std::string_view text) {
    while (!text.empty() && ascii_whitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ascii_whitespace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

NetEngine& net_engine() {
    return engine<NetEngine>("net");
}

// The forgiving-base64 decode of the infra standard.
std::vector<std::uint8_t> forgiving_base64(const std::vector<std::uint8_t>& data) {
    std::string text;
    for (std::uint8_t b : data)
        if (!ascii_whitespace(char(b)))
            text += char(b);
    if (text.size() % 4 == 0 && !text.empty() && text.back() == '=') {
        text.pop_back();
        if (text.back() == '=')
            text.pop_back();
    }
    if (text.size() % 4 == 1)
        throw FormatError("The data address holds base64 of an impossible length.");
    if (!std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/';
        }))
        throw FormatError("The data address holds characters outside the base64 alphabet.");
    while (text.size() % 4 != 0)
        text += '=';
    return net_engine().decode_base64(text);
}

} // namespace

std::string scheme_of(std::string_view address) {
    std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        std::isalpha(static_cast<unsigned char>(address[0])) == 0)
        return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.')
            return {};
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::string resolve_address(const std::string& base, const std::string& relative) {
    if (!scheme_of(relative).empty())
        return relative; // absolute already (data addresses need not parse as generic addresses)
    ParsedUri target(relative);
    if (target.absolute() || base.empty()) {
        if (!target.absolute())
            throw FormatError("The relative address '" + relative +
                              "' has no base address to resolve against.");
        return relative;
    }
    ParsedUri absolute_base(base);
    if (!absolute_base.absolute())
        throw FormatError("The base address '" + base + "' is not absolute.");
    ParsedUri resolved;
    if (uriAddBaseUriA(resolved.get(), target.get(), absolute_base.get()) != URI_SUCCESS)
        throw FormatError("'" + relative + "' cannot be resolved against '" + base + "'.");
    resolved.mark_parsed();
    uriNormalizeSyntaxA(resolved.get());
    return resolved.text();
}

std::string file_path_of(const std::string& address) {
    ParsedUri uri(address);
    if (scheme_of(address) != "file")
        throw FormatError("'" + address + "' is not a file address.");
    std::string host = ParsedUri::range(uri.get()->hostText);
    if (!host.empty() && host != "localhost")
        throw NotSupported("File addresses on another host are not supported: '" + address + "'.");
    if (uri.get()->query.first != nullptr)
        throw FormatError("A file address has no query: '" + address + "'.");
    // The path without the fragment, percent-decoded.
    std::string path;
    for (const UriPathSegmentA* segment = uri.get()->pathHead; segment != nullptr; segment = segment->next)
        path += "/" + ParsedUri::range(segment->text);
    std::vector<std::uint8_t> bytes = net_engine().percent_decode(path.empty() ? "/" : path);
    std::string decoded(bytes.begin(), bytes.end());
    if (decoded.find('\0') != std::string::npos)
        throw FormatError("A file address may not name a path with a NUL character.");
    return decoded;
}

DataAddress parse_data_address(const std::string& address) {
    if (scheme_of(address) != "data")
        throw FormatError("'" + address.substr(0, 64) + "' is not a data address.");
    if (address.size() > 2 * kMaxBodyBytes)
        throw FormatError("The data address is longer than " + std::to_string(2 * kMaxBodyBytes) +
                          " characters.");
    std::string_view input(address);
    input.remove_prefix(5);                   // "data:"
    input = input.substr(0, input.find('#')); // without the fragment
    std::size_t comma = input.find(',');
    if (comma == std::string_view::npos)
        throw FormatError("The data address has no ',' before its data.");
    std::string mime = strip(input.substr(0, comma));
    std::vector<std::uint8_t> body = net_engine().percent_decode(input.substr(comma + 1));

    // "...;base64", spaces allowed before the keyword.
    std::string lowered = mime;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lowered.size() >= 6 && lowered.compare(lowered.size() - 6, 6, "base64") == 0) {
        std::size_t at = lowered.size() - 6;
        while (at > 0 && lowered[at - 1] == ' ')
            --at;
        if (at > 0 && lowered[at - 1] == ';') {
            mime.resize(at - 1);
            body = forgiving_base64(body);
        }
    }
    if (!mime.empty() && mime.front() == ';')
        mime = "text/plain" + mime;
    // Anything that is not type/subtype falls back to the standard's default.
    std::size_t slash = mime.find('/');
    if (mime.empty() || slash == std::string::npos || slash == 0 || slash + 1 >= mime.size() ||
        mime.find_first_of("\r\n") != std::string::npos)
        mime = "text/plain;charset=US-ASCII";
    return DataAddress{mime, std::move(body)};
}

} // namespace pexalo::standin::net
