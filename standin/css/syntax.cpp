/*
 * Builds component values from tokens, groups them into rules and declarations, and writes them
 * back as text. Parser keeps the preprocessed source and its tokens, and its parsing methods build
 * a fresh tree from them; Builder reads tokens, while Stream walks values already built. A rule's
 * block is kept as plain values, so its contents are parsed by a later call to parse_rule_list or
 * parse_declaration_list. The too_deep mark climbs from Builder to the enclosing rule or
 * declaration, which is then dropped. Writing needs the same Source the values were parsed from,
 * since offsets point into its text.
 */
#include "standin/css/syntax.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace pexalo::standin::css {

namespace {

TokenType closing_of(TokenType open) {
    switch (open) {
    case TokenType::LeftBrace:
        return TokenType::RightBrace;
    case TokenType::LeftBracket:
        return TokenType::RightBracket;
    default:
        return TokenType::RightParen;
    }
}

bool opens_block(TokenType t) {
    return t == TokenType::LeftBrace || t == TokenType::LeftBracket || t == TokenType::LeftParen ||
           t == TokenType::Function;
}

// Builds component values from tokens. Recursion stops at kMaxDepth; deeper blocks are skipped over flat.
class Builder {
public:
    // The vector is held by reference and has to end with an EndOfFile token: at_end() reads
    // m_tokens[m_pos] without a bounds check.
    explicit Builder(const std::vector<Token>& tokens) : m_tokens(tokens) {}

    Components all() {
        Components out;
        while (!at_end())
            out.push_back(one(0));
        return out;
    }

private:
    bool at_end() const { return m_tokens[m_pos].is(TokenType::EndOfFile); }

    ComponentValue one(int depth) {
        const Token& t = m_tokens[m_pos++];
        ComponentValue cv;
        cv.token = t;
        cv.begin = t.begin;
        cv.end = t.end;
        // A closer of the wrong kind also lands here: in "( ] )" the "]" becomes a child of the
        // parenthesis block and does not end it.
        if (!opens_block(t.type))
            return cv;
        cv.kind = t.is(TokenType::Function) ? ComponentValue::Kind::Function : ComponentValue::Kind::Block;
        TokenType close = closing_of(t.is(TokenType::Function) ? TokenType::LeftParen : t.type);
        // Top-level values have depth 0, so blocks nested 128 deep are built (depths 0 to 127) and
        // the next one inside is consumed without children.
        if (depth >= kMaxDepth) {
            skip_flat(close);
            cv.too_deep = true; // written back as an empty block
        } else {
            while (!at_end() && !m_tokens[m_pos].is(close)) {
                cv.children.push_back(one(depth + 1));
                // The mark is lifted one level at a time, so whoever holds the outermost value
                // sees it without walking the tree.
                cv.too_deep = cv.too_deep || cv.children.back().too_deep;
            }
            if (!at_end())
                ++m_pos;
        }
        // The last token read is the closer, or for a block cut off by the end of the input its
        // last content; "(a" ends where "a" does.
        cv.end = m_tokens[m_pos - 1].end;
        return cv;
    }

    // Consumes up to and including the token that closes the current block, without building anything.
    void skip_flat(TokenType close) {
        // An explicit stack takes the place of recursion, so very deep input cannot exhaust the
        // call stack. As in one(), a closer counts only for the innermost block.
        std::vector<TokenType> stack{close};
        while (!at_end() && !stack.empty()) {
            const Token& t = m_tokens[m_pos++];
            if (t.is(stack.back()))
                stack.pop_back();
            else if (opens_block(t.type))
                stack.push_back(closing_of(t.is(TokenType::Function) ? TokenType::LeftParen : t.type));
        }
    }

    const std::vector<Token>& m_tokens;
    std::size_t m_pos = 0;
};

// A cursor over a list of component values.
class Stream {
public:
    explicit Stream(const Components& values) : m_values(values) {}
    bool at_end() const { return m_pos >= m_values.size(); }
    // peek() and take() check no bounds, so at_end() has to be ruled out first.
    const ComponentValue& peek() const { return m_values[m_pos]; }
    const ComponentValue& take() { return m_values[m_pos++]; }
    void skip_whitespace() {
        while (!at_end() && peek().is_whitespace())
            ++m_pos;
    }

private:
    const Components& m_values;
    std::size_t m_pos = 0;
};

Rule at_rule(Stream& in) {
    Rule rule;
    rule.at = true;
    // The stream has to stand on the at-keyword. The rule ends at a ";", after a {} block or with
    // the input, so "@import x" without its ";" is kept, with has_block false.
    rule.name = in.take().token.value;
    while (!in.at_end()) {
        const ComponentValue& cv = in.take();
        if (cv.is(TokenType::Semicolon))
            break;
        if (cv.is_block(TokenType::LeftBrace)) {
            rule.has_block = true;
            rule.block = cv.children;
            rule.too_deep = rule.too_deep || cv.too_deep;
            break;
        }
        rule.prelude.push_back(cv);
        rule.too_deep = rule.too_deep || cv.too_deep;
    }
    rule.prelude = trim(std::move(rule.prelude));
    return rule;
}

// Null at the end of input: a qualified rule needs its block.
std::unique_ptr<Rule> qualified_rule(Stream& in) {
    auto rule = std::make_unique<Rule>();
    // A ";" does not end a qualified rule: "a; b {}" is one rule with the prelude "a; b".
    while (!in.at_end()) {
        const ComponentValue& cv = in.take();
        if (cv.is_block(TokenType::LeftBrace)) {
            rule->has_block = true;
            rule->block = cv.children;
            rule->too_deep = rule->too_deep || cv.too_deep;
            rule->prelude = trim(std::move(rule->prelude));
            return rule;
        }
        rule->prelude.push_back(cv);
        rule->too_deep = rule->too_deep || cv.too_deep;
    }
    return nullptr;
}

ParsedRules rule_list(const Components& values, bool top_level) {
    ParsedRules rules;
    Stream in(values);
    while (!in.at_end()) {
        const ComponentValue& cv = in.peek();
        if (cv.is_whitespace()) {
            in.take();
            continue;
        }
        if (top_level && (cv.is(TokenType::CDO) || cv.is(TokenType::CDC))) {
            in.take();
            continue;
        }
        if (cv.is(TokenType::AtKeyword)) {
            Rule rule = at_rule(in);
            // The dropped rule has still been taken from the stream, so the rules after it are
            // parsed as usual.
            if (!rule.too_deep)
                rules.push_back(std::move(rule));
            continue;
        }
        if (auto rule = qualified_rule(in); rule && !rule->too_deep)
            rules.push_back(std::move(*rule));
    }
    return rules;
}

bool declaration(const Components& values, Declaration& out) {
    Stream in(values);
    // The list has to be non-empty and start with an identifier; parse_declaration_list checks
    // this before the call.
    out.name = in.take().token.value;
    in.skip_whitespace();
    if (in.at_end() || !in.peek().is(TokenType::Colon))
        return false;
    in.take();
    Components value;
    bool too_deep = false;
    while (!in.at_end()) {
        value.push_back(in.take());
        too_deep = too_deep || value.back().too_deep;
    }
    if (too_deep)
        return false;
    value = trim(std::move(value));
    // "!" followed by "important" at the end, with whitespace allowed around both.
    std::size_t n = value.size();
    // For "red ! important" the five values are red, space, "!", space, important. From i = 4 the
    // loop steps back to 3, value[2] is the "!", and resize(2) leaves red and a space, which trim
    // removes. Without the "!" the word stays in the value.
    if (n >= 2 && value[n - 1].is(TokenType::Ident) && iequals(value[n - 1].token.value, "important")) {
        std::size_t i = n - 1;
        while (i > 0 && value[i - 1].is_whitespace())
            --i;
        if (i > 0 && value[i - 1].is_delim('!')) {
            value.resize(i - 1);
            out.important = true;
            value = trim(std::move(value));
        }
    }
    out.value = std::move(value);
    return true;
}

} // namespace

Parser::Parser(std::string_view text) {
    // Tokens are cut from the preprocessed text, not from the argument, because preprocessing can
    // change lengths: "\r\n" shrinks to one byte, and offsets would no longer fit.
    m_source.text = preprocess(text);
    m_tokens = tokenize(m_source.text);
}

ParsedRules Parser::stylesheet() {
    return rule_list(component_values(), true);
}

std::unique_ptr<Rule> Parser::single_rule() {
    Components values = component_values();
    Stream in(values);
    in.skip_whitespace();
    if (in.at_end())
        return nullptr;
    std::unique_ptr<Rule> rule;
    if (in.peek().is(TokenType::AtKeyword))
        rule = std::make_unique<Rule>(at_rule(in));
    else
        rule = qualified_rule(in);
    if (!rule || rule->too_deep)
        return nullptr;
    // Leftovers reject the text: "a{} b{}" leaves "b{}" in the stream and gives null, while
    // trailing whitespace is fine.
    in.skip_whitespace();
    return in.at_end() ? std::move(rule) : nullptr;
}

std::vector<Declaration> Parser::declarations() {
    return parse_declaration_list(component_values());
}

Components Parser::component_values() {
    return Builder(m_tokens).all();
}

ParsedRules parse_rule_list(const Components& block) {
    return rule_list(block, false);
}

std::vector<Declaration> parse_declaration_list(const Components& block, ParsedRules* at_rules) {
    std::vector<Declaration> out;
    Stream in(block);
    while (!in.at_end()) {
        const ComponentValue& cv = in.peek();
        if (cv.is_whitespace() || cv.is(TokenType::Semicolon)) {
            in.take();
            continue;
        }
        if (cv.is(TokenType::AtKeyword)) {
            Rule rule = at_rule(in);
            if (at_rules != nullptr && !rule.too_deep)
                at_rules->push_back(std::move(rule));
            continue;
        }
        bool ident = cv.is(TokenType::Ident);
        Components part;
        // A bad declaration costs its own stretch up to the next ";" at this level: "color red;
        // top: 0" loses the first part and keeps the second. A ";" inside a nested block is among
        // that block's children and does not split.
        while (!in.at_end() && !in.peek().is(TokenType::Semicolon))
            part.push_back(in.take());
        Declaration d;
        if (ident && declaration(part, d))
            out.push_back(std::move(d));
    }
    return out;
}

namespace {
// A bad string and a backslash that escapes nothing both end at a newline: the whitespace after one stays a
// newline, and one is added where it would otherwise stand last, so the text reads back the same.
bool ends_at_newline(const ComponentValue& cv) {
    return cv.is(TokenType::BadString) || cv.is_delim('\\');
}

void write_all(const Source& source, const Components& values, std::string& out, bool canonical = false);

// What may stand next to a number written in another form without running into it.
bool apart(const ComponentValue* cv) {
    return !cv || cv->is_whitespace() || cv->is(TokenType::Comma) || cv->is_delim('/');
}

bool is_unit(std::string_view unit) {
    static constexpr std::string_view kUnits[] = {
        "em",   "ex",   "ch", "rem", "cap", "ic",  "lh",   "rlh",  "vw", "vh",  "vi",   "vb",
        "vmin", "vmax", "px", "cm",  "mm",  "q",   "in",   "pt",   "pc", "deg", "grad", "rad",
        "turn", "s",    "ms", "hz",  "khz", "dpi", "dpcm", "dppx", "x",  "fr"};
    for (std::string_view u : kUnits)
        if (iequals(unit, u))
            return true;
    return false;
}

bool reads_as_exponent(std::string_view unit) {
    // Positions past the end count as no digit, so "e" alone is an ordinary unit. An escape can
    // produce a unit that fails: "1\65 3" is the number 1 with the unit "e3".
    auto digit = [&](std::size_t i) { return i < unit.size() && unit[i] >= '0' && unit[i] <= '9'; };
    if (unit[0] != 'e' && unit[0] != 'E')
        return false;
    return digit(1) || (unit.size() > 1 && (unit[1] == '+' || unit[1] == '-') && digit(2));
}

// A number in its shortest form in digits, rounded to six decimals; nothing where that form would not read
// back as the same kind of number (an integer too large to write in full).
std::optional<std::string> number_text(const Token& t) {
    if (t.out_of_range)
        return std::nullopt;
    double n = t.number;
    if (t.integer) {
        // Below this bound the cast to long long fits and the double holds an integer exactly. A
        // plus sign and leading zeros are lost: "+007" gives "7".
        if (std::fabs(n) >= 1e15)
            return std::nullopt;
        return std::to_string(static_cast<long long>(n));
    }
    // 0.12345678 scales to 123456.78, rounds to 123457 and gives 0.123457. From 1e15 on,
    // neighbouring doubles lie at least 0.125 apart, so there is nothing to round, and scaling the
    // largest ones would overflow.
    double r = std::fabs(n) >= 1e15 ? n : std::round(n * 1e6) / 1e6;
    // Also catches negative zero, which a tiny value such as -0.0000001 rounds to, so "-0" is not
    // written.
    if (r == 0)
        return std::string("0");
    // Digits and a point only, never an exponent: the largest double has 309 digits before the point.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed);
    if (ec != std::errc())
        return std::nullopt;
    return std::string(buffer, end);
}

// The canonical text of a token, or nothing to write it as it stands.
std::optional<std::string> canonical_text(const ComponentValue& cv, const ComponentValue* previous,
                                          const ComponentValue* next) {
    const Token& t = cv.token;
    switch (t.type) {
    case TokenType::String:
        return serialize_string(t.value);
    case TokenType::Url:
        return "url(" + serialize_string(t.value) + ")";
    case TokenType::Ident:
        return serialize_identifier(t.value);
    case TokenType::Number:
    case TokenType::Percentage:
    case TokenType::Dimension: {
        // Normalising drops a plus sign that may be what separates two tokens: "a+1" would turn
        // into the identifier "a1". Next to such neighbours the source text is kept.
        if (!apart(previous) || !apart(next))
            return std::nullopt;
        std::optional<std::string> number = number_text(t);
        if (!number)
            return std::nullopt;
        if (t.is(TokenType::Number))
            return number;
        if (t.is(TokenType::Percentage))
            return *number + "%";
        // A unit that starts like an exponent ("e3", "e-1") would read back as part of the number; "em" and
        // "ex" do not.
        if (t.value.empty() || reads_as_exponent(t.value))
            return std::nullopt;
        return *number + (is_unit(t.value) ? ascii_lower(t.value) : serialize_identifier(t.value));
    }
    default:
        return std::nullopt;
    }
}

void write(const Source& source, const ComponentValue& cv, const ComponentValue* previous,
           const ComponentValue* next, std::string& out, bool canonical) {
    if (cv.kind == ComponentValue::Kind::Token) {
        if (cv.is_whitespace()) {
            out += previous && ends_at_newline(*previous) ? '\n' : ' ';
            return;
        }
        if (canonical)
            if (std::optional<std::string> text = canonical_text(cv, previous, next)) {
                out += *text;
                return;
            }
        out += source.slice(cv.token.begin, cv.token.end);
        // The closer is the quote or parenthesis a token lacked when the input ended, so a string
        // cut off there is written with both quotes.
        if (cv.token.closer)
            out += cv.token.closer;
        return;
    }
    if (canonical && cv.is_function())
        out += serialize_identifier(cv.token.value) + "(";
    else
        out += source.slice(cv.token.begin, cv.token.end);
    write_all(source, cv.children, out, canonical);
    // Without the newline, a last lone backslash would escape the closer written next, and a bad
    // string would swallow it.
    if (!cv.children.empty() && ends_at_newline(cv.children.back()))
        out += '\n';
    TokenType open = cv.is_function() ? TokenType::LeftParen : cv.token.type;
    out += open == TokenType::LeftBrace ? '}' : open == TokenType::LeftBracket ? ']' : ')';
}

// Where a comment stood between two tokens, an empty one keeps them apart ("a/**/b" is not "ab").
// Canonical text has a comma followed by one space and no space before it.
void write_all(const Source& source, const Components& values, std::string& out, bool canonical) {
    const ComponentValue* previous = nullptr;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ComponentValue& cv = values[i];
        const ComponentValue* next = i + 1 < values.size() ? &values[i + 1] : nullptr;
        // Skipped whitespace does not become previous, so in "rgb( 1 , 2 )" the comma's previous
        // value is the 1 and the result is "rgb(1, 2)".
        if (canonical && cv.is_whitespace() &&
            (!next || next->is(TokenType::Comma) || !previous || previous->is(TokenType::Comma)))
            continue;
        // Whitespace is a value of its own, so a gap between two neighbouring offsets means a
        // comment stood there. Around a comma in canonical text the gap may come from whitespace
        // just skipped, and a comma needs no separator.
        if (previous && !previous->is_whitespace() && !cv.is_whitespace() && previous->end < cv.begin &&
            !(canonical && (previous->is(TokenType::Comma) || cv.is(TokenType::Comma))))
            out += "/**/";
        write(source, cv, previous, next, out, canonical);
        if (canonical && cv.is(TokenType::Comma) && next)
            out += ' ';
        previous = &cv;
    }
}
} // namespace

std::string serialize_contents(const Source& source, const Components& values) {
    std::string out;
    write_all(source, values, out);
    if (!values.empty() && ends_at_newline(values.back()))
        out += '\n';
    return out;
}

std::string serialize(const Source& source, const ComponentValue& value) {
    std::string out;
    write(source, value, nullptr, nullptr, out, false);
    return out;
}

std::string serialize_value(const Source& source, const Components& values) {
    std::string out;
    Components trimmed = trim(values);
    write_all(source, trimmed, out, true);
    if (!trimmed.empty() && ends_at_newline(trimmed.back()))
        out += '\n';
    return out;
}

std::string serialize(const Source& source, const Components& values) {
    std::string out;
    Components trimmed = trim(values);
    write_all(source, trimmed, out);
    if (!trimmed.empty() && ends_at_newline(trimmed.back()))
        out += '\n';
    return out;
}

std::string serialize_verbatim(const Source& source, const Components& values) {
    Components trimmed = trim(values);
    std::string written = serialize(source, trimmed);
    if (trimmed.empty())
        return written;
    std::string text(source.slice(trimmed.front().begin, trimmed.back().end));
    // Text that leaves a block, string, URL, comment or escape open would take in what follows it.
    Parser parser(text + " x");
    // The text is tried with " x" behind it. If it ends inside an open string, the x is drawn into
    // that string and the two sides differ, so the closed form in written is returned.
    if (serialize(parser.source(), parser.component_values()) != written + " x")
        return written;
    return text;
}

Components trim(Components values) {
    std::size_t b = 0, e = values.size();
    while (b < e && values[b].is_whitespace())
        ++b;
    while (e > b && values[e - 1].is_whitespace())
        --e;
    return Components(std::make_move_iterator(values.begin() + std::ptrdiff_t(b)),
                      std::make_move_iterator(values.begin() + std::ptrdiff_t(e)));
}

bool any_too_deep(const Components& values) {
    // The top level is enough, because Builder lifts the mark to the outermost block.
    for (const ComponentValue& cv : values)
        if (cv.too_deep)
            return true;
    return false;
}

bool any_out_of_range(const Components& values) {
    // out_of_range stays on its own token, so nested values have to be searched; the depth limit
    // in Builder bounds the recursion.
    for (const ComponentValue& cv : values)
        if (cv.token.out_of_range || any_out_of_range(cv.children))
            return true;
    return false;
}

} // namespace pexalo::standin::css
