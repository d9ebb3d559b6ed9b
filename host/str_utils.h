// Small string helpers of the platform layer.
#pragma once

#include <string>

// The part of `s` from `pos` of at most `count` characters, cut at its first NUL. `pos` must lie within
// `s`.
std::string cxxaw_substr(const std::string& s, size_t pos, size_t count = std::string::npos);

// True when `s` is non-empty and holds only the digits 0 to 9 (no sign, no blank).
bool cxxaw_isdigitstr(const std::string& s);
