#include "standin/builder/text.h"

#include "standin/builder/keywords.h"
#include "standin/css/tokenizer.h"
#include "standin/runtime/errors.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace pexalo::standin::builder {

namespace {

constexpr std::int64_t ticks_per_second = 10'000'000;

[[noreturn]] void refuse(const std::string& message) {
    throw ArgumentError(message);
}

// The fraction of a tick count in seconds, without trailing zeros (".5", ".0000001"), or "".
std::string fraction(std::int64_t ticks) {
    if (ticks == 0)
        return {};
    char digits[8];
    std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(ticks));
    std::string text(digits);
    text.erase(text.find_last_not_of('0') + 1);
    return "." + text;
}

bool name_start(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool name_char(unsigned char c) {
    return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

std::string number(double value, const char* parameter) {
    if (!std::isfinite(value))
        refuse(std::string("'") + parameter + "' must be a finite number");
    if (value == 0)
        return "0";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string integer(std::int64_t value) {
    return std::to_string(value);
}

const char* length_unit(std::int32_t length_type) {
    return keyword(Kw::LengthType, length_type).c_str();
}

std::string length(double value, std::int32_t length_type, const char* parameter) {
    const char* unit = length_unit(length_type);
    return number(value, parameter) + unit;
}

std::string numbers(const std::vector<double>& values, std::string_view separator, const char* parameter) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += separator;
        text += number(values[i], parameter);
    }
    return text;
}

std::string number_optional_number(double first, bool has_second, double second, const char* first_parameter,
                                   const char* second_parameter) {
    std::string text = number(first, first_parameter);
    if (has_second)
        text += " " + number(second, second_parameter);
    return text;
}

std::string color(const ShlColorObject& value) {
    char text[64];
    if (value.a == 255) {
        std::snprintf(text, sizeof text, "#%02x%02x%02x", value.r, value.g, value.b);
        return text;
    }
    // The fewest decimals of alpha that still give back the same byte.
    std::string alpha;
    double scale = 1;
    for (int digits = 1; digits <= 6 && alpha.empty(); ++digits) {
        scale *= 10;
        double rounded = std::round(value.a / 255.0 * scale) / scale;
        if (std::lround(rounded * 255.0) == value.a)
            alpha = number(rounded);
    }
    std::snprintf(text, sizeof text, "rgba(%u, %u, %u, %s)", value.r, value.g, value.b, alpha.c_str());
    return text;
}

std::string clock_value(std::int64_t ticks) {
    std::string sign;
    std::uint64_t magnitude = static_cast<std::uint64_t>(ticks);
    if (ticks < 0) {
        sign = "-";
        magnitude = 0 - magnitude;
    }
    std::uint64_t seconds = magnitude / ticks_per_second;
    std::int64_t rest = static_cast<std::int64_t>(magnitude % ticks_per_second);
    return sign + std::to_string(seconds) + fraction(rest) + "s";
}

std::string wallclock(std::int64_t ticks_and_kind) {
    constexpr std::int64_t ticks_mask = (std::int64_t{1} << 62) - 1;
    constexpr std::int64_t ticks_per_day = ticks_per_second * 86400;
    constexpr std::int64_t days_to_1970 = 719162; // 0001-01-01 to 1970-01-01
    std::int64_t ticks = ticks_and_kind & ticks_mask;
    int kind = static_cast<int>((static_cast<std::uint64_t>(ticks_and_kind) >> 62) & 3);

    using namespace std::chrono;
    sys_days day{days(ticks / ticks_per_day - days_to_1970)};
    year_month_day date{day};
    std::int64_t in_day = ticks % ticks_per_day;
    std::int64_t seconds = in_day / ticks_per_second;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text + fraction(in_day % ticks_per_second) + (kind == 1 ? "Z" : "");
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

bool is_ncname(std::string_view name) {
    if (name.empty() || !name_start(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!name_char(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool is_qualified_name(std::string_view name) {
    std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return is_ncname(name);
    return is_ncname(name.substr(0, colon)) && is_ncname(name.substr(colon + 1));
}

void check_attribute_name(std::string_view name) {
    if (!is_qualified_name(name))
        refuse("'" + std::string(name) + "' is not a valid attribute name");
}

void check_css_text(std::string_view text, CssPlace place, const char* parameter) {
    using css::TokenType;
    // A mark after the text: when the tokenizer doesn't reach it as a token of its own, a string, url or
    // comment of the text ran on into it.
    const std::string input = css::preprocess(std::string(text) + "\n_");
    const std::vector<css::Token> tokens = css::tokenize(input);
    bool contained = tokens.size() >= 2 && tokens[tokens.size() - 2].is(TokenType::Ident) &&
                     tokens[tokens.size() - 2].begin + 1 == input.size();
    std::vector<TokenType> open; // the closers that the brackets opened so far need
    for (std::size_t i = 0; contained && i + 2 < tokens.size(); ++i) {
        const css::Token& t = tokens[i];
        switch (t.type) {
        case TokenType::BadString:
        case TokenType::BadUrl:
            contained = false;
            break;
        case TokenType::Function:
        case TokenType::LeftParen:
            open.push_back(TokenType::RightParen);
            break;
        case TokenType::LeftBracket:
            open.push_back(TokenType::RightBracket);
            break;
        case TokenType::LeftBrace:
            contained = !open.empty();
            open.push_back(TokenType::RightBrace);
            break;
        case TokenType::RightParen:
        case TokenType::RightBracket:
        case TokenType::RightBrace:
            contained = !open.empty() && open.back() == t.type;
            if (contained)
                open.pop_back();
            break;
        case TokenType::Semicolon:
            contained = !open.empty() || place == CssPlace::Declarations;
            break;
        default:
            contained = t.closer == 0;
        }
    }
    if (!contained || !open.empty())
        throw ArgumentError("'" + std::string(parameter) + "' must be CSS that stays in its place: '" +
                            std::string(text) +
                            "' ends it early or leaves a bracket, string or comment open");
}

} // namespace pexalo::standin::builder
