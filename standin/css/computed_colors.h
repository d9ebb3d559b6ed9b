// Colours in computed values. A computed colour is resolved and written as CSS Color writes an sRGB colour:
// rgb(r, g, b), or rgba(r, g, b, a) when it is not opaque. `currentcolor` takes the element's own colour
// (the parent's, for `color` itself); keywords that are no colour (none, invert, context-fill) stay.
#pragma once

#include "standin/css/computed_lengths.h"

#include <cstdint>
#include <string>

namespace pexalo::standin::css {

// rgb(r, g, b) or rgba(r, g, b, a), the alpha in the fewest decimals that read back to the same byte.
std::string rgb_text(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// Resolves the colours of `own` in place; `parent` holds the parent's resolved values (null for a root).
void resolve_colors(ComputedValues& own, const ComputedValues* parent);

} // namespace pexalo::standin::css
