// Shorthand properties in the cascade: the longhands that a shorthand's value sets. A longhand the value
// leaves out gets its initial value, as the shorthand resets it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pexalo::standin::css {

using Longhands = std::vector<std::pair<std::string, std::string>>;

// The longhands of `value` for `name`; the property itself when it is no shorthand this engine expands or
// the value does not fit the shorthand.
Longhands expand_shorthand(const std::string& name, const std::string& value);

} // namespace pexalo::standin::css
