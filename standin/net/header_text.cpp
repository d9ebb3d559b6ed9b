/*
 * Checks, quotes and takes apart the text of header values. is_token decides both what check_token
 * accepts and whether quote_if_needed must add quotes, and unquote reverses that quoting.
 * split_parameters uses all of this to cut a structured value at its semicolons.
 */
#include "standin/net/header_text.h"

#include "standin/runtime/errors.h"

#include <algorithm>
#include <cctype>

namespace pexalo::standin::net {

namespace {

bool is_tchar(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

std::string_view trim(std::string_view text) {
    const char* space = " \t";
    std::size_t begin = text.find_first_not_of(space);
    // Text of nothing but spaces and tabs gives an empty view; the subtraction below needs a real
    // start.
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return is_tchar(c); });
}

void check_token(std::string_view name, const char* what) {
    if (!is_token(name))
        throw FormatError(std::string("The ") + what + " '" + std::string(name) + "' is not a valid token.");
}

void check_field_value(std::string_view value, const char* what) {
    // The length 3 is given because a string_view built from the literal alone would end before
    // the NUL and so not look for it.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw FormatError(std::string("The ") + what + " may not contain CR, LF or NUL characters.");
}

std::string quote_if_needed(std::string_view value) {
    // An empty value is no token, so it is written as a pair of quotes.
    if (is_token(value))
        return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string unquote(std::string_view value) {
    value = trim(value);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::string(value);
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the character after it kept: "a\"b" in quotes gives a"b. One
        // that stands right before the closing quote has nothing to escape and stays as text.
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string split_parameters(std::string_view text, Parameters& parameters) {
    parameters.clear();
    std::size_t semicolon = text.find(';');
    std::string head(trim(text.substr(0, semicolon)));
    // Here `at` is the position of a ';' or npos when there is none. For a/b; x="1;2"; Y=3 the
    // head is a/b and the parameters are x with 1;2 and y with 3.
    std::size_t at = semicolon;
    while (at != std::string_view::npos && at < text.size()) {
        std::size_t begin = at + 1;
        // The end of this parameter: the next ';' outside a quoted string.
        std::size_t end = begin;
        bool quoted = false;
        for (; end < text.size(); ++end) {
            // Skips the escaped character, so \" does not end the quoted string. If the text ends
            // with the backslash, `end` passes the size by one; substr then cuts at the end and
            // the outer loop stops.
            if (quoted && text[end] == '\\') {
                ++end;
                continue;
            }
            if (text[end] == '"')
                quoted = !quoted;
            else if (text[end] == ';' && !quoted)
                break;
        }
        std::string_view item = text.substr(begin, end - begin);
        std::size_t equals = item.find('=');
        std::string_view name = trim(item.substr(0, equals));
        // A name that is no token, or one without '=' and a value, can't be written back as it reads, so
        // it is dropped (with its value).
        if (is_token(name) && equals != std::string_view::npos)
            parameters.emplace_back(lower(name), unquote(item.substr(equals + 1)));
        at = end;
    }
    return head;
}

} // namespace pexalo::standin::net
