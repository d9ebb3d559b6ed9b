// The DOMException that the SVG object model raises for a value it may not change.
#pragma once

#include "standin/runtime/errors.h"

namespace pexalo::standin::svg {

// The standard refusal to change a read-only value (an animated value, a read-only list).
[[noreturn]] void refuse_read_only();

} // namespace pexalo::standin::svg
