// Relative lengths in computed values. `em` becomes pixels from the element's computed font size (the
// parent's, for the font size itself); percentages become pixels where their reference is a font size or
// a line height (font-size, line-height, vertical-align). Other percentages refer to boxes a static
// document does not lay out, and stay as specified, as do units relative to anything else.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace pexalo::standin::css {

// Computed values of one element by property name.
using ComputedValues = std::unordered_map<std::string_view, std::string>;

// Resolves the values of `own` in place; `parent` holds the parent's resolved values (null for a root).
void resolve_relative_lengths(ComputedValues& own, const ComputedValues* parent);

} // namespace pexalo::standin::css
