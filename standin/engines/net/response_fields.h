// The fields of a response as libcurl hands them over: one raw line at a time, status lines of interim
// responses and redirects included, with a bound on the bytes of each response's head.
#pragma once

#include "standin/engines/net/net_engine.h"

#include <cstddef>
#include <string_view>

namespace pexalo::standin::net {

class ResponseFields {
public:
    ResponseFields(HeaderFields& fields, std::size_t max_bytes) : m_fields(fields), m_max_bytes(max_bytes) {}

    // Takes one line with its line end. False once the head of the current response is larger than the
    // bound: the transfer then ends.
    bool take(std::string_view line);
    bool too_large() const { return m_too_large; }

private:
    HeaderFields& m_fields;
    std::size_t m_max_bytes;
    std::size_t m_bytes = 0;
    bool m_too_large = false;
};

} // namespace pexalo::standin::net
