// The basic URL parser of the URL standard, state by state. It reads the input byte by byte: every code
// point that steers it is ASCII, and a code point beyond ASCII is only ever copied or percent-encoded, which
// for UTF-8 is the same done to each of its bytes.
#include "standin/url/url_parts.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace pexalo::standin::url {
namespace {

constexpr int kEof = -1;

bool is_windows_drive_letter(std::string_view s) {
    return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
bool is_normalized_drive_letter(std::string_view s) {
    return is_windows_drive_letter(s) && s[1] == ':';
}
bool starts_with_drive_letter(std::string_view s) {
    return s.size() >= 2 && is_windows_drive_letter(s.substr(0, 2)) &&
           (s.size() == 2 || std::string_view("/\\?#").find(s[2]) != std::string_view::npos);
}

bool equals_lower(std::string_view s, std::string_view lower_text) {
    return s.size() == lower_text.size() &&
           std::equal(s.begin(), s.end(), lower_text.begin(), [](char a, char b) { return lower(a) == b; });
}
bool is_single_dot(std::string_view s) {
    return s == "." || equals_lower(s, "%2e");
}
bool is_double_dot(std::string_view s) {
    return s == ".." || equals_lower(s, ".%2e") || equals_lower(s, "%2e.") || equals_lower(s, "%2e%2e");
}

// The input the parser reads: C0 controls and spaces trimmed from both ends of a new URL's text, tabs and
// newlines removed everywhere.
std::string prepare(std::string_view input, bool trim) {
    if (trim) {
        auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
        while (!input.empty() && blank(input.front()))
            input.remove_prefix(1);
        while (!input.empty() && blank(input.back()))
            input.remove_suffix(1);
    }
    std::string s;
    s.reserve(input.size());
    for (char c : input)
        if (c != '\t' && c != '\n' && c != '\r')
            s += c;
    return s;
}

std::vector<std::string> segments_of(const std::string& path) {
    std::vector<std::string> segments;
    for (std::size_t at = 0; at < path.size();) {
        std::size_t next = path.find('/', at + 1);
        segments.emplace_back(
            path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return segments;
}

class Parser {
public:
    Parser(std::string input, const UrlRecord* base, UrlRecord& url, std::optional<State> state_override)
        : m_s(std::move(input)), m_base(base), m_url(url), m_override(state_override),
          m_state(state_override.value_or(State::SchemeStart)) {
        if (!m_url.opaque_path)
            m_path = segments_of(m_url.path);
    }

    bool run() {
        bool ok = steps();
        if (!m_url.opaque_path) {
            m_url.path.clear();
            for (const std::string& segment : m_path)
                m_url.path += "/" + segment;
        }
        return ok;
    }

private:
    enum class Step { Next, Done, Fail };

    int at(std::ptrdiff_t i) const {
        return i >= 0 && static_cast<std::size_t>(i) < m_s.size() ? static_cast<unsigned char>(m_s[i]) : kEof;
    }
    std::string_view from_pointer() const {
        return std::string_view(m_s).substr(std::min(m_s.size(), static_cast<std::size_t>(m_p)));
    }
    bool special() const { return is_special_scheme(m_url.scheme); }
    bool slash(int c) const { return c == '/' || (special() && c == '\\'); }
    bool ends_authority(int c) const { return c == kEof || c == '?' || c == '#' || slash(c); }
    bool has_credentials_or_port() const { return m_url.has_credentials() || m_url.port; }
    // To `state`, reading the last `back` code points again (a negative count skips as many).
    void go(State state, std::ptrdiff_t back = 0) {
        m_state = state;
        m_p -= back;
    }

    void shorten_path() {
        if (m_url.scheme == "file" && m_path.size() == 1 && is_normalized_drive_letter(m_path[0]))
            return;
        if (!m_path.empty())
            m_path.pop_back();
    }
    void copy_base_authority() {
        m_url.username = m_base->username;
        m_url.password = m_base->password;
        m_url.host = m_base->host;
        m_url.port = m_base->port;
    }

    // "?" starts the query and "#" the fragment, both empty so far.
    bool starts_query_or_fragment(int c) {
        if (c == '?') {
            m_url.query = "";
            go(State::Query);
        } else if (c == '#') {
            m_url.fragment = "";
            go(State::Fragment);
        }
        return c == '?' || c == '#';
    }

    bool steps() {
        m_p = 0;
        for (;; ++m_p) {
            Step outcome = step(at(m_p));
            if (outcome != Step::Next)
                return outcome == Step::Done;
            if (m_p >= static_cast<std::ptrdiff_t>(m_s.size()))
                return true;
        }
    }

    Step step(int c) {
        // The states' steps, in the order of State.
        using StepOf = Step (Parser::*)(int);
        static constexpr StepOf kSteps[] = {
            &Parser::scheme_start,
            &Parser::scheme,
            &Parser::no_scheme,
            &Parser::special_relative_or_authority,
            &Parser::path_or_authority,
            &Parser::relative,
            &Parser::relative_slash,
            &Parser::special_authority_slashes,
            &Parser::special_authority_ignore_slashes,
            &Parser::authority,
            &Parser::host,
            &Parser::host,
            &Parser::port,
            &Parser::file,
            &Parser::file_slash,
            &Parser::file_host,
            &Parser::path_start,
            &Parser::path,
            &Parser::opaque_path,
            &Parser::query,
            &Parser::fragment,
        };
        static_assert(std::size(kSteps) == static_cast<std::size_t>(State::Fragment) + 1);
        return (this->*kSteps[static_cast<std::size_t>(m_state)])(c);
    }

    Step scheme_start(int c) {
        if (is_alpha(c)) {
            m_buffer += lower(static_cast<char>(c));
            go(State::Scheme);
        } else if (!m_override) {
            go(State::NoScheme, 1);
        } else {
            return Step::Fail;
        }
        return Step::Next;
    }

    // "//" is skipped to the authority; anything else is read again in `otherwise`.
    Step two_slashes_or(int c, State otherwise) {
        if (c == '/' && at(m_p + 1) == '/')
            go(State::SpecialAuthorityIgnoreSlashes, -1);
        else
            go(otherwise, 1);
        return Step::Next;
    }

    Step special_relative_or_authority(int c) { return two_slashes_or(c, State::Relative); }

    Step path_or_authority(int c) {
        if (c == '/')
            go(State::Authority);
        else
            go(State::Path, 1);
        return Step::Next;
    }

    Step relative_slash(int c) {
        if (special() && (c == '/' || c == '\\')) {
            go(State::SpecialAuthorityIgnoreSlashes);
        } else if (c == '/') {
            go(State::Authority);
        } else {
            copy_base_authority();
            go(State::Path, 1);
        }
        return Step::Next;
    }

    Step special_authority_slashes(int c) { return two_slashes_or(c, State::SpecialAuthorityIgnoreSlashes); }

    Step special_authority_ignore_slashes(int c) {
        if (c != '/' && c != '\\')
            go(State::Authority, 1);
        return Step::Next;
    }

    Step fragment(int c) {
        if (c != kEof)
            append_encoded(*m_url.fragment, std::string_view(&m_s[m_p], 1), Set::Fragment);
        return Step::Next;
    }

    Step scheme(int c) {
        if (is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.') {
            m_buffer += lower(static_cast<char>(c));
            return Step::Next;
        }
        if (c != ':') {
            if (m_override)
                return Step::Fail;
            m_buffer.clear();
            go(State::NoScheme, m_p + 1); // start over from the first code point
            return Step::Next;
        }
        if (m_override) {
            if (is_special_scheme(m_url.scheme) != is_special_scheme(m_buffer))
                return Step::Done;
            if (has_credentials_or_port() && m_buffer == "file")
                return Step::Done;
            if (m_url.scheme == "file" && m_url.host && m_url.host->empty())
                return Step::Done;
        }
        m_url.scheme = std::move(m_buffer);
        m_buffer.clear();
        if (m_override) {
            if (m_url.port && m_url.port == default_port(m_url.scheme))
                m_url.port.reset();
            return Step::Done;
        }
        if (m_url.scheme == "file") {
            go(State::File);
        } else if (special() && m_base != nullptr && m_base->scheme == m_url.scheme) {
            go(State::SpecialRelativeOrAuthority);
        } else if (special()) {
            go(State::SpecialAuthoritySlashes);
        } else if (at(m_p + 1) == '/') {
            go(State::PathOrAuthority, -1);
        } else {
            m_url.opaque_path = true;
            m_url.path.clear();
            go(State::OpaquePath);
        }
        return Step::Next;
    }

    Step no_scheme(int c) {
        if (m_base == nullptr || (m_base->opaque_path && c != '#'))
            return Step::Fail;
        if (m_base->opaque_path) {
            m_url.scheme = m_base->scheme;
            m_url.opaque_path = true;
            m_url.path = m_base->path;
            m_url.query = m_base->query;
            m_url.fragment = "";
            go(State::Fragment);
        } else {
            go(m_base->scheme == "file" ? State::File : State::Relative, 1);
        }
        return Step::Next;
    }

    Step relative(int c) {
        m_url.scheme = m_base->scheme;
        if (slash(c)) {
            go(State::RelativeSlash);
            return Step::Next;
        }
        copy_base_authority();
        m_path = segments_of(m_base->path);
        m_url.query = m_base->query;
        if (!starts_query_or_fragment(c) && c != kEof) {
            m_url.query.reset();
            shorten_path();
            go(State::Path, 1);
        }
        return Step::Next;
    }

    Step authority(int c) {
        if (c == '@') {
            if (m_at_sign_seen)
                m_buffer.insert(0, "%40");
            m_at_sign_seen = true;
            for (char b : m_buffer) {
                if (b == ':' && !m_password_token_seen) {
                    m_password_token_seen = true;
                    continue;
                }
                append_encoded(m_password_token_seen ? m_url.password : m_url.username,
                               std::string_view(&b, 1), Set::Userinfo);
            }
            m_buffer.clear();
        } else if (ends_authority(c)) {
            if (m_at_sign_seen && m_buffer.empty())
                return Step::Fail; // "sc://@/": credentials with no host
            go(State::Host, static_cast<std::ptrdiff_t>(m_buffer.size()) + 1);
            m_buffer.clear();
        } else {
            m_buffer += static_cast<char>(c);
        }
        return Step::Next;
    }

    bool set_host_from_buffer() {
        std::optional<std::string> host = parse_host(m_buffer, !special());
        if (!host)
            return false;
        m_url.host = std::move(host);
        m_buffer.clear();
        return true;
    }

    Step host(int c) {
        if (m_override && m_url.scheme == "file") {
            go(State::FileHost, 1);
        } else if (c == ':' && !m_inside_brackets) {
            if (m_buffer.empty() || m_override == State::Hostname)
                return Step::Fail; // "sc://:1/" has a port and no host; a hostname has no port
            if (!set_host_from_buffer())
                return Step::Fail;
            go(State::Port);
        } else if (ends_authority(c)) {
            --m_p;
            if (special() && m_buffer.empty())
                return Step::Fail;
            if (m_override && m_buffer.empty() && has_credentials_or_port())
                return Step::Fail;
            if (!set_host_from_buffer())
                return Step::Fail;
            go(State::PathStart);
            if (m_override)
                return Step::Done;
        } else {
            if (c == '[')
                m_inside_brackets = true;
            else if (c == ']')
                m_inside_brackets = false;
            m_buffer += static_cast<char>(c);
        }
        return Step::Next;
    }

    Step port(int c) {
        if (is_digit(c)) {
            m_buffer += static_cast<char>(c);
            return Step::Next;
        }
        if (!ends_authority(c) && !m_override)
            return Step::Fail;
        if (!m_buffer.empty()) {
            // Leading zeros are as many as they come: only the value counts.
            std::size_t first = std::min(m_buffer.find_first_not_of('0'), m_buffer.size());
            std::string_view digits = std::string_view(m_buffer).substr(first);
            if (digits.size() > 5 || std::stoul("0" + std::string(digits)) > 65535)
                return Step::Fail;
            auto value = static_cast<std::uint16_t>(std::stoul("0" + std::string(digits)));
            m_url.port = value == default_port(m_url.scheme) ? std::nullopt : std::optional(value);
            m_buffer.clear();
        }
        if (m_override)
            return Step::Done;
        go(State::PathStart, 1);
        return Step::Next;
    }

    Step file(int c) {
        m_url.scheme = "file";
        m_url.host = "";
        if (c == '/' || c == '\\') {
            go(State::FileSlash);
        } else if (m_base != nullptr && m_base->scheme == "file") {
            m_url.host = m_base->host;
            m_path = segments_of(m_base->path);
            m_url.query = m_base->query;
            if (!starts_query_or_fragment(c) && c != kEof) {
                m_url.query.reset();
                if (!starts_with_drive_letter(from_pointer()))
                    shorten_path();
                else
                    m_path.clear();
                go(State::Path, 1);
            }
        } else {
            go(State::Path, 1);
        }
        return Step::Next;
    }

    Step file_slash(int c) {
        if (c == '/' || c == '\\') {
            go(State::FileHost);
            return Step::Next;
        }
        if (m_base != nullptr && m_base->scheme == "file") {
            m_url.host = m_base->host;
            std::vector<std::string> base_path = segments_of(m_base->path);
            if (!starts_with_drive_letter(from_pointer()) && !base_path.empty() &&
                is_normalized_drive_letter(base_path[0]))
                m_path.push_back(base_path[0]);
        }
        go(State::Path, 1);
        return Step::Next;
    }

    Step file_host(int c) {
        if (c != kEof && c != '/' && c != '\\' && c != '?' && c != '#') {
            m_buffer += static_cast<char>(c);
            return Step::Next;
        }
        --m_p;
        if (!m_override && is_windows_drive_letter(m_buffer)) {
            go(State::Path); // "file://C|/x": the buffer is the path's first segment
        } else if (m_buffer.empty()) {
            m_url.host = "";
            if (m_override)
                return Step::Done;
            go(State::PathStart);
        } else {
            if (!set_host_from_buffer())
                return Step::Fail;
            if (m_url.host == "localhost")
                m_url.host = "";
            if (m_override)
                return Step::Done;
            go(State::PathStart);
        }
        return Step::Next;
    }

    Step path_start(int c) {
        if (special()) {
            go(State::Path, c != '/' && c != '\\' ? 1 : 0);
        } else if (m_override || !starts_query_or_fragment(c)) {
            if (c != kEof)
                go(State::Path, c != '/' ? 1 : 0);
            else if (m_override && !m_url.host)
                m_path.emplace_back();
        }
        return Step::Next;
    }

    Step path(int c) {
        if (!(c == kEof || slash(c) || (!m_override && (c == '?' || c == '#')))) {
            append_encoded(m_buffer, std::string_view(&m_s[m_p], 1), Set::Path);
            return Step::Next;
        }
        if (is_double_dot(m_buffer)) {
            shorten_path();
            if (!slash(c))
                m_path.emplace_back();
        } else if (is_single_dot(m_buffer)) {
            if (!slash(c))
                m_path.emplace_back();
        } else {
            if (m_url.scheme == "file" && m_path.empty() && is_windows_drive_letter(m_buffer))
                m_buffer[1] = ':';
            m_path.push_back(std::move(m_buffer));
        }
        m_buffer.clear();
        starts_query_or_fragment(c);
        return Step::Next;
    }

    Step opaque_path(int c) {
        if (c == kEof || starts_query_or_fragment(c))
            return Step::Next;
        if (c == ' ') {
            // A space before the query or fragment is encoded, so that the serialisation keeps it.
            int next = at(m_p + 1);
            m_url.path += next == '?' || next == '#' ? "%20" : " ";
        } else {
            append_encoded(m_url.path, std::string_view(&m_s[m_p], 1), Set::C0);
        }
        return Step::Next;
    }

    Step query(int c) {
        if (c == kEof || (!m_override && c == '#')) {
            append_encoded(*m_url.query, m_buffer, special() ? Set::SpecialQuery : Set::Query);
            m_buffer.clear();
            if (c == '#') {
                m_url.fragment = "";
                go(State::Fragment);
            }
        } else {
            m_buffer += static_cast<char>(c);
        }
        return Step::Next;
    }

    std::string m_s;
    const UrlRecord* m_base;
    UrlRecord& m_url;
    std::optional<State> m_override;
    State m_state;
    std::ptrdiff_t m_p = 0;
    std::string m_buffer;
    std::vector<std::string> m_path; // the segments of a path that is not opaque
    bool m_at_sign_seen = false;
    bool m_inside_brackets = false;
    bool m_password_token_seen = false;
};

} // namespace

bool basic_parse(std::string_view input, const UrlRecord* base, UrlRecord& url,
                 std::optional<State> state_override) {
    return Parser(prepare(input, !state_override), base, url, state_override).run();
}

} // namespace pexalo::standin::url
