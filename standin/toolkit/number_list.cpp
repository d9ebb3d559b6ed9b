#include "standin/toolkit/number_list.h"

#include "standin/drawing/color_text.h"
#include "standin/runtime/decimal.h"

#include <charconv>
#include <cmath>

namespace pexalo::standin::toolkit {
namespace {

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skip_space(std::string_view text, std::size_t i) {
    while (i < text.size() && space(text[i]))
        ++i;
    return i;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool has_bare_point(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '.' && i > 0 && digit(text[i - 1]) && (i + 1 == text.size() || !digit(text[i + 1])))
            return true;
    return false;
}

std::optional<std::string> clean_number_list(std::string_view text, int precision) {
    // Numbers are read as doubles, so that values beyond the float range keep their value; separators
    // follow the attribute grammar (white space, or one comma with white space around it), so that a list
    // in error ("1,,2", "+-1", "1,") stays as written rather than become one that draws. What the grammar
    // takes and drawing does not stays as written too: a bare point, and a comma after white space, which
    // a list of points is drawn without.
    if (has_bare_point(text))
        return std::nullopt;
    std::string out;
    const char* const end = text.data() + text.size();
    for (std::size_t i = skip_space(text, 0); i < text.size();) {
        const char* begin = text.data() + i;
        if (*begin == '+' && ++begin != end && *begin == '-')
            return std::nullopt;
        double v = 0;
        auto [stop, ec] = read_decimal(begin, end, v);
        if (ec != std::errc() || !std::isfinite(v))
            return std::nullopt;
        const std::size_t after = std::size_t(stop - text.data());
        i = skip_space(text, after);
        if (i < text.size() && text[i] == ',') {
            if (i != after)
                return std::nullopt;
            i = skip_space(text, i + 1);
            if (i == text.size())
                return std::nullopt; // a comma after the last number
        } else if (i == after && i < text.size()) {
            return std::nullopt; // a unit or other text: left as written
        }
        if (!out.empty())
            out += ' ';
        out += drawing::format_number(v, precision);
    }
    return out;
}

} // namespace pexalo::standin::toolkit
