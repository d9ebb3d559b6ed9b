#include "standin/rendering/transform_property.h"

#include "standin/css/tokenizer.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace pexalo::standin::rendering {

namespace {

using css::Token;
using css::TokenType;

// An affine matrix in doubles, so that a product whose coefficients leave the float range on the way
// back into it is taken as it is.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // this * other: `other` is applied first.
    Affine then(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
};

struct Unit {
    std::string_view name;
    double factor;
};

// Lengths in user units (pixels), 96 to the inch.
constexpr std::array<Unit, 7> kLengths{{
    {"px", 1},
    {"in", 96},
    {"cm", 96 / 2.54},
    {"mm", 96 / 25.4},
    {"q", 96 / 101.6},
    {"pt", 96.0 / 72},
    {"pc", 16},
}};

// Angles in radians.
constexpr std::array<Unit, 4> kAngles{{
    {"deg", std::numbers::pi / 180},
    {"grad", std::numbers::pi / 200},
    {"rad", 1},
    {"turn", 2 * std::numbers::pi},
}};

// A number, or a dimension of one of `units`; a bare number is taken in the first unit, as the engine takes
// it, where CSS asks for a unit.
template <std::size_t N> std::optional<double> measure(const Token& t, const std::array<Unit, N>& units) {
    if (t.out_of_range)
        return std::nullopt;
    if (t.is(TokenType::Number))
        return t.number * units[0].factor;
    if (t.is(TokenType::Dimension))
        for (const Unit& unit : units)
            if (css::iequals(t.value, unit.name))
                return t.number * unit.factor;
    return std::nullopt;
}

std::optional<double> number(const Token& t) {
    if (t.out_of_range || !t.is(TokenType::Number))
        return std::nullopt;
    return t.number;
}

// The values of `args` as `read` reads each, or nothing when one of them does not read.
template <class Read> std::optional<std::vector<double>> read_all(const std::vector<Token>& args, Read read) {
    std::vector<double> out;
    for (const Token& t : args) {
        std::optional<double> v = read(t);
        if (!v)
            return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// The matrix of one function of `args`, or nothing when the arguments do not fit it.
std::optional<Affine> function_matrix(std::string_view name, const std::vector<Token>& args) {
    const std::size_t n = args.size();
    auto numbers = [&] { return read_all(args, number); };
    auto each = [&](const auto& units) {
        return read_all(args, [&](const Token& t) { return measure(t, units); });
    };
    const std::string lower = css::ascii_lower(name);
    if (lower == "matrix" && n == 6) {
        auto v = numbers();
        if (!v)
            return std::nullopt;
        return Affine{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]};
    }
    if ((lower == "translate" && (n == 1 || n == 2)) ||
        ((lower == "translatex" || lower == "translatey") && n == 1)) {
        auto v = each(kLengths);
        if (!v)
            return std::nullopt;
        const double x = lower == "translatey" ? 0 : (*v)[0];
        const double y = lower == "translatey" ? (*v)[0] : n == 2 ? (*v)[1] : 0;
        return Affine{1, 0, 0, 1, x, y};
    }
    if ((lower == "scale" && (n == 1 || n == 2)) || ((lower == "scalex" || lower == "scaley") && n == 1)) {
        auto v = numbers();
        if (!v)
            return std::nullopt;
        const double x = lower == "scaley" ? 1 : (*v)[0];
        const double y = lower == "scalex" ? 1 : lower == "scaley" ? (*v)[0] : n == 2 ? (*v)[1] : (*v)[0];
        return Affine{x, 0, 0, y, 0, 0};
    }
    if (lower == "rotate" && n == 1) {
        auto v = each(kAngles);
        if (!v)
            return std::nullopt;
        const double angle = (*v)[0];
        return Affine{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    }
    if ((lower == "skew" && (n == 1 || n == 2)) || ((lower == "skewx" || lower == "skewy") && n == 1)) {
        auto v = each(kAngles);
        if (!v)
            return std::nullopt;
        const double x = lower == "skewy" ? 0 : (*v)[0];
        const double y = lower == "skewy" ? (*v)[0] : n == 2 ? (*v)[1] : 0;
        return Affine{1, std::tan(y), std::tan(x), 1, 0, 0};
    }
    return std::nullopt;
}

void skip_space(const std::vector<Token>& tokens, std::size_t& at) {
    while (tokens[at].is(TokenType::Whitespace))
        ++at;
}

// The arguments of the function whose name token stands before `at`, up to its ")": values taken apart by
// commas, each a number, a dimension or a percentage. Nothing for any other shape.
std::optional<std::vector<Token>> arguments(const std::vector<Token>& tokens, std::size_t& at) {
    std::vector<Token> args;
    skip_space(tokens, at);
    if (tokens[at].is(TokenType::RightParen)) {
        ++at;
        return args;
    }
    for (;;) {
        const Token& t = tokens[at];
        if (!t.is(TokenType::Number) && !t.is(TokenType::Dimension) && !t.is(TokenType::Percentage))
            return std::nullopt;
        args.push_back(t);
        ++at;
        skip_space(tokens, at);
        if (tokens[at].is(TokenType::RightParen)) {
            ++at;
            return args;
        }
        if (!tokens[at].is(TokenType::Comma))
            return std::nullopt;
        ++at;
        skip_space(tokens, at);
    }
}

} // namespace

std::optional<svg::Matrix> transform_property_matrix(std::string_view value) {
    const std::vector<Token> tokens = css::tokenize(css::preprocess(value));
    std::size_t at = 0;
    skip_space(tokens, at);
    if (tokens[at].is(TokenType::Ident)) {
        const bool identity = css::iequals(tokens[at].value, "none") ||
                              css::iequals(tokens[at].value, "initial") ||
                              css::iequals(tokens[at].value, "unset");
        ++at;
        skip_space(tokens, at);
        if (identity && tokens[at].is(TokenType::EndOfFile))
            return svg::Matrix{};
        return std::nullopt;
    }
    Affine m;
    bool any = false;
    for (skip_space(tokens, at); !tokens[at].is(TokenType::EndOfFile); skip_space(tokens, at)) {
        if (!tokens[at].is(TokenType::Function))
            return std::nullopt;
        const std::string& name = tokens[at++].value;
        std::optional<std::vector<Token>> args = arguments(tokens, at);
        if (!args)
            return std::nullopt;
        std::optional<Affine> f = function_matrix(name, *args);
        if (!f)
            return std::nullopt;
        m = m.then(*f);
        any = true;
    }
    if (!any)
        return std::nullopt;
    return svg::Matrix{float(m.a), float(m.b), float(m.c), float(m.d), float(m.e), float(m.f)};
}

} // namespace pexalo::standin::rendering
