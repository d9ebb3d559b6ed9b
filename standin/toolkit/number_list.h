// Number lists of attributes (viewBox, points, stroke-dasharray) as the optimizer rewrites them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::toolkit {

// The numbers of `text` written with `precision` digits and separated by single spaces; nothing when the
// text is not a plain list of numbers (a unit, a keyword or text in error), which then stays as written.
std::optional<std::string> clean_number_list(std::string_view text, int precision);

// Whether a number of `text` has a point with no digit after it ("1.", "1.e2"). The attribute grammar takes
// such a number, the number syntax that lists and transforms are drawn by does not: the attribute is in
// error when drawn, and a rewrite must leave it so.
bool has_bare_point(std::string_view text);

} // namespace pexalo::standin::toolkit
