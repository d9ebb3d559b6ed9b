#include "standin/css/computed_lengths.h"

#include "standin/css/length_units.h"
#include "standin/css/syntax.h"
#include "standin/css/values.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pexalo::standin::css {

namespace {

// The font size a user agent starts from, which `medium` names.
constexpr double kMediumPx = 16;

// The one token of a value (whitespace aside), or null.
std::optional<Token> single_token(const std::string& value) {
    std::vector<Token> tokens = tokenize(preprocess(value));
    std::optional<Token> found;
    for (const Token& t : tokens) {
        if (t.is(TokenType::Whitespace) || t.is(TokenType::EndOfFile))
            continue;
        if (found)
            return std::nullopt;
        found = t;
    }
    return found;
}

// A length in absolute units (a bare 0 included), in pixels.
std::optional<double> absolute_px(const std::string& value) {
    std::optional<Token> t = single_token(value);
    if (!t)
        return std::nullopt;
    if (t->is(TokenType::Number) && t->number == 0)
        return 0.0;
    if (!t->is(TokenType::Dimension))
        return std::nullopt;
    std::optional<double> factor = px_per_unit(t->value);
    return factor ? std::optional<double>(t->number * *factor) : std::nullopt;
}

// A computed font size in pixels: an absolute length or an absolute size keyword.
std::optional<double> font_px(const std::string& value) {
    static constexpr std::pair<std::string_view, double> kSizes[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
        {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
    for (const auto& [name, px] : kSizes)
        if (iequals(value, name))
            return px;
    return absolute_px(value);
}

std::string px(double value) {
    return format_number(value) + "px";
}

std::optional<double> percentage(const std::string& value) {
    std::optional<Token> t = single_token(value);
    return t && t->is(TokenType::Percentage) ? std::optional<double>(t->number / 100) : std::nullopt;
}

bool mentions_em(const std::string& value) {
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
        if ((value[i] == 'e' || value[i] == 'E') && (value[i + 1] == 'm' || value[i + 1] == 'M'))
            return true;
    return false;
}

// Every `em` dimension of the value in pixels; strings, URLs and names are tokens of their own, so they
// are left alone.
std::string resolve_em(const std::string& value, double font_size) {
    if (!mentions_em(value))
        return value;
    const std::string text = preprocess(value);
    std::string out;
    std::size_t copied = 0;
    for (const Token& t : tokenize(text)) {
        if (!t.is(TokenType::Dimension) || !iequals(t.value, "em"))
            continue;
        out.append(text, copied, t.begin - copied);
        out += px(t.number * font_size);
        copied = t.end;
    }
    if (copied == 0)
        return value;
    out.append(text, copied, std::string::npos);
    return out;
}

void resolve_font_size(std::string& value, std::optional<double> parent_size) {
    if (!parent_size)
        return;
    // larger and smaller step by the ratio CSS Fonts suggests.
    if (std::optional<double> share = percentage(value))
        value = px(*share * *parent_size);
    else if (iequals(value, "larger"))
        value = px(*parent_size * 1.2);
    else if (iequals(value, "smaller"))
        value = px(*parent_size / 1.2);
    else
        value = resolve_em(value, *parent_size);
}

// A font weight as CSS Fonts computes it: a number, bolder and lighter from the parent's.
void resolve_font_weight(std::string& value, const ComputedValues* parent) {
    std::optional<Token> t = single_token(value);
    if (t && t->is(TokenType::Number))
        return;
    double inherited = 400;
    if (parent)
        if (std::optional<Token> p = single_token(parent->at("font-weight")); p && p->is(TokenType::Number))
            inherited = p->number;
    double weight;
    if (iequals(value, "normal"))
        weight = 400;
    else if (iequals(value, "bold"))
        weight = 700;
    else if (iequals(value, "bolder"))
        weight = inherited < 350 ? 400 : inherited < 550 ? 700 : inherited < 750 ? 900 : inherited;
    else if (iequals(value, "lighter"))
        weight = inherited < 100 ? inherited : inherited < 550 ? 100 : inherited < 750 ? 400 : 700;
    else
        return;
    value = format_number(weight);
}

// The line height in pixels: a length, or a number of font sizes; null for `normal`, which fonts decide.
std::optional<double> line_height_px(const std::string& value, double font_size) {
    if (std::optional<double> length = absolute_px(value))
        return length;
    std::optional<Token> t = single_token(value);
    if (t && t->is(TokenType::Number))
        return t->number * font_size;
    return std::nullopt;
}

} // namespace

namespace {

// A border or outline width as CSS 2 computes it: an absolute length, 0 where the line's style draws none.
void resolve_line_widths(ComputedValues& own) {
    static constexpr std::pair<std::string_view, std::string_view> kLines[] = {
        {"border-top-width", "border-top-style"},
        {"border-right-width", "border-right-style"},
        {"border-bottom-width", "border-bottom-style"},
        {"border-left-width", "border-left-style"},
        {"outline-width", "outline-style"}};
    static constexpr std::pair<std::string_view, double> kWidths[] = {
        {"thin", 1}, {"medium", 3}, {"thick", 5}};
    for (const auto& [width, style] : kLines) {
        auto w = own.find(width);
        auto st = own.find(style);
        if (w == own.end() || st == own.end())
            continue;
        if (iequals(st->second, "none") || iequals(st->second, "hidden")) {
            w->second = "0px";
            continue;
        }
        for (const auto& [keyword, px_value] : kWidths)
            if (iequals(w->second, keyword))
                w->second = px(px_value);
    }
}

// Lengths in absolute units as CSS computes them, in pixels; a bare 0 is 0px (but a line height of 0, which
// is a number), and so is any number where SVG reads a number as user units. What else a value holds
// (keywords, percentages, relative units) stays.
void resolve_absolute_lengths(ComputedValues& own) {
    static constexpr std::string_view kLengths[] = {"margin-top",     "margin-right",   "margin-bottom",
                                                    "margin-left",    "padding-top",    "padding-right",
                                                    "padding-bottom", "padding-left",   "top",
                                                    "right",          "bottom",         "left",
                                                    "width",          "height",         "min-width",
                                                    "min-height",     "max-width",      "max-height",
                                                    "text-indent",    "letter-spacing", "word-spacing",
                                                    "vertical-align", "line-height",    "border-spacing",
                                                    "marker-offset",  "stroke-width",   "stroke-dashoffset",
                                                    "baseline-shift", "kerning"};
    static constexpr std::string_view kUserUnits[] = {"stroke-width", "stroke-dashoffset", "baseline-shift",
                                                      "kerning"};
    for (std::string_view name : kLengths) {
        auto it = own.find(name);
        if (it == own.end())
            continue;
        const bool numbers =
            std::find(std::begin(kUserUnits), std::end(kUserUnits), name) != std::end(kUserUnits);
        const std::string text = preprocess(it->second);
        std::string out;
        std::size_t copied = 0;
        for (const Token& t : tokenize(text)) {
            std::optional<double> factor;
            if (t.is(TokenType::Dimension))
                factor = px_per_unit(t.value);
            else if (t.is(TokenType::Number) && (numbers || (t.number == 0 && name != "line-height")))
                factor = 1;
            if (!factor)
                continue;
            out.append(text, copied, t.begin - copied);
            out += px(t.number * *factor);
            copied = t.end;
        }
        if (copied == 0)
            continue;
        out.append(text, copied, std::string::npos);
        it->second = out;
    }
}

void resolve_font_relative(ComputedValues& own, const ComputedValues* parent) {
    auto font = own.find("font-size");
    if (font == own.end())
        return;
    const std::optional<double> parent_size = parent ? font_px(parent->at("font-size")) : kMediumPx;
    resolve_font_size(font->second, parent_size);
    const std::optional<double> size = font_px(font->second);
    if (!size)
        return;
    // An absolute size keyword computes to its length.
    if (single_token(font->second) && single_token(font->second)->is(TokenType::Ident))
        font->second = px(*size);
    for (auto& [name, value] : own) {
        if (name == "font-size")
            continue;
        if (name == "line-height" || name == "vertical-align")
            continue; // below, once the line height is known
        value = resolve_em(value, *size);
    }
    auto line_height = own.find("line-height");
    auto align = own.find("vertical-align");
    if (line_height == own.end() || align == own.end())
        return;
    if (std::optional<double> share = percentage(line_height->second))
        line_height->second = px(*share * *size);
    else
        line_height->second = resolve_em(line_height->second, *size);
    if (std::optional<double> share = percentage(align->second)) {
        if (std::optional<double> line = line_height_px(line_height->second, *size))
            align->second = px(*share * *line);
    } else {
        align->second = resolve_em(align->second, *size);
    }
}

} // namespace

void resolve_relative_lengths(ComputedValues& own, const ComputedValues* parent) {
    resolve_line_widths(own);
    if (auto weight = own.find("font-weight"); weight != own.end())
        resolve_font_weight(weight->second, parent);
    resolve_font_relative(own, parent);
    resolve_absolute_lengths(own);
}

} // namespace pexalo::standin::css
