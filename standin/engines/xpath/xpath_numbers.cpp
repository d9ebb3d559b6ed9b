#include "standin/engines/xpath/xpath_numbers.h"

#include "standin/runtime/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pexalo::standin::xpath {

std::string number_text(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";
    // Fixed notation with the fewest digits that read back as the value: no exponent, no trailing zeros,
    // and no point for an integer. The longest, the smallest subnormal, takes 327 characters.
    char buffer[400];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return written.ec == std::errc{} ? std::string(buffer, written.ptr) : "NaN";
}

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t digits_from(std::string_view text, std::size_t p) {
    std::size_t q = p;
    while (q < text.size() && text[q] >= '0' && text[q] <= '9')
        ++q;
    return q - p;
}

} // namespace

double text_number(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t whole = digits_from(text, 0);
    std::size_t end = whole, fraction = 0;
    if (end < text.size() && text[end] == '.') {
        fraction = digits_from(text, end + 1);
        end += 1 + fraction;
    }
    if (end != text.size() || whole + fraction == 0)
        return nan;
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (read_decimal(first, last, value).ec != std::errc{})
        value = std::numeric_limits<double>::infinity(); // the nearest double to a number beyond the range
    return negative ? -value : value;
}

} // namespace pexalo::standin::xpath
