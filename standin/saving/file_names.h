// Names of the files that saving writes: one checked name, and a safe name made of any text.
#pragma once

#include <string>
#include <string_view>

namespace pexalo::standin::saving {

// `name` as one file name: ArgumentException naming `parameter` when it is empty, ".", "..", holds a path
// separator or a control character.
std::string checked_file_name(std::string_view name, const char* parameter);
// A safe file name made of any text (a name taken from a document): every character that a file name
// can't hold becomes "_", a name longer than 200 bytes is cut where a character ends, and "", "." and ".."
// become `fallback`.
std::string safe_file_name(std::string_view text, std::string_view fallback);

} // namespace pexalo::standin::saving
