// The XPath 1.0 expression grammar, read here rather than by libxml2: libxml2 gives comparisons and
// arithmetic its own conversions, and offers no way to replace its operators. An expression is parsed
// with the standard's lexical rules and written out again for libxml2, every comparison and arithmetic
// operator then being a call of one function of ours, which the engine registers.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace pexalo::standin::xpath {

// The function that stands for a chain of operators of one precedence level, left to right:
// operate('+-', a, b, c) is a + b - c. One letter for each operator: = ! < l > g for = != < <= > >=,
// + - * d m for + - * div mod; operate('n', a) is -a.
inline constexpr const char* kOperateFunction = "pexalo-operate";

struct Rewritten {
    std::string text;               // the same expression for libxml2
    std::set<std::string> prefixes; // the namespace prefixes of its name tests
};

// Throws DomError InvalidExpressionError (51) for text outside the grammar, an unknown function, a
// function given the wrong number of arguments, or nesting deeper than 128 levels.
Rewritten rewrite(std::string_view expression);

} // namespace pexalo::standin::xpath
