// The one rule for decimal numbers in text: std::from_chars, except at the ends of the range.
#pragma once

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <system_error>

namespace pexalo::standin {

// Reads a decimal number as std::from_chars does (no leading '+', no hexadecimal). A number beyond the
// double range is refused with result_out_of_range, as malformed text: no value stands for it, and
// neither an infinity nor zero may take its place. A number too small for the range reads as a zero of
// its sign, which is the nearest value. `out` is left alone on any error.
inline std::from_chars_result read_decimal(const char* first, const char* last, double& out) {
    double value = 0;
    std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars tells neither which end was passed nor leaves a value: strtod in the C locale reads
        // the same characters and says HUGE_VAL for the one and a zero for the other.
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        const std::string text(first, result.ptr);
        const double nearest = c_locale != locale_t{} ? strtod_l(text.c_str(), nullptr, c_locale) : HUGE_VAL;
        if (std::isinf(nearest))
            return result;
        value = std::signbit(nearest) ? -0.0 : 0.0;
        result.ec = std::errc{};
    }
    if (result.ec == std::errc{})
        out = value;
    return result;
}

} // namespace pexalo::standin
