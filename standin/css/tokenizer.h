// The CSS tokenizer: text in, tokens out, by the tokenization rules of CSS syntax. It never fails: what is
// malformed becomes a bad-string, bad-url or delim token, as the grammar's error recovery expects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::css {

enum class TokenType {
    Ident,
    Function,  // value is the name, without the "("
    AtKeyword, // value is the name, without the "@"
    Hash,      // value is the name, without the "#"
    String,
    BadString,
    Url,
    BadUrl,
    Delim, // value is the one code point
    Number,
    Percentage,
    Dimension, // value is the unit
    Whitespace,
    CDO,
    CDC,
    Colon,
    Semicolon,
    Comma,
    LeftBracket,
    RightBracket,
    LeftParen,
    RightParen,
    LeftBrace,
    RightBrace,
    EndOfFile,
};

struct Token {
    TokenType type = TokenType::EndOfFile;
    std::string value;         // the unescaped name, string, url, unit or delim code point (UTF-8)
    double number = 0;         // Number, Percentage, Dimension
    bool integer = false;      // the number was written as an integer
    bool out_of_range = false; // the number is beyond the double range: no value stands for it
    bool id = false;           // a Hash whose name would be a valid identifier
    char closer = 0;           // the quote or ")" that a String or Url cut short by the end of input lacks
    std::size_t begin = 0, end = 0; // the token's bytes in the preprocessed text

    bool is(TokenType t) const { return type == t; }
    bool is_delim(char c) const { return type == TokenType::Delim && value.size() == 1 && value[0] == c; }
};

// The input stream as the grammar defines it: CR, FF and CR LF become LF, NUL and bytes that are not UTF-8
// become U+FFFD. Token offsets refer to this text.
std::string preprocess(std::string_view text);

// Tokens of already preprocessed text; comments are dropped, and the list ends with one EndOfFile token.
std::vector<Token> tokenize(std::string_view preprocessed);

// Writers used when text is made rather than copied: an identifier or a string in a form that tokenizes
// back to the same value.
std::string serialize_identifier(std::string_view ident);
std::string serialize_string(std::string_view value);

// Code point helpers shared with the parsers.
char32_t decode_utf8(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);
// ASCII case-insensitive equality, as CSS keywords compare.
bool iequals(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view text);

} // namespace pexalo::standin::css
