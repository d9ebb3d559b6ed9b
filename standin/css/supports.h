// @supports conditions (CSS Conditional): a declaration holds when this engine knows its property and the
// value is one a property may take, selector() when the selector parses; not, and, or and parentheses
// combine them. Anything else the grammar allows (a function it does not name) is false, and a condition
// that does not parse holds never.
#pragma once

#include <string_view>

namespace pexalo::standin::css {

bool supports_condition(std::string_view text);

} // namespace pexalo::standin::css
