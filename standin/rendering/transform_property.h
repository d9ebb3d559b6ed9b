// The transform property's value, read as CSS writes it (functions with units, their arguments taken apart
// by commas), for the drawing engine, which reads it otherwise than its own transform attribute.
#pragma once

#include "standin/svg/values.h"

#include <optional>
#include <string_view>

namespace pexalo::standin::rendering {

// The matrix of a transform property's value, taken with a double's precision and then rounded to the
// attribute's; "none" and the keywords that stand for it give the identity. Nothing for a value that does
// not read: one in error, "inherit", or one with a length whose size the element's context gives (em, a
// percentage), which the engine does not draw either.
std::optional<svg::Matrix> transform_property_matrix(std::string_view value);

} // namespace pexalo::standin::rendering
