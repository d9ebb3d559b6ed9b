// Number text of SVG attribute values: a scanner for the SVG number, flag and separator grammar, and the
// shortest text that reads back as the same single-precision value. Neither depends on the C locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pexalo::standin::svg {

// True for the SVG white-space characters (space, tab, CR, LF, FF).
constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool at_end() const { return m_pos >= m_text.size(); }
    char peek() const { return at_end() ? '\0' : m_text[m_pos]; }
    std::size_t position() const { return m_pos; }
    std::string_view rest() const { return m_text.substr(m_pos); }

    void skip_space();
    // White space, then at most one comma with white space around it. True when a comma was taken.
    bool skip_comma_space();
    bool take(char c);
    // An SVG number (sign, digits, fraction, exponent; no infinities or NaN), read as the nearest float.
    bool number(float& out);
    // A flag of the arc command: a single 0 or 1, which need not be followed by a separator.
    bool flag(bool& out);
    // A name made of ASCII letters (and '%' when `percent`), as units and keywords are written.
    std::string_view word(bool percent = false);

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Reads a whole text as one number (white space around it allowed); false when it is anything else.
bool parse_number(std::string_view text, float& out);

// The shortest text that reads back as exactly `value` ("0.1", "-3", "1e+20"). `value` must be finite.
std::string format_number(float value);
void append_number(std::string& out, float value);

// Refuses NaN and infinities, which no attribute can hold: ArgumentException naming `what`.
float finite(float value, const char* what = "value");

// The SyntaxError DOMException of a value whose text does not parse.
[[noreturn]] void syntax_error(std::string_view what, std::string_view text);

} // namespace pexalo::standin::svg
