#include "standin/css/media_queries.h"

#include "standin/css/length_units.h"
#include "standin/css/syntax.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pexalo::standin::css {

namespace {

// The initial font size, which em and rem mean in a media query.
constexpr double kFontPx = 16;

std::optional<double> unit_px(std::string_view unit) {
    if (iequals(unit, "em") || iequals(unit, "rem"))
        return kFontPx;
    return px_per_unit(unit);
}

using Parts = std::vector<const ComponentValue*>;

Parts non_blank(const Components& values) {
    Parts parts;
    for (const ComponentValue& v : values)
        if (!v.is_whitespace() && !v.is(TokenType::EndOfFile))
            parts.push_back(&v);
    return parts;
}

// A value in a feature test: a number, a length in px or a resolution in dppx.
enum class Kind { Number, Length, Resolution };
struct Quantity {
    double value = 0;
    Kind kind = Kind::Number;
};

std::optional<Quantity> token_quantity(const Token& t) {
    if (t.is(TokenType::Number))
        return Quantity{t.number, Kind::Number};
    if (!t.is(TokenType::Dimension))
        return std::nullopt;
    if (std::optional<double> factor = unit_px(t.value))
        return Quantity{t.number * *factor, Kind::Length};
    if (iequals(t.value, "dppx") || iequals(t.value, "x"))
        return Quantity{t.number, Kind::Resolution};
    if (iequals(t.value, "dpi"))
        return Quantity{t.number / 96, Kind::Resolution};
    if (iequals(t.value, "dpcm"))
        return Quantity{t.number * 2.54 / 96, Kind::Resolution};
    return std::nullopt;
}

// The math functions calc(), min(), max() and clamp() of CSS Values, which stand wherever a number, length
// or resolution does. Terms of a sum or a comparison are of one kind; a product has a number on one side,
// and a quotient a number other than zero below. Nesting is bounded by the parser's depth limit.
class Math {
public:
    // A token, or a math function; parentheses of their own stand only inside one.
    static std::optional<Quantity> of(const ComponentValue& v) {
        if (v.kind == ComponentValue::Kind::Token)
            return token_quantity(v.token);
        if (!v.is_function())
            return std::nullopt;
        const Parts parts = non_blank(v.children);
        if (iequals(v.token.value, "calc"))
            return sum(parts);
        const std::vector<Parts> args = arguments(parts);
        std::vector<Quantity> values;
        for (const Parts& arg : args) {
            std::optional<Quantity> q = sum(arg);
            if (!q || (!values.empty() && q->kind != values[0].kind))
                return std::nullopt;
            values.push_back(*q);
        }
        auto less = [](const Quantity& a, const Quantity& b) { return a.value < b.value; };
        const std::string& name = v.token.value;
        if (values.empty() || (iequals(name, "clamp") && values.size() != 3))
            return std::nullopt;
        if (iequals(name, "min"))
            return *std::min_element(values.begin(), values.end(), less);
        if (iequals(name, "max"))
            return *std::max_element(values.begin(), values.end(), less);
        if (iequals(name, "clamp"))
            return std::max(values[0], std::min(values[1], values[2], less), less);
        return std::nullopt;
    }

private:
    static std::vector<Parts> arguments(const Parts& parts) {
        std::vector<Parts> args(1);
        for (const ComponentValue* p : parts)
            if (p->is(TokenType::Comma))
                args.emplace_back();
            else
                args.back().push_back(p);
        return args;
    }

    // "+" and "-" take whitespace on both sides; the parts point into one list, so their neighbours there
    // tell.
    static bool spaced(const ComponentValue* op) {
        return (op - 1)->is_whitespace() && (op + 1)->is_whitespace();
    }

    static std::optional<Quantity> sum(const Parts& parts) {
        std::size_t i = 0;
        std::optional<Quantity> total = product(parts, i);
        while (total && i < parts.size()) {
            const ComponentValue* op = parts[i];
            if (!(op->is_delim('+') || op->is_delim('-')) || i + 1 >= parts.size() || !spaced(op))
                return std::nullopt;
            std::optional<Quantity> term = product(parts, ++i);
            if (!term || term->kind != total->kind)
                return std::nullopt;
            total->value += op->is_delim('+') ? term->value : -term->value;
        }
        return total && std::isfinite(total->value) ? total : std::nullopt;
    }

    static std::optional<Quantity> product(const Parts& parts, std::size_t& i) {
        std::optional<Quantity> result = factor(parts, i);
        while (result && i < parts.size() && (parts[i]->is_delim('*') || parts[i]->is_delim('/'))) {
            const bool times = parts[i]->is_delim('*');
            std::optional<Quantity> next = factor(parts, ++i);
            if (!next)
                return std::nullopt;
            if (times && result->kind == Kind::Number)
                std::swap(*result, *next);
            if (next->kind != Kind::Number || (!times && next->value == 0))
                return std::nullopt;
            result->value = times ? result->value * next->value : result->value / next->value;
        }
        return result;
    }

    static std::optional<Quantity> factor(const Parts& parts, std::size_t& i) {
        if (i >= parts.size())
            return std::nullopt;
        const ComponentValue& v = *parts[i++];
        if (v.is(TokenType::Ident) && iequals(v.token.value, "e"))
            return Quantity{std::exp(1.0), Kind::Number};
        if (v.is(TokenType::Ident) && iequals(v.token.value, "pi"))
            return Quantity{std::acos(-1.0), Kind::Number};
        if (v.is_block(TokenType::LeftParen))
            return sum(non_blank(v.children));
        return of(v);
    }
};

std::optional<double> of_kind(const ComponentValue& v, Kind kind) {
    std::optional<Quantity> q = Math::of(v);
    return q && q->kind == kind ? std::optional<double>(q->value) : std::nullopt;
}

// A length, or a plain 0 (a number token: calc(0) is a number, not a length).
std::optional<double> length_of(const Parts& value) {
    if (value.size() != 1)
        return std::nullopt;
    if (value[0]->is(TokenType::Number) && value[0]->token.number == 0)
        return 0.0;
    return of_kind(*value[0], Kind::Length);
}

std::optional<double> ratio_of(const Parts& value) {
    if (value.size() == 1)
        return of_kind(*value[0], Kind::Number);
    if (value.size() != 3 || !value[1]->is_delim('/'))
        return std::nullopt;
    std::optional<double> a = of_kind(*value[0], Kind::Number), b = of_kind(*value[2], Kind::Number);
    return a && b && *b != 0 ? std::optional<double>(*a / *b) : std::nullopt;
}

std::optional<double> dppx_of(const Parts& value) {
    return value.size() == 1 ? of_kind(*value[0], Kind::Resolution) : std::nullopt;
}

// An integer token, or a math function that gives a number, rounded to the nearest integer as CSS Values
// rounds one where an integer stands.
std::optional<double> integer_of(const Parts& value) {
    if (value.size() != 1)
        return std::nullopt;
    if (value[0]->is_function()) {
        std::optional<double> n = of_kind(*value[0], Kind::Number);
        return n ? std::optional<double>(std::floor(*n + 0.5)) : std::nullopt;
    }
    if (!value[0]->is(TokenType::Number) || !value[0]->token.integer)
        return std::nullopt;
    return value[0]->token.number;
}

enum class Op { Less, LessEqual, Equal, GreaterEqual, Greater };

bool compare(double actual, Op op, double wanted) {
    const double tolerance = 1e-9 * std::max(1.0, std::abs(wanted));
    switch (op) {
    case Op::Less:
        return actual < wanted - tolerance;
    case Op::LessEqual:
        return actual <= wanted + tolerance;
    case Op::Equal:
        return std::abs(actual - wanted) <= tolerance;
    case Op::GreaterEqual:
        return actual >= wanted - tolerance;
    case Op::Greater:
        return actual > wanted + tolerance;
    }
    return false;
}

Op flipped(Op op) {
    switch (op) {
    case Op::Less:
        return Op::Greater;
    case Op::LessEqual:
        return Op::GreaterEqual;
    case Op::Greater:
        return Op::Less;
    case Op::GreaterEqual:
        return Op::LessEqual;
    default:
        return op;
    }
}

// A range feature: its actual value and how the value of a test is read. `known` is false when the feature
// can't be judged here (a viewport of no size); it then holds.
struct Feature {
    bool known = false;
    double actual = 0;
    std::optional<double> (*read)(const Parts&) = nullptr;
};

// The environment is a colour bitmap screen (or a colour printer) of 8 bits per component with no colour
// table, driven by no pointing device and no script.
Feature feature(std::string_view name, const MediaEnvironment& env) {
    if (name == "width" || name == "device-width")
        return {env.width.has_value(), env.width.value_or(0), length_of};
    if (name == "height" || name == "device-height")
        return {env.height.has_value(), env.height.value_or(0), length_of};
    if (name == "aspect-ratio" || name == "device-aspect-ratio") {
        const bool known = env.width && env.height && *env.height > 0;
        return {known, known ? *env.width / *env.height : 0, ratio_of};
    }
    if (name == "resolution")
        return {true, 1, dppx_of};
    if (name == "color")
        return {true, 8, integer_of};
    if (name == "color-index" || name == "monochrome")
        return {true, 0, integer_of};
    return {};
}

// A discrete feature: the keyword it has here and the keywords it can be tested against; false in a
// boolean test when it has "none", "no-preference" or (grid) 0. Null for a feature that is not known.
struct Discrete {
    const char* value;
    std::array<const char*, 4> values; // unused places are null
};

const Discrete* discrete(std::string_view name, const MediaEnvironment& env) {
    static const std::pair<const char*, Discrete> screen[] = {
        {"orientation", {"", {"portrait", "landscape"}}}, // from the viewport
        {"grid", {"0", {"0", "1"}}},
        {"scan", {"progressive", {"interlace", "progressive"}}},
        {"update", {"fast", {"none", "slow", "fast"}}},
        {"overflow-block", {"scroll", {"none", "scroll", "paged"}}},
        {"overflow-inline", {"scroll", {"none", "scroll"}}},
        {"color-gamut", {"srgb", {"srgb", "p3", "rec2020"}}},
        {"dynamic-range", {"standard", {"standard", "high"}}},
        {"video-dynamic-range", {"standard", {"standard", "high"}}},
        {"pointer", {"none", {"none", "coarse", "fine"}}},
        {"any-pointer", {"none", {"none", "coarse", "fine"}}},
        {"hover", {"none", {"none", "hover"}}},
        {"any-hover", {"none", {"none", "hover"}}},
        {"scripting", {"none", {"none", "initial-only", "enabled"}}},
        {"prefers-color-scheme", {"light", {"light", "dark"}}},
        {"prefers-contrast", {"no-preference", {"no-preference", "less", "more", "custom"}}},
        {"prefers-reduced-motion", {"no-preference", {"no-preference", "reduce"}}},
        {"prefers-reduced-transparency", {"no-preference", {"no-preference", "reduce"}}},
        {"prefers-reduced-data", {"no-preference", {"no-preference", "reduce"}}},
        {"forced-colors", {"none", {"none", "active"}}},
        {"inverted-colors", {"none", {"none", "inverted"}}},
    };
    // Paper is laid out in pages and can't be updated once printed.
    static const std::pair<const char*, Discrete> print[] = {
        {"update", {"none", {"none", "slow", "fast"}}},
        {"overflow-block", {"paged", {"none", "scroll", "paged"}}},
        {"overflow-inline", {"none", {"none", "scroll"}}},
    };
    if (env.print)
        for (const auto& [n, d] : print)
            if (name == n)
                return &d;
    for (const auto& [n, d] : screen)
        if (name == n)
            return &d;
    return nullptr;
}

// The three values of a condition: a feature that is not known, or a value that is not one of its own,
// is neither true nor false; a query that comes out unknown matches nothing.
enum class Tri { False, True, Unknown };

Tri tri(bool b) {
    return b ? Tri::True : Tri::False;
}
Tri operator!(Tri t) {
    return t == Tri::Unknown ? t : tri(t == Tri::False);
}
Tri operator&&(Tri a, Tri b) {
    if (a == Tri::False || b == Tri::False)
        return Tri::False;
    return a == Tri::True && b == Tri::True ? Tri::True : Tri::Unknown;
}
Tri operator||(Tri a, Tri b) {
    if (a == Tri::True || b == Tri::True)
        return Tri::True;
    return a == Tri::False && b == Tri::False ? Tri::False : Tri::Unknown;
}

class Judge {
public:
    explicit Judge(const MediaEnvironment& env) : m_env(env) {}
    bool malformed() const { return m_malformed; }

    // A condition: "not" one, or features and nested conditions joined by "and" or (where `with_or`) by "or".
    Tri condition(const Parts& parts, std::size_t i = 0, bool with_or = true) {
        if (i < parts.size() && ident(*parts[i], "not"))
            return !in_parens(parts, i + 1, true);
        Tri result = in_parens(parts, i, false);
        std::optional<bool> conjunction;
        for (i += 1; i < parts.size(); i += 2) {
            const bool is_and = ident(*parts[i], "and"), is_or = ident(*parts[i], "or");
            if ((!is_and && !(is_or && with_or)) || i + 1 >= parts.size() ||
                (conjunction && *conjunction != is_and))
                return fail();
            conjunction = is_and;
            const Tri next = in_parens(parts, i + 1, false);
            result = is_and ? result && next : result || next;
        }
        return result;
    }

    // A media query: [not|only] type [and condition without "or"], or a condition.
    Tri query(const Parts& parts) {
        if (parts.empty())
            return fail();
        std::size_t i = 0;
        bool negate = false;
        if (parts[0]->is(TokenType::Ident) && parts.size() > 1 && parts[1]->is(TokenType::Ident) &&
            (ident(*parts[0], "not") || ident(*parts[0], "only"))) {
            negate = ident(*parts[0], "not");
            i = 1;
        }
        if (!parts[i]->is(TokenType::Ident) || ident(*parts[i], "not"))
            return condition(parts, i);
        const std::string& type = parts[i]->token.value;
        for (const char* reserved : {"only", "and", "or", "layer"})
            if (iequals(type, reserved))
                return fail(); // no media type has these names
        Tri result = tri(iequals(type, "all") || iequals(type, m_env.print ? "print" : "screen"));
        if (i + 1 < parts.size()) {
            if (!ident(*parts[i + 1], "and") || i + 2 >= parts.size() || ident(*parts[i + 2], "only"))
                return fail();
            result = condition(Parts(parts.begin() + std::ptrdiff_t(i + 2), parts.end()), 0, false) && result;
        }
        // An unknown condition leaves the query unknown, negated or not.
        return negate ? !result : result;
    }

private:
    static bool ident(const ComponentValue& v, const char* word) {
        return v.is(TokenType::Ident) && iequals(v.token.value, word);
    }

    Tri fail() {
        m_malformed = true;
        return Tri::False;
    }

    // The parenthesised part at `i`: a nested condition or a feature test. After "not" it must be the last.
    Tri in_parens(const Parts& parts, std::size_t i, bool alone) {
        if (i >= parts.size() || !parts[i]->is_block(TokenType::LeftParen) ||
            (alone && i + 1 != parts.size()))
            return fail();
        Parts inside = non_blank(parts[i]->children);
        if (!inside.empty() && (inside[0]->is_block(TokenType::LeftParen) || ident(*inside[0], "not")))
            return condition(inside);
        return test(inside);
    }

    // Splits a feature test at its comparison operators.
    Tri test(const Parts& inside) {
        if (inside.size() == 1 && inside[0]->is(TokenType::Ident))
            return boolean(inside[0]->token.value);
        if (inside.size() >= 3 && inside[0]->is(TokenType::Ident) && inside[1]->is(TokenType::Colon))
            return plain(inside[0]->token.value, Parts(inside.begin() + 2, inside.end()));
        std::vector<Parts> groups(1);
        std::vector<Op> ops;
        for (std::size_t k = 0; k < inside.size(); ++k) {
            std::optional<Op> op = operator_at(inside, k);
            if (!op) {
                groups.back().push_back(inside[k]);
                continue;
            }
            ops.push_back(*op);
            groups.emplace_back();
        }
        return range(groups, ops);
    }

    static std::optional<Op> operator_at(const Parts& inside, std::size_t& k) {
        const ComponentValue& v = *inside[k];
        // "<=" and ">=" take no whitespace inside; the parts point into one list, so neighbours there
        // had nothing between them.
        const bool equals_next =
            k + 1 < inside.size() && inside[k + 1]->is_delim('=') && inside[k + 1] == &v + 1;
        if (v.is_delim('='))
            return Op::Equal;
        if (v.is_delim('<'))
            return equals_next ? (++k, Op::LessEqual) : Op::Less;
        if (v.is_delim('>'))
            return equals_next ? (++k, Op::GreaterEqual) : Op::Greater;
        return std::nullopt;
    }

    Tri boolean(const std::string& name) {
        if (const Discrete* d = discrete(name, m_env)) {
            const std::string_view value = d->value;
            return tri(value != "none" && value != "0" && value != "no-preference");
        }
        Feature f = feature(name, m_env);
        if (!f.read)
            return Tri::Unknown;
        return tri(!f.known || f.actual != 0);
    }

    Tri plain(std::string name, const Parts& value) {
        Op op = Op::Equal;
        if (name.rfind("min-", 0) == 0 || name.rfind("max-", 0) == 0) {
            op = name[1] == 'i' ? Op::GreaterEqual : Op::LessEqual;
            name.erase(0, 4);
            if (discrete(name, m_env) != nullptr)
                return Tri::Unknown; // a discrete feature takes no prefix
        }
        if (name == "orientation")
            return orientation(value);
        if (const Discrete* d = discrete(name, m_env))
            return keyword(*d, value);
        Feature f = feature(name, m_env);
        if (!f.read)
            return Tri::Unknown;
        std::optional<double> wanted = f.read(value);
        if (!wanted)
            return Tri::Unknown;
        return tri(!f.known || compare(f.actual, op, *wanted));
    }

    // A keyword, or for grid the integer 0 or 1, compared with the feature's own.
    static Tri keyword(const Discrete& d, const Parts& value) {
        if (value.size() != 1)
            return Tri::Unknown;
        const Token& t = value[0]->token;
        std::string_view given;
        if (t.is(TokenType::Ident))
            given = t.value;
        else if (t.is(TokenType::Number) && t.integer && (t.number == 0 || t.number == 1))
            given = t.number == 0 ? "0" : "1";
        for (const char* v : d.values)
            if (v != nullptr && given == v)
                return tri(given == d.value);
        return Tri::Unknown;
    }

    Tri orientation(const Parts& value) {
        if (value.size() != 1 || !(ident(*value[0], "portrait") || ident(*value[0], "landscape")))
            return Tri::Unknown;
        if (!m_env.width || !m_env.height)
            return Tri::True;
        return tri((*m_env.height >= *m_env.width) == ident(*value[0], "portrait"));
    }

    // "name op value", "value op name" or "value op name op value".
    Tri range(const std::vector<Parts>& groups, const std::vector<Op>& ops) {
        if (ops.empty() || ops.size() > 2 ||
            std::any_of(groups.begin(), groups.end(), [](const Parts& g) { return g.empty(); }))
            return fail();
        const std::size_t at = groups.size() == 3                                            ? 1
                               : groups[0].size() == 1 && groups[0][0]->is(TokenType::Ident) ? 0
                                                                                             : 1;
        if (groups[at].size() != 1 || !groups[at][0]->is(TokenType::Ident))
            return fail();
        if (ops.size() == 2 &&
            (ops[0] == Op::Equal || ops[1] == Op::Equal || (ops[0] < Op::Equal) != (ops[1] < Op::Equal)))
            return fail(); // both comparisons point the same way: "a < name < b" or "a > name > b"
        Feature f = feature(groups[at][0]->token.value, m_env);
        if (!f.read)
            return Tri::Unknown;
        bool result = true;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            if (k == at)
                continue;
            std::optional<double> wanted = f.read(groups[k]);
            if (!wanted)
                return Tri::Unknown;
            const Op op = k < at ? flipped(ops[k]) : ops[at];
            result = result && (!f.known || compare(f.actual, op, *wanted));
        }
        return tri(result);
    }

    const MediaEnvironment& m_env;
    bool m_malformed = false;
};

} // namespace

bool takes_integer(std::string_view name) {
    if (name.starts_with("min-") || name.starts_with("max-"))
        name.remove_prefix(4);
    return name == "color" || name == "color-index" || name == "monochrome" || name == "grid";
}

bool query_parses(std::string_view query) {
    Parser parser(query);
    const Components values = parser.component_values();
    if (any_out_of_range(values))
        return false;
    const MediaEnvironment anywhere;
    Judge judge(anywhere);
    judge.query(non_blank(values));
    return !judge.malformed();
}

bool query_matches(std::string_view query, const MediaEnvironment& environment) {
    Parser parser(query);
    const Components values = parser.component_values();
    if (any_out_of_range(values))
        return false; // malformed, as a query that does not parse
    Judge judge(environment);
    const Tri result = judge.query(non_blank(values));
    return result == Tri::True && !judge.malformed();
}

} // namespace pexalo::standin::css
