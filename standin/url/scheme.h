// Whether an address starts with a URL scheme, as URL parsing reads one: a letter, then letters, digits,
// '+', '-' or '.', then ':' ("about:blank", "x:", "file:///a"). A plain path starts with none.
#pragma once

#include <cctype>
#include <string_view>

namespace pexalo::standin::url {

inline bool has_scheme(std::string_view address) {
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    for (std::size_t i = 1; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c == ':')
            return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

} // namespace pexalo::standin::url
