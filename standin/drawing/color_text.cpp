/*
 * Reads CSS-style colour text into an Rgba and writes colours out as text. parse_color trims the
 * input and picks a path: hexadecimal digits, a name, color() or another function. For functions,
 * Reader handles the punctuation and yields typed arguments, and parse_function decides which
 * kinds each position takes, scales them and lets from_model do the arithmetic. Text that breaks a
 * rule ends in refuse, which throws a FormatError quoting it. The writers at the end go from bytes
 * or Components to text, with format_number as their common number format.
 */
#include "standin/drawing/color_text.h"

#include "standin/runtime/decimal.h"
#include "standin/runtime/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace pexalo::standin::drawing {
namespace {

// A fixed set that does not depend on the locale. The vertical tab, which std::isspace accepts, is
// not in it.
bool is_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte characters pass
// through untouched.
char lower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// One argument of a colour function.
struct Arg {
    // Percent keeps the number as written, 50 for "50%", because what 100% means depends on the
    // position and is known first in component(). None is kept apart from a zero so that the comma
    // syntax can refuse it.
    enum Kind { Number, Percent, Angle, None } kind = Number;
    double value = 0; // angles in degrees
};

// Being [[noreturn]], it may end a function or a switch branch that would otherwise have to return
// a value.
[[noreturn]] void refuse(std::string_view text, const std::string& why) {
    throw FormatError("'" + std::string(text) + "' is not a valid colour: " + why + ".");
}

// The arguments of "name(...)": components before the slash, the alpha after it, and whether commas
// separated them.
struct Call {
    std::string name;
    std::vector<Arg> args;
    // Empty when no alpha was written, which alpha_of reads as 1.
    std::optional<Arg> alpha;
    bool commas = false;
};

// Reads one call from front to back; m_pos moves forward only. It holds views, so both texts must
// outlive it.
class Reader {
public:
    // `shown` is the text that refusals quote, when `text` was made from it.
    explicit Reader(std::string_view text, std::optional<std::string_view> shown = std::nullopt)
        : m_text(text), m_shown(shown.value_or(text)) {}

    // Checks the punctuation but neither the function's name nor the number of its arguments;
    // parse_function does that. In "rgb(1, 2, 3, 0.5)" the third comma finds three arguments and
    // sets after_slash, so 0.5 is stored as the alpha.
    Call call() {
        Call c;
        skip();
        // The hyphen belongs to the name for the sake of device-cmyk. No space is skipped before
        // the '(', so "rgb (" is refused.
        std::size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalpha(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '-'))
            ++m_pos;
        c.name = lowered(m_text.substr(start, m_pos - start));
        if (m_pos >= m_text.size() || m_text[m_pos] != '(')
            refuse(m_shown, "expected '(' after the function name");
        ++m_pos;
        // after_slash sends the next value to the alpha, need_value is set between a separator and
        // its value, and comma_needed is set after a value once commas are in use.
        bool after_slash = false, need_value = false, comma_needed = false;
        while (true) {
            skip();
            if (m_pos >= m_text.size())
                refuse(m_shown, "missing ')'");
            char ch = m_text[m_pos];
            if (ch == ')') {
                // Catches a separator with nothing behind it, as in "rgb(1, 2, 3,)" or "rgb(1 2 3
                // /)".
                if (need_value)
                    refuse(m_shown, "a component is missing");
                ++m_pos;
                break;
            }
            if (ch == ',') {
                // The first comma must follow exactly one argument, which settles the syntax
                // early: "rgb(1 2, 3)" is refused. Once the alpha position is reached, no further
                // comma is accepted.
                if (need_value || after_slash || (!c.commas && c.args.size() != 1))
                    refuse(m_shown, "misplaced ','");
                c.commas = true;
                need_value = true;
                comma_needed = false;
                ++m_pos;
                // In the comma syntax the fourth value is the alpha.
                if (c.args.size() == 3 && c.name != "device-cmyk")
                    after_slash = true;
                continue;
            }
            if (ch == '/') {
                // The slash belongs to the space-separated syntax, needs a component before it and
                // may occur once.
                if (after_slash || c.commas || c.args.empty() || need_value)
                    refuse(m_shown, "misplaced '/'");
                after_slash = true;
                need_value = true;
                ++m_pos;
                continue;
            }
            if (comma_needed)
                refuse(m_shown, "expected ','");
            Arg a = value();
            if (after_slash) {
                // Reached by a second value behind the slash, as in "/ 0.5 0.6".
                if (c.alpha)
                    refuse(m_shown, "more than one alpha value");
                c.alpha = a;
            } else {
                c.args.push_back(a);
            }
            need_value = false;
            comma_needed = c.commas;
        }
        skip();
        if (m_pos != m_text.size())
            refuse(m_shown, "unexpected text after ')'");
        return c;
    }

private:
    void skip() {
        while (m_pos < m_text.size() && is_space(m_text[m_pos]))
            ++m_pos;
    }

    // call() has made sure that a character is left at m_pos, so reading *first is within the
    // text.
    Arg value() {
        std::string_view rest = m_text.substr(m_pos);
        if (rest.size() >= 4 && lowered(rest.substr(0, 4)) == "none") {
            m_pos += 4;
            return {Arg::None, 0};
        }
        const char* begin = rest.data();
        const char* first = begin;
        // A leading plus is stepped over before the number is read. The length added to m_pos is
        // measured from `begin`, so the sign is consumed as well.
        if (*first == '+')
            ++first;
        double v = 0;
        auto [end, ec] = read_decimal(first, rest.data() + rest.size(), v);
        if (ec != std::errc() || !std::isfinite(v))
            refuse(m_shown, "expected a number");
        m_pos += static_cast<std::size_t>(end - begin);
        if (m_pos < m_text.size() && m_text[m_pos] == '%') {
            ++m_pos;
            return {Arg::Percent, v};
        }
        // Letters right after the number form its unit. Angles are turned into degrees here, so
        // later code sees one unit: 100grad gives 90 and 0.5turn gives 180.
        std::size_t unit_start = m_pos;
        while (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        std::string unit = lowered(m_text.substr(unit_start, m_pos - unit_start));
        if (unit.empty())
            return {Arg::Number, v};
        if (unit == "deg")
            return {Arg::Angle, v};
        if (unit == "grad")
            return {Arg::Angle, v * 0.9};
        if (unit == "rad")
            return {Arg::Angle, v * 180 / std::numbers::pi};
        if (unit == "turn")
            return {Arg::Angle, v * 360};
        refuse(m_shown, "unknown unit '" + unit + "'");
    }

    std::string_view m_text;
    std::string_view m_shown;
    std::size_t m_pos = 0;
};

int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    ch = lower(ch);
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// `digits` is the part after the '#', while `text` is the whole input, wanted for the messages.
Rgba parse_hex(std::string_view text, std::string_view digits) {
    std::vector<int> d;
    for (char ch : digits) {
        int v = hex_digit(ch);
        if (v < 0)
            refuse(text, "'" + std::string(1, ch) + "' is not a hexadecimal digit");
        d.push_back(v);
    }
    auto channel = [&](std::size_t i, bool shorthand) {
        // Times 17 doubles a shorthand digit: 8 becomes 136, which is 0x88, and f becomes 255. In
        // the long form the first digit of each pair is the high one.
        int v = shorthand ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
        return v / 255.0;
    };
    // The count selects the form, and 4 or 8 digits carry the alpha last. A lone '#' has no digits
    // and ends in the default branch.
    switch (d.size()) {
    case 3:
        return {channel(0, true), channel(1, true), channel(2, true), 1};
    case 4:
        return {channel(0, true), channel(1, true), channel(2, true), channel(3, true)};
    case 6:
        return {channel(0, false), channel(1, false), channel(2, false), 1};
    case 8:
        return {channel(0, false), channel(1, false), channel(2, false), channel(3, false)};
    default:
        refuse(text, "a hexadecimal colour has 3, 4, 6 or 8 digits");
    }
}

// A component: a number taken as it is, or a percentage of `full`.
double component(std::string_view text, const Arg& a, double full, bool percent_allowed = true,
                 bool number_allowed = true) {
    // `full` scales percentages alone: with 125, "50%" gives 62.5 and the number 50 stays 50. The
    // result is not limited to a range; clamped() or from_model does that later.
    switch (a.kind) {
    case Arg::None:
        return 0;
    case Arg::Percent:
        if (!percent_allowed)
            refuse(text, "a percentage is not allowed here");
        return a.value / 100 * full;
    case Arg::Number:
        if (!number_allowed)
            refuse(text, "a percentage is expected here");
        return a.value;
    case Arg::Angle:
        refuse(text, "an angle is not allowed here");
    }
    return 0;
}

// Plain numbers count as degrees. The result may lie outside 0..360, since from_model accepts a
// hue of any number of turns.
double hue(std::string_view text, const Arg& a) {
    if (a.kind == Arg::Percent)
        refuse(text, "a hue is a number or an angle");
    return a.kind == Arg::None ? 0 : a.value;
}

double alpha_of(std::string_view text, const Call& c) {
    // A missing alpha means opaque, whereas "none" goes through component() and becomes 0.
    if (!c.alpha)
        return 1;
    return component(text, *c.alpha, 1);
}

// Expects trimmed text. The order of the checks matters: the argument count comes before anything
// indexes a[], and the comma rules come before the branches that rely on them.
Rgba parse_function(std::string_view text) {
    Call c = Reader(text).call();
    // The aliases are folded in a copy; c.name keeps the name as the input had it, in lower case,
    // for the last message.
    std::string name = c.name;
    if (name == "rgba")
        name = "rgb";
    if (name == "hsla")
        name = "hsl";
    std::size_t wanted = name == "device-cmyk" ? 4 : name == "color" ? 4 : 3;
    if (c.args.size() != wanted)
        refuse(text, name + "() takes " + std::to_string(wanted) + " components");
    double alpha = alpha_of(text, c);
    const auto& a = c.args;
    Components k;
    k.alpha = alpha;
    // The legacy comma syntax knows no "none"; of the functions it has, hwb() has no comma syntax at all.
    if (c.commas && (std::any_of(a.begin(), a.end(), [](const Arg& x) { return x.kind == Arg::None; }) ||
                     (c.alpha && c.alpha->kind == Arg::None)))
        refuse(text, "the comma syntax takes no 'none'");
    if (name == "rgb") {
        // With commas "rgb(10%, 20, 30)" is refused, while "rgb(10% 20 30)" may mix the kinds.
        if (c.commas && std::any_of(a.begin(), a.end(), [&](const Arg& x) { return x.kind != a[0].kind; }))
            refuse(text, "the comma syntax takes all numbers or all percentages");
        // Full scale is 255 and is divided out again, so "50%" becomes 127.5 and then 0.5, and the
        // number 255 becomes 1.
        return clamped({component(text, a[0], 255) / 255, component(text, a[1], 255) / 255,
                        component(text, a[2], 255) / 255, alpha});
    }
    // hwb() with commas skips this branch and is refused by the comma test below it.
    if (name == "hsl" || (name == "hwb" && !c.commas)) {
        k.model = name == "hsl" ? Model::Hsl : Model::Hwb;
        // The legacy syntax takes percentages; the modern one numbers of the same scale as well.
        k.values = {hue(text, a[0]), component(text, a[1], 100, true, !c.commas) / 100,
                    component(text, a[2], 100, true, !c.commas) / 100, 0};
        return from_model(k);
    }
    // From here on the functions know the space-separated syntax only.
    if (c.commas)
        refuse(text, name + "() takes no commas");
    if (name == "lab" || name == "oklab") {
        bool ok = name == "oklab";
        k.model = ok ? Model::Oklab : Model::Lab;
        // `ok` picks the scales: "50%" for a is 62.5 in lab() and 0.2 in oklab(), and for the
        // lightness 50 and 0.5. Plain numbers are taken unscaled.
        k.values = {component(text, a[0], ok ? 1 : 100), component(text, a[1], ok ? 0.4 : 125),
                    component(text, a[2], ok ? 0.4 : 125), 0};
        return from_model(k);
    }
    if (name == "lch" || name == "oklch") {
        bool ok = name == "oklch";
        k.model = ok ? Model::Oklch : Model::Lch;
        // A chroma of 100% stands for 150 in lch() and 0.4 in oklch(). The hue comes last here,
        // unlike in hsl() and hwb().
        k.values = {component(text, a[0], ok ? 1 : 100), component(text, a[1], ok ? 0.4 : 150),
                    hue(text, a[2]), 0};
        return from_model(k);
    }
    if (name == "device-cmyk") {
        k.model = Model::Cmyk;
        k.values = {component(text, a[0], 1), component(text, a[1], 1), component(text, a[2], 1),
                    component(text, a[3], 1)};
        return from_model(k);
    }
    refuse(text, "unknown colour function '" + c.name + "'");
}

// color(<space> r g b [/ a]): the space is read apart, since it is a word among the numbers.
Rgba parse_color_function(std::string_view text, std::string_view inner) {
    // `inner` is what follows the '('. The space's name ends at white space or at ')', so
    // "color(srgb)" still gets its name read and fails later for its missing components.
    std::size_t start = 0;
    while (start < inner.size() && is_space(inner[start]))
        ++start;
    std::size_t end = start;
    while (end < inner.size() && !is_space(inner[end]) && inner[end] != ')')
        ++end;
    std::string space = lowered(inner.substr(start, end - start));
    if (space != "srgb" && space != "srgb-linear")
        refuse(text, "the colour space '" + space + "' is not supported (srgb and srgb-linear are)");
    // The rest is put behind a function name so that Reader can parse it: "color(srgb 1 0 0 /
    // 50%)" becomes "rgb( 1 0 0 / 50%)". Reader gets `text` as well, so its refusals quote the
    // input and not this string.
    const std::string components = "rgb(" + std::string(inner.substr(end));
    Call c = Reader(components, text).call();
    if (c.args.size() != 3 || c.commas)
        refuse(text, "color() takes three components separated by spaces");
    double ch[3];
    for (int i = 0; i < 3; ++i) {
        ch[i] = component(text, c.args[static_cast<std::size_t>(i)], 1);
        if (space == "srgb-linear") {
            // Clamping before the curve keeps negative values away from std::pow. A linear 0.5
            // comes out as about 0.735.
            double v = std::clamp(ch[i], 0.0, 1.0);
            ch[i] = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        }
    }
    return clamped({ch[0], ch[1], ch[2], alpha_of(text, c)});
}

} // namespace

// `text` stays whole for the messages given here, while `t` is the trimmed part that decides the
// path.
Rgba parse_color(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_space(text[b]))
        ++b;
    while (e > b && is_space(text[e - 1]))
        --e;
    std::string_view t = text.substr(b, e - b);
    if (t.empty())
        refuse(text, "the text is empty");
    if (t[0] == '#')
        return parse_hex(text, t.substr(1));
    if (t.find('(') == std::string_view::npos) {
        // "transparent" is handled before the table because the table's colours are made opaque:
        // the OR sets the alpha byte that from_argb reads.
        std::string name = lowered(t);
        if (name == "transparent")
            return {0, 0, 0, 0};
        if (auto rgb = named_color(name))
            return from_argb(0xFF000000u | *rgb);
        refuse(text, "unknown colour name");
    }
    // The head is compared in lower case, so "COLOR(" takes this path too. color() needs its own
    // one because Reader would refuse the space's name as a number.
    std::string head = lowered(t.substr(0, t.find('(')));
    if (head == "color")
        return parse_color_function(text, t.substr(t.find('(') + 1));
    return parse_function(t);
}

// Writes at most `digits` decimals, without trailing zeros: with 2 digits, 2.5 gives "2.5" and 3
// gives "3".
std::string format_number(double value, int digits) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "0" : (value > 0 ? "infinity" : "-infinity");
    // A negative count acts as 0 and more than 15 as 15.
    digits = std::clamp(digits, 0, 15);
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    // Happens for very large values: 1e100 has 101 digits in fixed notation, more than the buffer
    // holds, and is written as "1e+100".
    if (ec != std::errc()) // too long in fixed notation: the shortest form that reads back as the value
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    std::string s(buffer, end);
    // Zeros are stripped only behind a decimal point; without this test "100" would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // A small negative value can round to nothing: -0.001 with 2 digits is "-0.00", is stripped to
    // "-0" and ends as "0".
    if (s == "-0")
        s = "0";
    return s;
}

namespace {

// Gives two digits for any byte, high half first, so 10 becomes "0a" and the hexadecimal forms
// keep a fixed length.
std::string hex2(std::uint8_t v) {
    const char* digits = "0123456789abcdef";
    return {digits[v >> 4], digits[v & 15]};
}

std::string channels(const Rgba& c) {
    return std::to_string(to_byte(c.r)) + ", " + std::to_string(to_byte(c.g)) + ", " +
           std::to_string(to_byte(c.b));
}

} // namespace

// Leaves the alpha out, so callers for which it matters use rgba_hex or rgba_text.
std::string rgb_hex(const Rgba& c) {
    return "#" + hex2(to_byte(c.r)) + hex2(to_byte(c.g)) + hex2(to_byte(c.b));
}

// The alpha goes last, as parse_hex expects it, and not first as in to_argb.
std::string rgba_hex(const Rgba& c) {
    return rgb_hex(c) + hex2(to_byte(c.a));
}

std::string rgb_text(const Rgba& c) {
    return "rgb(" + channels(c) + ")";
}

// The channels are rounded to bytes, but the alpha is written from its unrounded value with
// `digits` decimals.
std::string rgba_text(const Rgba& c, int digits) {
    return "rgba(" + channels(c) + ", " + format_number(c.a, digits) + ")";
}

// The choice is made on the rounded bytes: an alpha of 0.999 becomes 255 and counts as opaque.
// Only four zero bytes give "transparent"; a red with alpha 0 is written as "rgba(255, 0, 0, 0)"
// so that its channels are not lost.
std::string natural_text(const Rgba& c, int digits) {
    std::uint32_t argb = to_argb(c);
    if (argb == 0)
        return "transparent";
    if ((argb >> 24) == 0xFF) {
        if (auto name = color_name(argb & 0xFFFFFF))
            return *name;
        return rgb_hex(c);
    }
    return rgba_text(c, digits);
}

// Writes the components as they stand, without clamping or converting them, separated by spaces
// and with the alpha behind a slash.
std::string components_text(const Components& c, bool include_alpha, bool as_decimal, int digits) {
    const auto& v = c.values;
    auto num = [&](double x) { return format_number(x, digits); };
    // A fraction of `full`: a percentage, or the plain number when decimals are asked for.
    auto part = [&](double x, double full) { return as_decimal ? num(x) : num(x / full * 100) + "%"; };
    std::string name, body;
    switch (c.model) {
    case Model::Rgb:
        // Decimals leave the channels at 0..1; otherwise they are scaled to 0..255 and still
        // written without a percent sign.
        name = "rgb";
        body = as_decimal ? num(v[0]) + " " + num(v[1]) + " " + num(v[2])
                          : num(v[0] * 255) + " " + num(v[1] * 255) + " " + num(v[2] * 255);
        break;
    case Model::Hsl:
    case Model::Hsv:
    case Model::Hwb:
        name = c.model == Model::Hsl ? "hsl" : c.model == Model::Hsv ? "hsv" : "hwb";
        body = num(v[0]) + " " + part(v[1], 1) + " " + part(v[2], 1);
        break;
    case Model::Cmyk:
        name = "device-cmyk";
        body = part(v[0], 1) + " " + part(v[1], 1) + " " + part(v[2], 1) + " " + part(v[3], 1);
        break;
    case Model::Lab:
        name = "lab";
        // Lab lightness is already on a scale of 100, so the sign is appended without scaling.
        // Oklab's goes through part(), where 0.5 becomes "50%".
        body = (as_decimal ? num(v[0]) : num(v[0]) + "%") + " " + num(v[1]) + " " + num(v[2]);
        break;
    case Model::Oklab:
        name = "oklab";
        body = part(v[0], 1) + " " + num(v[1]) + " " + num(v[2]);
        break;
    case Model::Lch:
        name = "lch";
        body = (as_decimal ? num(v[0]) : num(v[0]) + "%") + " " + num(v[1]) + " " + num(v[2]);
        break;
    case Model::Oklch:
        name = "oklch";
        body = part(v[0], 1) + " " + num(v[1]) + " " + num(v[2]);
        break;
    }
    // The alpha follows the same switch as the components: 0.5 is written as "50%", or as "0.5"
    // when decimals are asked for.
    if (include_alpha)
        body += " / " + part(c.alpha, 1);
    return name + "(" + body + ")";
}

} // namespace pexalo::standin::drawing
