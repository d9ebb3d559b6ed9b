// The CSS grammar over the tokenizer: component values, rules and declarations, with the error recovery of
// CSS syntax (a bad declaration is skipped to the next ";", a bad rule to the end of its block). Nesting is
// bounded: a block deeper than kMaxDepth is consumed but marked, and whatever contains it is dropped.
#pragma once

#include "standin/css/tokenizer.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pexalo::standin::css {

constexpr int kMaxDepth = 128;

struct ComponentValue {
    enum class Kind { Token, Function, Block };
    Kind kind = Kind::Token;
    Token token; // the token itself, the function token, or the block's opening token
    std::vector<ComponentValue> children;
    bool too_deep = false; // this or a nested block passed the depth limit
    std::size_t begin = 0, end = 0;

    bool is(TokenType t) const { return kind == Kind::Token && token.type == t; }
    bool is_delim(char c) const { return kind == Kind::Token && token.is_delim(c); }
    bool is_block(TokenType open) const { return kind == Kind::Block && token.type == open; }
    bool is_function() const { return kind == Kind::Function; }
    bool is_whitespace() const { return is(TokenType::Whitespace); }
};
using Components = std::vector<ComponentValue>;

struct Declaration {
    std::string name; // as written; custom properties keep their case
    Components value; // without the "!important" and the surrounding whitespace
    bool important = false;
};

struct Rule;
using ParsedRules = std::vector<Rule>;

struct Rule {
    bool at = false;    // an at-rule, else a qualified rule
    std::string name;   // at-rule name, without "@"
    Components prelude; // trimmed of surrounding whitespace
    bool has_block = false;
    Components block; // the contents of the {} block
    bool too_deep = false;
};

// Parsed text keeps the preprocessed source, to which every offset refers.
struct Source {
    std::string text;
    std::string_view slice(std::size_t begin, std::size_t end) const {
        return std::string_view(text).substr(begin, end - begin);
    }
};

class Parser {
public:
    explicit Parser(std::string_view text);
    const Source& source() const { return m_source; }

    // A whole style sheet (CDO and CDC are dropped at the top level).
    ParsedRules stylesheet();
    // Exactly one rule, as insertRule takes it; null when the text holds none or more than one.
    std::unique_ptr<Rule> single_rule();
    // The contents of a style attribute or a declaration block.
    std::vector<Declaration> declarations();
    // A list of component values (a property value, a selector, a media list).
    Components component_values();

private:
    Source m_source;
    std::vector<Token> m_tokens;
};

// Rules of a block that holds rules (the block of @media, @supports, @keyframes ...).
ParsedRules parse_rule_list(const Components& block);
// Declarations of a block that holds them (a style rule's block); at-rules inside are dropped.
// The declarations of a block; the at-rules among them (the margin rules of @page) go to `at_rules` when
// it is given, and are dropped otherwise.
std::vector<Declaration> parse_declaration_list(const Components& block, ParsedRules* at_rules = nullptr);

// Text of component values: each value's source with comments dropped, whitespace runs collapsed to one
// space, and leading and trailing whitespace removed.
std::string serialize(const Source& source, const Components& values);
std::string serialize(const Source& source, const ComponentValue& value);
// A property value as CSSOM writes it: numbers in their shortest form (no more than six decimals), units in
// lower case, strings and URLs in double quotes, identifiers with only the escapes they need; what else
// the value holds, and a number that stands against another token, as `serialize` writes it.
std::string serialize_value(const Source& source, const Components& values);
// A custom property's value: its source from the first token to the last, whitespace and comments between
// them as written; as `serialize` writes it where that text would not read back whole (something left open
// at the end of the input).
std::string serialize_verbatim(const Source& source, const Components& values);
// The same without trimming, for the contents of a block.
std::string serialize_contents(const Source& source, const Components& values);
// Removes whitespace at both ends.
Components trim(Components values);
bool any_too_deep(const Components& values);
// Whether a number beyond the double range stands anywhere in the values, nested ones included.
bool any_out_of_range(const Components& values);

} // namespace pexalo::standin::css
