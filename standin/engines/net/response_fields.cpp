#include "standin/engines/net/response_fields.h"

namespace pexalo::standin::net {
namespace {

constexpr std::string_view kSpace = " \t\r\n";

std::string_view trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

} // namespace

bool ResponseFields::take(std::string_view line) {
    m_bytes += line.size();
    if (m_bytes > m_max_bytes) {
        m_too_large = true;
        return false;
    }
    if (line.rfind("HTTP/", 0) == 0) { // a new response: a redirect's fields are not the final ones
        m_fields.clear();
        m_bytes = line.size();
        return true;
    }
    std::string_view text = trim(line);
    if (text.empty())
        return true;
    // An old server may continue a field's value on a line that starts with white space; the
    // continuation is part of that value, joined by one space, and never a field of its own.
    if (line[0] == ' ' || line[0] == '\t') {
        if (!m_fields.empty())
            m_fields.back().second.append(m_fields.back().second.empty() ? "" : " ").append(text);
        return true;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return true;
    std::string_view name = trim(line.substr(0, colon));
    if (!name.empty())
        m_fields.emplace_back(std::string(name), std::string(trim(line.substr(colon + 1))));
    return true;
}

} // namespace pexalo::standin::net
