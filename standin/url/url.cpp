// URLs as the URL standard defines them: the percent-encode sets, the serialisation and the components,
// the setters (each runs the parser from the state the standard gives it) and the
// application/x-www-form-urlencoded list of a query.
#include "standin/url/url_parts.h"

#include <algorithm>

namespace pexalo::standin::url {

// ---- percent-encode sets ----------------------------------------------------------------------------------

bool in_set(unsigned char c, Set set) {
    // Control characters, DEL and bytes from 0x80 up belong to every set, so text beyond ASCII is
    // escaped byte by byte: the two UTF-8 bytes C3 A9 become "%C3%A9".
    if (c < 0x20 || c > 0x7E)
        return true;
    auto any = [c](std::string_view chars) {
        return chars.find(static_cast<char>(c)) != std::string_view::npos;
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
    case Set::Form:
        // Only letters, digits and "*-._" stay out of this set. It is also the one set that holds
        // "%": the others leave it alone, so "a%20b" passes through them unchanged.
        return any(" \"#<>?^`{}/:;=@[\\]|$%&+,!'()~");
    }
    return false;
}

// The byte has to be unsigned, or the shift could give a negative index. For 0x2F the digits are 2
// and 15, which makes "%2F".
void append_escape(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

void append_encoded(std::string& out, std::string_view text, Set set) {
    for (char ch : text) {
        if (in_set(static_cast<unsigned char>(ch), set))
            append_escape(out, static_cast<unsigned char>(ch));
        else
            out += ch;
    }
}

std::string encode(std::string_view text, Set set) {
    std::string out;
    out.reserve(text.size());
    append_encoded(out, text, set);
    return out;
}

// ---- parsing and serialisation ----------------------------------------------------------------------------

bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// The scheme "file" is special but has no default port, so it gives none, just as an unknown
// scheme does.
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

// Without a start state basic_parse reads a whole URL; the setters below pass a state to replace
// one component. The record is local, so whatever a failed parse left in it is dropped.
std::optional<UrlRecord> parse(std::string_view input, const UrlRecord* base) {
    UrlRecord url;
    if (!basic_parse(input, base, url, std::nullopt))
        return std::nullopt;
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
    } else if (!opaque_path && path.rfind("//", 0) == 0) {
        // Without a host, a path that starts with two slashes would read back as a host. The "/."
        // keeps them apart: scheme "web" with path "//a" gives "web:/.//a".
        out += "/.";
    }
    out += path;
    // Presence counts here, not content: an empty query still writes its "?", while search()
    // returns an empty string for it. The fragment and hash() differ in the same way.
    if (query)
        out += "?" + *query;
    if (fragment)
        out += "#" + *fragment;
    return out;
}

std::string UrlRecord::origin() const {
    // The path of a blob URL is itself parsed as a URL. Only an inner http or https URL lends its
    // origin, so the recursion ends after one step.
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

namespace {} // namespace

// Guards the username, password and port setters, which leave the record as it is when this holds.
bool cannot_have_credentials_or_port(const UrlRecord& url) {
    return !url.host || url.host->empty() || url.scheme == "file";
}

void set_protocol(UrlRecord& url, std::string_view value) {
    try_set_protocol(url, value);
}

// The added colon ends the scheme for the parser, so "https" can be given without one. The result
// tells whether the parser took the value; set_protocol drops it.
bool try_set_protocol(UrlRecord& url, std::string_view value) {
    return basic_parse(std::string(value) + ":", nullptr, url, State::SchemeStart);
}

// Escaping ":" and "@" keeps them from being read as separators in href: "a:b" is stored as
// "a%3Ab".
void set_username(UrlRecord& url, std::string_view value) {
    if (!cannot_have_credentials_or_port(url))
        url.username = encode(value, Set::Userinfo);
}

void set_password(UrlRecord& url, std::string_view value) {
    if (!cannot_have_credentials_or_port(url))
        url.password = encode(value, Set::Userinfo);
}

void set_host(UrlRecord& url, std::string_view value) {
    if (!url.opaque_path)
        basic_parse(value, nullptr, url, State::Host);
}

void set_hostname(UrlRecord& url, std::string_view value) {
    if (!url.opaque_path)
        basic_parse(value, nullptr, url, State::Hostname);
}

void set_port(UrlRecord& url, std::string_view value) {
    if (cannot_have_credentials_or_port(url))
        return;
    if (value.empty())
        url.port.reset();
    else
        basic_parse(value, nullptr, url, State::Port);
}

void set_pathname(UrlRecord& url, std::string_view value) {
    if (url.opaque_path)
        return;
    // Parsing from PathStart adds segments to the path, so the old ones have to go first.
    url.path.clear();
    basic_parse(value, nullptr, url, State::PathStart);
}

void set_search(UrlRecord& url, std::string_view value) {
    // An empty value removes the query altogether, whereas "?" alone leaves an empty one, which
    // href still writes.
    if (value.empty()) {
        url.query.reset();
        return;
    }
    url.query = "";
    basic_parse(value.substr(value[0] == '?' ? 1 : 0), nullptr, url, State::Query);
}

void set_hash(UrlRecord& url, std::string_view value) {
    if (value.empty()) {
        url.fragment.reset();
        return;
    }
    // The fragment has to exist before the parser adds to it; one leading "#" is dropped, so "#a"
    // and "a" set the same fragment.
    url.fragment = "";
    basic_parse(value.substr(value[0] == '#' ? 1 : 0), nullptr, url, State::Fragment);
}

// ---- forms ------------------------------------------------------------------------------------------------

FormList parse_form(std::string_view query) {
    // Plus signs become spaces before the escapes are decoded, so that an escaped plus survives:
    // "a+b%2Bc" gives "a b+c".
    auto decode = [](std::string_view text) {
        std::string plus_free(text);
        std::replace(plus_free.begin(), plus_free.end(), '+', ' ');
        return valid_utf8(percent_decode(plus_free));
    };
    FormList list;
    // The last sequence sets start to size + 1, which ends the loop. After a trailing "&" start
    // equals size, which gives one more, empty sequence that is skipped.
    for (std::size_t start = 0; start <= query.size();) {
        std::size_t end = std::min(query.find('&', start), query.size());
        std::string_view sequence = query.substr(start, end - start);
        start = end + 1;
        if (sequence.empty())
            continue;
        // Only the first "=" splits: "a=b=c" gives the name "a" and the value "b=c", and a bare
        // "a" gets an empty value.
        std::size_t equals = sequence.find('=');
        list.emplace_back(decode(sequence.substr(0, equals)), equals == std::string_view::npos
                                                                  ? std::string()
                                                                  : decode(sequence.substr(equals + 1)));
    }
    return list;
}

std::string serialize_form(const FormList& list) {
    auto encode_part = [](std::string& out, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The space is handled first because the Form set holds it too and would make it
            // "%20".
            if (text[i] == ' ')
                out += '+';
            else
                append_encoded(out, text.substr(i, 1), Set::Form);
        }
    };
    std::string out;
    for (const auto& [name, value] : list) {
        // Every pair writes at least its "=", so the text is empty only before the first pair,
        // even when names and values are empty.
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
        // An escape needs two hex digits within the text; "%4" or "%zz" is copied as it stands.
        // "%41" gives 4 * 16 + 1 = 65, "A". Decoded bytes aren't read again, so "%2541" gives
        // "%41".
        if (text[i] == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2])) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace pexalo::standin::url
