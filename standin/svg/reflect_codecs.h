// The text of reflected attributes that no value parser of its own reads: numbers (a stop offset may be
// a percentage), one-or-two numbers and integers, integers, booleans, keywords, strings, orient, and
// string lists. Each reader throws the parse error that makes the holder use its fallback.
#pragma once

#include "standin/svg/reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::svg {

float number_in(std::string_view t, const Reflected& row);
std::string number_out(const float& v, const Reflected&);
float part_in(std::string_view t, const Reflected& row);
std::int64_t integer_in(std::string_view t, const Reflected&);
std::string integer_out(const std::int64_t& v, const Reflected&);
std::int64_t integer_part_in(std::string_view t, const Reflected& row);
bool boolean_in(std::string_view t, const Reflected&);
std::string boolean_out(const bool& v, const Reflected&);
std::uint16_t enum_in(std::string_view t, const Reflected& row);
std::string enum_out(const std::uint16_t& v, const Reflected& row);
std::string string_in(std::string_view t, const Reflected&);
std::string string_out(const std::string& v, const Reflected&);
std::uint16_t orient_type_in(std::string_view t, const Reflected&);
Angle orient_angle_in(std::string_view t, const Reflected&);
std::string angle_out(const Angle& v, const Reflected&);
std::vector<std::string> spaced_in(std::string_view t);
std::vector<std::string> commas_in(std::string_view t);
std::string spaced_out(const std::vector<std::string>& v);
std::string commas_out(const std::vector<std::string>& v);
// An item that reads back as itself: a token (not empty, no white space), or an item of a comma list (not
// empty, no comma, no white space at either end). SyntaxError or InvalidCharacterError otherwise.
void check_spaced_item(const std::string& item);
void check_comma_item(const std::string& item);

} // namespace pexalo::standin::svg
