#include "host/str_utils.h"

#include <algorithm>

std::string cxxaw_substr(const std::string& s, size_t pos, size_t count) {
    std::string part = s.substr(pos, count);
    part.resize(std::min(part.size(), part.find('\0')));
    return part;
}

bool cxxaw_isdigitstr(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
