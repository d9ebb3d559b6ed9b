#include "host/netcore_version_parser.h"

#include "host/str_utils.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kPrefix = "netcore";

} // namespace

bool split(const std::string& s, std::string out[2]) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos || s.find('.', dot + 1) != std::string::npos) {
        return false;
    }
    out[0] = cxxaw_substr(s, 0, dot);
    out[1] = cxxaw_substr(s, dot + 1);
    return true;
}

bool try_parse_int(const std::string& s, int& value) {
    if (!cxxaw_isdigitstr(s)) {
        return false;
    }
    int parsed = 0;
    const char* end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), end, parsed);
    if (error != std::errc() || stop != end) {
        return false; // out of range
    }
    value = parsed;
    return true;
}

bool try_parse(const std::string& name, NetcoreVersion& out) {
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) {
        return false;
    }
    std::string parts[2];
    int major = 0;
    int minor = 0;
    if (!split(cxxaw_substr(name, kPrefix.size()), parts) || !try_parse_int(parts[0], major) ||
        !try_parse_int(parts[1], minor)) {
        return false;
    }
    out = NetcoreVersion(major, minor);
    return true;
}
