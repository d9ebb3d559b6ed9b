// Header value text: tokens, quoted strings and the parameters of structured values, as RFC 9110 writes
// them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexalo::standin::net {

// True for an RFC 9110 token (the form of header names, methods and parameter names).
bool is_token(std::string_view text);
// FormatException unless `name` is a token.
void check_token(std::string_view name, const char* what);
// FormatException when `value` holds CR, LF or NUL.
void check_field_value(std::string_view value, const char* what);
// `value` as a token when it is one, else as a quoted string with '"' and '\' escaped.
std::string quote_if_needed(std::string_view value);
// The text of a parameter value: a quoted string unquoted and unescaped, anything else trimmed.
std::string unquote(std::string_view value);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Parameters of a structured header value, in order: "name=value" pairs after the first ';'.
using Parameters = std::vector<std::pair<std::string, std::string>>;
// Splits "type/sub; a=1; b=\"x;y\"" into its head ("type/sub") and its parameters (values unquoted); a
// parameter whose name is no token, or that has no '=', is left out.
std::string split_parameters(std::string_view text, Parameters& parameters);

} // namespace pexalo::standin::net
