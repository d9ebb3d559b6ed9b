#include "standin/engines/xpath/xpath_syntax.h"

#include "standin/dom/xml_chars.h"
#include "standin/runtime/errors.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pexalo::standin::xpath {

namespace {

enum class Tok {
    End,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Dot,
    DotDot,
    At,
    Comma,
    ColonColon,
    NameTest, // prefix (maybe empty) and local name, which may be "*"
    NodeType,
    Function,
    Axis,
    Literal,
    Number,
    Variable,
    Operator, // text: the operator's symbol or name
};

struct Token {
    Tok kind = Tok::End;
    std::string text; // an operator, a literal's content, a number, a name's local part
    std::string prefix;
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the NCName at `at`, 0 if none starts there.
std::size_t ncname_at(std::string_view text, std::size_t at) {
    std::size_t i = at;
    if (i >= text.size() || text[i] == ':' || !dom::is_name_start(dom::decode_utf8(text, i)))
        return 0;
    std::size_t end = i;
    while (end < text.size() && text[end] != ':') {
        std::size_t next = end;
        if (!dom::is_name_char(dom::decode_utf8(text, next)))
            break;
        end = next;
    }
    return end - at;
}

constexpr std::array kNodeTypes{"comment", "text", "processing-instruction", "node"};
constexpr std::array kAxes{
    "ancestor",  "ancestor-or-self",  "attribute", "child",  "descendant", "descendant-or-self",
    "following", "following-sibling", "namespace", "parent", "preceding",  "preceding-sibling",
    "self"};

template <std::size_t N> bool one_of(const std::array<const char*, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The tokens of an expression (XPath 1.0 section 3.7): whether a name is an operator, a function, an axis
// or a name test, and whether '*' multiplies, follows from the token before it and the characters after.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (;;) {
            while (m_at < m_text.size() && is_space(m_text[m_at]))
                ++m_at;
            if (m_at >= m_text.size())
                break;
            tokens.push_back(next(tokens.empty() ? nullptr : &tokens.back()));
        }
        tokens.push_back(Token{});
        return tokens;
    }

private:
    [[noreturn]] void fail(const std::string& why) const;

    // Whether the token before allows an operator here: it is not one of @ :: ( [ , or an operator.
    static bool operator_follows(const Token* before) {
        if (before == nullptr)
            return false;
        switch (before->kind) {
        case Tok::At:
        case Tok::ColonColon:
        case Tok::LParen:
        case Tok::LBracket:
        case Tok::Comma:
        case Tok::Operator:
            return false;
        default:
            return true;
        }
    }

    // The first character after white space from `at`.
    char after_space(std::size_t at) const {
        while (at < m_text.size() && is_space(m_text[at]))
            ++at;
        return at < m_text.size() ? m_text[at] : '\0';
    }

    Token symbol(Tok kind, std::size_t length, std::string text = {}) {
        m_at += length;
        return Token{kind, std::move(text), {}};
    }

    Token next(const Token* before) {
        const char c = m_text[m_at];
        const char d = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
        switch (c) {
        case '(':
            return symbol(Tok::LParen, 1);
        case ')':
            return symbol(Tok::RParen, 1);
        case '[':
            return symbol(Tok::LBracket, 1);
        case ']':
            return symbol(Tok::RBracket, 1);
        case ',':
            return symbol(Tok::Comma, 1);
        case '@':
            return symbol(Tok::At, 1);
        case '|':
        case '+':
        case '-':
        case '=':
            return symbol(Tok::Operator, 1, std::string(1, c));
        case '/':
            return d == '/' ? symbol(Tok::Operator, 2, "//") : symbol(Tok::Operator, 1, "/");
        case '<':
        case '>':
            return d == '=' ? symbol(Tok::Operator, 2, std::string{c, '='}) : symbol(Tok::Operator, 1, {c});
        case '!':
            if (d != '=')
                fail("'!' stands only in '!='");
            return symbol(Tok::Operator, 2, "!=");
        case ':':
            if (d != ':')
                fail("a ':' stands only inside a name or in '::'");
            return symbol(Tok::ColonColon, 2);
        case '*':
            return operator_follows(before) ? symbol(Tok::Operator, 1, "*") : symbol(Tok::NameTest, 1, "*");
        case '"':
        case '\'': {
            const std::size_t end = m_text.find(c, m_at + 1);
            if (end == std::string_view::npos)
                fail("a string literal is not closed");
            Token literal{Tok::Literal, std::string(m_text.substr(m_at + 1, end - m_at - 1)), {}};
            m_at = end + 1;
            return literal;
        }
        case '$': {
            ++m_at;
            Token variable = qualified_name();
            if (variable.text.empty() || variable.text == "*")
                fail("a '$' is not followed by a variable name");
            variable.kind = Tok::Variable;
            return variable;
        }
        case '.':
            if (is_digit(d))
                return number();
            return d == '.' ? symbol(Tok::DotDot, 2) : symbol(Tok::Dot, 1);
        default:
            break;
        }
        if (is_digit(c))
            return number();
        if (ncname_at(m_text, m_at) == 0)
            fail("it holds a character that begins no token");
        if (operator_follows(before)) {
            const std::size_t length = ncname_at(m_text, m_at);
            const std::string name(m_text.substr(m_at, length));
            if (name != "and" && name != "or" && name != "mod" && name != "div")
                fail("the name '" + name + "' stands where an operator must");
            return symbol(Tok::Operator, length, name);
        }
        Token name = qualified_name();
        if (name.text == "*")
            return name;
        const char following = after_space(m_at);
        if (following == '(') {
            name.kind = name.prefix.empty() && one_of(kNodeTypes, name.text) ? Tok::NodeType : Tok::Function;
        } else if (following == ':' && name.prefix.empty()) {
            std::size_t at = m_at;
            while (is_space(m_text[at]))
                ++at;
            if (at + 1 < m_text.size() && m_text[at + 1] == ':') {
                if (!one_of(kAxes, name.text))
                    fail("there is no axis '" + name.text + "'");
                name.kind = Tok::Axis;
            }
        }
        return name;
    }

    // A QName or NCName:* at the position, as a name test.
    Token qualified_name() {
        Token name{Tok::NameTest, {}, {}};
        const std::size_t first = ncname_at(m_text, m_at);
        if (first == 0)
            return name;
        name.text = std::string(m_text.substr(m_at, first));
        m_at += first;
        if (m_at + 1 < m_text.size() && m_text[m_at] == ':' && m_text[m_at + 1] != ':') {
            if (m_text[m_at + 1] == '*') {
                name.prefix = std::move(name.text);
                name.text = "*";
                m_at += 2;
            } else if (const std::size_t second = ncname_at(m_text, m_at + 1)) {
                name.prefix = std::move(name.text);
                name.text = std::string(m_text.substr(m_at + 1, second));
                m_at += 1 + second;
            }
        }
        return name;
    }

    // Digits with an optional fraction; XPath's Number has no exponent.
    Token number() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && is_digit(m_text[m_at]))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            while (m_at < m_text.size() && is_digit(m_text[m_at]))
                ++m_at;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            const std::size_t sign =
                m_at + 1 < m_text.size() && (m_text[m_at + 1] == '+' || m_text[m_at + 1] == '-');
            if (m_at + 1 + sign < m_text.size() && is_digit(m_text[m_at + 1 + sign]))
                fail("a number has no exponent");
        }
        return Token{Tok::Number, std::string(m_text.substr(start, m_at - start)), {}};
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

[[noreturn]] void invalid(std::string_view expression, const std::string& why) {
    throw DomError("InvalidExpressionError", 51,
                   "The expression '" + std::string(expression) +
                       "' is not a valid XPath expression: " + why + ".");
}

void Tokenizer::fail(const std::string& why) const {
    invalid(m_text, why);
}

// The core function library: name, least and greatest number of arguments (-1: any).
struct Core {
    const char* name;
    int least, most;
};
constexpr std::array kCore{
    Core{"last", 0, 0},
    Core{"position", 0, 0},
    Core{"count", 1, 1},
    Core{"id", 1, 1},
    Core{"local-name", 0, 1},
    Core{"namespace-uri", 0, 1},
    Core{"name", 0, 1},
    Core{"string", 0, 1},
    Core{"concat", 2, -1},
    Core{"starts-with", 2, 2},
    Core{"contains", 2, 2},
    Core{"substring-before", 2, 2},
    Core{"substring-after", 2, 2},
    Core{"substring", 2, 3},
    Core{"string-length", 0, 1},
    Core{"normalize-space", 0, 1},
    Core{"translate", 3, 3},
    Core{"boolean", 1, 1},
    Core{"not", 1, 1},
    Core{"true", 0, 0},
    Core{"false", 0, 0},
    Core{"lang", 1, 1},
    Core{"number", 0, 1},
    Core{"sum", 1, 1},
    Core{"floor", 1, 1},
    Core{"ceiling", 1, 1},
    Core{"round", 1, 1},
};

std::string quoted(const std::string& literal) {
    const char quote = literal.find('\'') == std::string::npos ? '\'' : '"';
    return quote + literal + quote;
}

// Recursive descent over the grammar of XPath 1.0 section 3, writing each part as libxml2 is to read it:
// operators of the same level as one call of the operate function, every other part in parentheses
// wherever its reading could otherwise change.
class Parser {
public:
    Parser(std::string_view expression, std::vector<Token> tokens)
        : m_expression(expression), m_tokens(std::move(tokens)) {}

    Rewritten run() {
        Rewritten out;
        out.text = expression();
        if (peek().kind != Tok::End)
            fail(peek().kind == Tok::RParen ? "a ')' closes nothing"
                                            : "a token follows the end of the expression");
        out.prefixes = std::move(m_prefixes);
        return out;
    }

private:
    static constexpr int kMostNesting = 128;
    static constexpr std::size_t kMostArguments = 1000;

    [[noreturn]] void fail(const std::string& why) const { invalid(m_expression, why); }

    const Token& peek() const { return m_tokens[m_at]; }
    Token take() { return m_tokens[m_at++]; }
    bool at_operator(std::string_view op) const { return peek().kind == Tok::Operator && peek().text == op; }
    void expect(Tok kind, const char* what) {
        if (peek().kind != kind)
            fail(std::string("a ") + what + " is missing");
        ++m_at;
    }

    class Nesting {
    public:
        explicit Nesting(Parser& p) : m_p(p) {
            if (++m_p.m_depth > kMostNesting)
                m_p.fail("it nests deeper than 128 levels");
        }
        ~Nesting() { --m_p.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_p;
    };

    std::string expression() {
        Nesting nesting(*this);
        return logical("or", [this] { return logical("and", [this] { return equality(); }); });
    }

    template <typename Operand> std::string logical(const char* op, Operand operand) {
        std::vector<std::string> operands{operand()};
        while (at_operator(op)) {
            ++m_at;
            operands.push_back(operand());
        }
        return balanced(operands, 0, operands.size(), op);
    }

    // A chain of one associative operator (or, and, |) as a balanced tree of parentheses: libxml2 nests as
    // deep as the parentheses it reads, so a long chain must not become one parenthesis per operand.
    static std::string balanced(const std::vector<std::string>& operands, std::size_t first, std::size_t last,
                                const char* op) {
        if (last - first == 1)
            return operands[first];
        const std::size_t middle = first + (last - first) / 2;
        return "(" + balanced(operands, first, middle, op) + ") " + op + " (" +
               balanced(operands, middle, last, op) + ")";
    }

    // One level of comparisons or arithmetic: `symbols` lists the operators and the letters they get. libxml2
    // evaluates a call's arguments one level deeper each, the first deepest, so a long chain is a call of at
    // most kMostArguments operands whose value is the last argument of the next call, marked by a '~'.
    template <typename Operand>
    std::string operators(std::initializer_list<std::pair<const char*, char>> symbols, Operand operand) {
        std::string value = operand();
        std::string letters, operands;
        bool carried = false; // the value so far comes from an earlier call
        for (;;) {
            const auto found = std::find_if(symbols.begin(), symbols.end(),
                                            [&](const auto& s) { return at_operator(s.first); });
            if (found == symbols.end() || letters.size() + 1 == kMostArguments) {
                if (!letters.empty())
                    value = std::string(kOperateFunction) + "('" + (carried ? "~" : "") + letters + "', " +
                            (carried ? operands.substr(2) + ", " + value : value + operands) + ")";
                carried = !letters.empty();
                letters.clear();
                operands.clear();
                if (found == symbols.end())
                    return value;
            }
            ++m_at;
            letters += found->second;
            operands += ", " + operand();
        }
    }

    std::string equality() {
        return operators({{"=", '='}, {"!=", '!'}}, [this] { return relational(); });
    }
    std::string relational() {
        return operators({{"<", '<'}, {"<=", 'l'}, {">", '>'}, {">=", 'g'}}, [this] { return additive(); });
    }
    std::string additive() {
        return operators({{"+", '+'}, {"-", '-'}}, [this] { return multiplicative(); });
    }
    std::string multiplicative() {
        return operators({{"*", '*'}, {"div", 'd'}, {"mod", 'm'}}, [this] { return unary(); });
    }

    // A run of minus signs negates once or not at all, and converts to a number either way.
    std::string unary() {
        int minus = 0;
        for (; at_operator("-"); ++m_at)
            ++minus;
        std::string operand = union_expression();
        if (minus == 0)
            return operand;
        return minus % 2 ? std::string(kOperateFunction) + "('n', " + operand + ")"
                         : "number(" + operand + ")";
    }

    std::string union_expression() {
        std::vector<std::string> operands{path()};
        while (at_operator("|")) {
            ++m_at;
            operands.push_back(path());
        }
        return balanced(operands, 0, operands.size(), "|");
    }

    bool at_step() const {
        switch (peek().kind) {
        case Tok::Axis:
        case Tok::At:
        case Tok::NameTest:
        case Tok::NodeType:
        case Tok::Dot:
        case Tok::DotDot:
            return true;
        default:
            return false;
        }
    }

    // "//" is written out as what it abbreviates: libxml2 reads the short form of "//name" as a walk of
    // its own that leaves out every node below the 10,000th level of a deeper tree.
    static constexpr std::string_view kAnyDepth = "/descendant-or-self::node()/";
    static std::string written(const std::string& slash) {
        return slash == "//" ? std::string(kAnyDepth) : slash;
    }

    std::string path() {
        if (at_operator("/")) {
            ++m_at;
            return at_step() ? "/" + relative_path() : "/";
        }
        if (at_operator("//")) {
            ++m_at;
            if (!at_step())
                fail("a '//' is not followed by a step");
            return std::string(kAnyDepth) + relative_path();
        }
        if (at_step())
            return relative_path();
        std::string filter = filter_expression();
        if (at_operator("/") || at_operator("//")) {
            const std::string slash = take().text;
            if (!at_step())
                fail("a '" + slash + "' is not followed by a step");
            return filter + written(slash) + relative_path();
        }
        return filter;
    }

    std::string relative_path() {
        std::string out = step();
        while (at_operator("/") || at_operator("//")) {
            const std::string slash = take().text;
            if (!at_step())
                fail("a '" + slash + "' is not followed by a step");
            out += written(slash) + step();
        }
        return out;
    }

    std::string step() {
        if (peek().kind == Tok::Dot || peek().kind == Tok::DotDot)
            return take().kind == Tok::Dot ? "." : "..";
        std::string out;
        if (peek().kind == Tok::Axis) {
            out = take().text + "::";
            expect(Tok::ColonColon, "'::'");
        } else if (peek().kind == Tok::At) {
            ++m_at;
            out = "attribute::";
        }
        const Token test = take();
        if (test.kind == Tok::NameTest) {
            if (!test.prefix.empty()) {
                m_prefixes.insert(test.prefix);
                out += test.prefix + ":";
            }
            out += test.text;
        } else if (test.kind == Tok::NodeType) {
            expect(Tok::LParen, "'('");
            std::string target;
            if (test.text == "processing-instruction" && peek().kind == Tok::Literal)
                target = quoted(take().text);
            expect(Tok::RParen, "')'");
            out += test.text + "(" + target + ")";
        } else {
            fail("a step has no node test");
        }
        return out + predicates();
    }

    std::string predicates() {
        std::string out;
        while (peek().kind == Tok::LBracket) {
            ++m_at;
            out += "[" + expression() + "]";
            expect(Tok::RBracket, "']'");
        }
        return out;
    }

    std::string filter_expression() {
        std::string primary = primary_expression();
        std::string filters = predicates();
        const bool path_follows = at_operator("/") || at_operator("//");
        return filters.empty() && !path_follows ? primary : "(" + primary + ")" + filters;
    }

    std::string primary_expression() {
        const Token token = take();
        switch (token.kind) {
        case Tok::Variable:
            return "$" + (token.prefix.empty() ? "" : token.prefix + ":") + token.text;
        case Tok::LParen: {
            std::string inner = expression();
            expect(Tok::RParen, "')'");
            return "(" + inner + ")";
        }
        case Tok::Literal:
            return quoted(token.text);
        case Tok::Number:
            // libxml2 reads integers of up to 15 digits exactly; other numbers are read by number().
            if (token.text.size() <= 15 && token.text.find('.') == std::string::npos)
                return token.text;
            return "number('" + token.text + "')";
        case Tok::Function:
            return function_call(token);
        case Tok::End:
            fail("the expression ends where a value must follow");
        default:
            fail("a value is missing");
        }
    }

    std::string function_call(const Token& name) {
        const auto core = std::find_if(kCore.begin(), kCore.end(), [&](const Core& c) {
            return name.prefix.empty() && name.text == c.name;
        });
        if (core == kCore.end())
            fail("there is no function '" + (name.prefix.empty() ? "" : name.prefix + ":") + name.text + "'");
        expect(Tok::LParen, "'('");
        std::vector<std::string> arguments;
        if (peek().kind != Tok::RParen)
            for (;;) {
                arguments.push_back(expression());
                if (peek().kind != Tok::Comma)
                    break;
                ++m_at;
            }
        expect(Tok::RParen, "')'");
        const int count = static_cast<int>(arguments.size());
        if (count < core->least || (core->most >= 0 && count > core->most))
            fail("the function '" + name.text + "' is given " + std::to_string(count) + " argument" +
                 (count == 1 ? "" : "s"));
        if (name.text == "concat")
            return concatenation(arguments, 0, arguments.size());
        return name.text + "(" + join(arguments, 0, arguments.size()) + ")";
    }

    static std::string join(const std::vector<std::string>& items, std::size_t first, std::size_t last) {
        std::string out;
        for (std::size_t i = first; i < last; ++i)
            out += (i > first ? ", " : "") + items[i];
        return out;
    }

    // concat() of many arguments as concat() of concat()s of at most kMostArguments each, for that reason.
    static std::string concatenation(const std::vector<std::string>& arguments, std::size_t first,
                                     std::size_t last) {
        if (last - first <= kMostArguments)
            return "concat(" + join(arguments, first, last) + ")";
        const std::size_t middle = first + (last - first) / 2;
        return "concat(" + concatenation(arguments, first, middle) + ", " +
               concatenation(arguments, middle, last) + ")";
    }

    std::string_view m_expression;
    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    int m_depth = -1; // the whole expression is no nesting
    std::set<std::string> m_prefixes;
};

} // namespace

Rewritten rewrite(std::string_view expression) {
    return Parser(expression, Tokenizer(expression).run()).run();
}

} // namespace pexalo::standin::xpath
