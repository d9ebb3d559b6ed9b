// The DOMException errors that the SVG object model raises, with their standard codes.
#pragma once

#include "standin/runtime/errors.h"

#include <string>

namespace pexalo::standin::svg {

enum class DomCode : unsigned short {
    IndexSize = 1,
    NoModificationAllowed = 7,
    NotSupported = 9,
    InvalidState = 11,
    Syntax = 12,
    InvalidAccess = 15,
};

// A DOMException; Python sees "Proxy error(DOMException): <message>".
DomError dom_error(DomCode code, const std::string& message);

// The standard refusal to change a read-only value (an animated value, a read-only list).
[[noreturn]] void refuse_read_only();

} // namespace pexalo::standin::svg
