#include "standin/net/addresses.h"

#include "standin/engines/net/net_engine.h"
#include "standin/net/content.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin/url/mime_type.h"
#include "standin/url/url.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace pexalo::standin::net {

namespace {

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
    std::optional<url::UrlRecord> record = url::parse(address);
    return record ? std::move(record->scheme) : std::string();
}

namespace {

class StandardAddresses final : public AddressReader {
public:
    std::string resolve(const std::string& base, const std::string& location) const override {
        std::optional<url::UrlRecord> from = url::parse(base);
        std::optional<url::UrlRecord> to = from ? url::parse(location, &*from) : std::nullopt;
        if (!to)
            return {};
        if (!to->fragment)
            to->fragment = from->fragment;
        return to->href();
    }
    bool same_origin(const std::string& a, const std::string& b) const override {
        std::optional<url::UrlRecord> x = url::parse(a);
        std::optional<url::UrlRecord> y = url::parse(b);
        if (!x || !y)
            return false;
        std::string origin = x->origin();
        return origin != "null" && origin == y->origin();
    }
};

} // namespace

const AddressReader& standard_addresses() {
    static const StandardAddresses addresses;
    return addresses;
}

std::string resolve_address(const std::string& base, const std::string& relative) {
    std::optional<url::UrlRecord> base_record;
    if (!base.empty()) {
        base_record = url::parse(base);
        if (!base_record)
            throw FormatError("The base address '" + base + "' is not a valid absolute address.");
    }
    std::optional<url::UrlRecord> resolved = url::parse(relative, base_record ? &*base_record : nullptr);
    if (!resolved)
        throw FormatError(base.empty() ? "'" + relative + "' is not an absolute address."
                                       : "'" + relative + "' cannot be resolved against '" + base + "'.");
    return resolved->href();
}

std::string without_credentials(const std::string& address) {
    std::optional<url::UrlRecord> record = url::parse(address);
    if (!record || !record->has_credentials())
        return address;
    record->username.clear();
    record->password.clear();
    return record->href();
}

std::string file_path_of(const std::string& address) {
    std::optional<url::UrlRecord> record = url::parse(address);
    if (!record || record->scheme != "file")
        throw FormatError("'" + address + "' is not a file address.");
    if (record->host && !record->host->empty() && *record->host != "localhost")
        throw NotSupported("File addresses on another host are not supported: '" + address + "'.");
    if (record->query)
        throw FormatError("A file address has no query: '" + address + "'.");
    std::string path = url::percent_decode(record->path.empty() ? "/" : record->path);
    if (path.find('\0') != std::string::npos)
        throw FormatError("A file address may not name a path with a NUL character.");
    return path;
}

DataAddress parse_data_address(const std::string& address) {
    std::optional<url::UrlRecord> record = url::parse(address);
    if (!record || record->scheme != "data")
        throw FormatError("'" + address + "' is not a data address.");
    if (address.size() > 2 * kMaxBodyBytes)
        throw FormatError("The data address is longer than " + std::to_string(2 * kMaxBodyBytes) +
                          " characters.");
    // The processor reads the address as it serialises, without its fragment.
    record->fragment.reset();
    const std::string serialised = record->href();
    std::string_view input(serialised);
    input.remove_prefix(5); // "data:"
    std::size_t comma = input.find(',');
    if (comma == std::string_view::npos)
        throw FormatError("The data address has no ',' before its data.");
    std::string mime = strip(input.substr(0, comma));
    std::string decoded = url::percent_decode(input.substr(comma + 1));
    std::vector<std::uint8_t> body(decoded.begin(), decoded.end());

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
    // Read as the MIME Sniffing standard parses a MIME type: parameters it drops (no value, a name that is
    // no token, a repeated name) are dropped here too; text that is no MIME type takes the default.
    std::optional<url::MimeRecord> type = url::parse_mime(mime);
    return DataAddress{type ? type->serialize() : "text/plain;charset=US-ASCII", std::move(body)};
}

} // namespace pexalo::standin::net
