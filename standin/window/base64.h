// The window's Base64 conversion of binary strings (each character one byte).
#pragma once

#include <string>

namespace pexalo::standin::window {

// btoa: InvalidCharacterError for text with a code point above U+00FF.
std::string to_base64(const std::string& utf8);
// atob, with the standard's forgiving rules (white space is ignored, padding is optional);
// InvalidCharacterError for anything that is not base64. Each byte comes back as the code point of its value.
std::string from_base64(const std::string& utf8);

} // namespace pexalo::standin::window
