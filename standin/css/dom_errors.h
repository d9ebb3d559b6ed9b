// DOMException from the CSS engine, by the standard names ("SyntaxError", "InvalidAccessError" ...).
#pragma once

#include <string>

namespace pexalo::standin::css {

[[noreturn]] void throw_dom_error(const std::string& name, const std::string& message);

} // namespace pexalo::standin::css
