// What every fuzz target shares: the input as text, and a stop that libFuzzer records as a crash with
// the reason on standard error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pexalo::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Splits the input at its first NUL: two texts for parsers that take two (a base and a reference, a
// value and a setter's argument). The second is empty when there is no NUL.
inline std::pair<std::string_view, std::string_view> split_at_nul(std::string_view input) {
    std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos)
        return {input, {}};
    return {input.substr(0, nul), input.substr(nul + 1)};
}

} // namespace pexalo::fuzz
