/*
 * Reads SVG attribute text from left to right with one cursor, m_pos, and turns floats back into
 * text. The readers take, number and flag move the cursor only when they succeed, so a caller can
 * try another reading at the same place. parse_number wraps a Scanner for text that holds one
 * number and nothing else. finite and syntax_error are the throwing ends, for values and texts
 * that cannot be used.
 */
#include "standin/svg/text.h"

#include "standin/runtime/decimal.h"
#include "standin/svg/dom_errors.h"

#include <charconv>
#include <cmath>

namespace pexalo::standin::svg {

void Scanner::skip_space() {
    while (!at_end() && is_space(m_text[m_pos]))
        ++m_pos;
}

// At most one comma goes: on ",,5" the cursor stops at the second comma, where number() then
// fails.
bool Scanner::skip_comma_space() {
    skip_space();
    bool comma = take(',');
    skip_space();
    return comma;
}

bool Scanner::take(char c) {
    if (at_end() || m_text[m_pos] != c)
        return false;
    ++m_pos;
    return true;
}

namespace {
bool digit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool Scanner::number(float& out) {
    std::size_t p = m_pos, n = m_text.size();
    std::size_t start = p;
    if (p < n && (m_text[p] == '+' || m_text[p] == '-'))
        ++p;
    // Counts digits on both sides of the point, so ".5" and "1." pass while "." and "+" fail.
    std::size_t digits = 0;
    while (p < n && digit(m_text[p]))
        ++p, ++digits;
    // A second point ends the number: "1.5.5" reads as 1.5 and leaves ".5" for the next call.
    if (p < n && m_text[p] == '.' && p + 1 < n && digit(m_text[p + 1])) {
        ++p;
        while (p < n && digit(m_text[p]))
            ++p, ++digits;
    } else if (p < n && m_text[p] == '.' && digits > 0) {
        ++p; // "1." is a number
    }
    if (digits == 0)
        return false;
    // An exponent only when digits follow: "1em" is the number 1 and the unit em.
    if (p < n && (m_text[p] == 'e' || m_text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < n && (m_text[q] == '+' || m_text[q] == '-'))
            ++q;
        if (q < n && digit(m_text[q])) {
            while (q < n && digit(m_text[q]))
                ++q;
            p = q;
        }
    }
    // from_chars takes no leading '+'.
    std::size_t from = start < n && m_text[start] == '+' ? start + 1 : start;
    const char* first = m_text.data() + from;
    const char* last = m_text.data() + p;
    float value = 0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the float range: too small reads as zero, too large (for a double too) is refused.
        double wide = 0;
        result = read_decimal(first, last, wide);
        if (result.ec != std::errc{} || std::fabs(wide) > 1)
            return false;
        // The sign outlives the underflow: "-1e-60" becomes -0.0f.
        value = std::signbit(wide) ? -0.0f : 0.0f;
    }
    // The conversion must use up exactly the span scanned above, or neither out nor the cursor
    // changes.
    if (result.ec != std::errc{} || result.ptr != last)
        return false;
    out = value;
    m_pos = p;
    return true;
}

bool Scanner::flag(bool& out) {
    // Looks at one character, so "015" can be read as flag 0, flag 1 and then the number 5.
    if (at_end() || (m_text[m_pos] != '0' && m_text[m_pos] != '1'))
        return false;
    out = m_text[m_pos] == '1';
    ++m_pos;
    return true;
}

std::string_view Scanner::word(bool percent) {
    std::size_t p = m_pos;
    while (p < m_text.size()) {
        char c = m_text[p];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(percent && c == '%'))
            break;
        ++p;
    }
    // A view into the scanned text, not a copy; it is empty when no letter stands at the cursor.
    std::string_view w = m_text.substr(m_pos, p - m_pos);
    m_pos = p;
    return w;
}

bool parse_number(std::string_view text, float& out) {
    Scanner s(text);
    s.skip_space();
    // On "5 px" out already holds 5 when the final test returns false, so use out only after true.
    if (!s.number(out))
        return false;
    s.skip_space();
    return s.at_end();
}

void append_number(std::string& out, float value) {
    if (value == 0)
        value = 0; // no "-0"
    char buffer[32];
    // The longest shortest-form floats, such as "-1.17549435e-38", take about 15 characters, so
    // the buffer cannot run out and the error code needs no test.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string format_number(float value) {
    std::string out;
    append_number(out, value);
    return out;
}

// Hands the value back so that the check can sit inside an expression.
float finite(float value, const char* what) {
    if (!std::isfinite(value))
        throw ArgumentError(std::string("The ") + what + " is not a finite number.");
    return value;
}

void syntax_error(std::string_view what, std::string_view text) {
    throw_dom("SyntaxError",
              "The " + std::string(what) + " '" + std::string(text) + "' could not be parsed.");
}

} // namespace pexalo::standin::svg
