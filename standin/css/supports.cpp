/*
 * Evaluates the text of a supports condition to true or false. The text is parsed into components,
 * then condition handles `not`, `and` and `or` while in_parens handles each operand, and the two
 * call each other for nested parentheses. An empty optional means the text does not parse, which
 * differs from false because `not` cannot turn it into true; at the top level it ends up as false.
 */
#include "standin/css/supports.h"

#include "standin/css/declarations.h"
#include "standin/css/properties.h"
#include "standin/css/selectors.h"
#include "standin/css/syntax.h"

#include <algorithm>
#include <optional>

namespace pexalo::standin::css {

namespace {

// Names starting with `--` are accepted without a lookup. Others must match exactly, so the caller
// normalizes the name first.
bool known_property(std::string_view name) {
    if (name.size() >= 2 && name[0] == '-' && name[1] == '-')
        return true;
    const auto& all = known_properties();
    return std::any_of(all.begin(), all.end(), [&](const PropertyInfo& p) { return p.name == name; });
}

class Condition {
public:
    explicit Condition(const Source& source) : m_source(source) {}

    // not <in-parens> | <in-parens> [and <in-parens>]* | <in-parens> [or <in-parens>]*; none when it does not
    // parse.
    std::optional<bool> condition(const Components& all) {
        std::vector<const ComponentValue*> parts;
        for (const ComponentValue& cv : all)
            if (!cv.is_whitespace())
                parts.push_back(&cv);
        if (parts.empty())
            return std::nullopt;
        // `not` takes exactly one operand and cannot be joined with others at the same level. An
        // unknown function counts as false, so negating it gives true, while an operand that does
        // not parse stays without a result.
        if (word(*parts[0], "not")) {
            if (parts.size() != 2)
                return std::nullopt;
            std::optional<bool> inner = in_parens(*parts[1]);
            return inner ? std::optional<bool>(!*inner) : std::nullopt;
        }
        std::optional<bool> result = in_parens(*parts[0]);
        const char* joiner = nullptr;
        // Each step reads a joiner and its operand. Mixing joiners at one level, as in `(a) and
        // (b) or (c)`, fails at `or`, as does a joiner with nothing after it.
        for (std::size_t i = 1; result && i < parts.size(); i += 2) {
            const char* j = word(*parts[i], "and") ? "and" : word(*parts[i], "or") ? "or" : nullptr;
            if (!j || (joiner && std::string_view(j) != joiner) || i + 1 >= parts.size())
                return std::nullopt;
            joiner = j;
            std::optional<bool> next = in_parens(*parts[i + 1]);
            if (!next)
                return std::nullopt;
            result = joiner == std::string_view("and") ? *result && *next : *result || *next;
        }
        return result;
    }

private:
    static bool word(const ComponentValue& cv, const char* w) {
        return cv.is(TokenType::Ident) && iequals(cv.token.value, w);
    }

    // ( condition ) | ( declaration ) | selector( ... ) | another function or block: false.
    std::optional<bool> in_parens(const ComponentValue& cv) {
        if (cv.is_function()) {
            if (iequals(cv.token.value, "selector"))
                return parse_selectors(m_source, cv.children) != nullptr;
            return false;
        }
        if (!cv.is_block(TokenType::LeftParen))
            return std::nullopt;
        Components inside = trim(cv.children);
        // An identifier followed by a colon marks a declaration. In `(not (a: b))` a block follows
        // `not` instead, so the content is read as a nested condition.
        if (!inside.empty() && inside[0].is(TokenType::Ident)) {
            std::size_t colon = 1;
            while (colon < inside.size() && inside[colon].is_whitespace())
                ++colon;
            if (colon < inside.size() && inside[colon].is(TokenType::Colon)) {
                std::string name = normalize_property_name(inside[0].token.value);
                Components value = trim(Components(inside.begin() + std::ptrdiff_t(colon) + 1, inside.end()));
                // A declaration may be marked important; the mark says nothing of its support.
                std::size_t n = value.size();
                if (n >= 2 && value[n - 1].is(TokenType::Ident) &&
                    iequals(value[n - 1].token.value, "important")) {
                    // Whitespace may stand between the mark and the word. For `red ! important`,
                    // bang goes from 4 to 3, the mark is found at index 2, and trimming leaves
                    // `red`.
                    std::size_t bang = n - 1;
                    while (bang > 0 && value[bang - 1].is_whitespace())
                        --bang;
                    if (bang > 0 && value[bang - 1].is_delim('!'))
                        value = trim(Components(value.begin(), value.begin() + std::ptrdiff_t(bang) - 1));
                }
                // Both name and value must be accepted. A value that held only the important mark
                // is empty by now and gives false.
                return known_property(name) && !value.empty() &&
                       normalize_value(serialize(m_source, value), name.rfind("--", 0) == 0).has_value();
            }
        }
        std::optional<bool> nested = condition(inside);
        return nested ? nested : std::optional<bool>(false); // general enclosed: unknown, so false
    }

    // Held by reference, so the source must outlive this object; in supports_condition the local
    // parser does.
    const Source& m_source;
};

} // namespace

bool supports_condition(std::string_view text) {
    Parser parser(text);
    return Condition(parser.source()).condition(parser.component_values()).value_or(false);
}

} // namespace pexalo::standin::css
