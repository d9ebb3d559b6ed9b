// The value text of the builders: numbers, lengths, lists, colours and clock values written as the SVG,
// CSS and SMIL grammars read them. Everything here is independent of the process locale, and refuses what
// has no text form (NaN, infinities, an unknown unit) with ArgumentException, so a bad value never
// reaches a builder.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/abi/siblings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::builder {

// The shortest text that reads back as the same double ("1.5", "10", "1e-07"); -0 is written "0".
std::string number(double value, const char* parameter = "value");
// An integer in decimal.
std::string integer(std::int64_t value);
// A number with the unit of a LengthType value ("10px", "50%", "2" for NUMBER).
std::string length(double value, std::int32_t length_type, const char* parameter = "value");
// The unit suffix alone ("px", "%", "" for NUMBER).
const char* length_unit(std::int32_t length_type);
// Numbers joined by `separator`.
std::string numbers(const std::vector<double>& values, std::string_view separator,
                    const char* parameter = "values");
// "x" when `second` is absent, else "x y": the number-optional-number of filter attributes. A refusal names
// the parameter of the number refused.
std::string number_optional_number(double first, bool has_second, double second, const char* first_parameter,
                                   const char* second_parameter);

// A colour: "#rrggbb" when opaque, else "rgba(r, g, b, alpha)" with the shortest alpha that keeps the byte.
std::string color(const ShlColorObject& value);

// A clock value of SMIL in seconds, exact to the tick ("2s", "0.5s", "-1.5s").
std::string clock_value(std::int64_t ticks);
// A wallclock value's date and time in ISO 8601 ("2026-12-28T22:00:00Z" for a UTC time).
std::string wallclock(std::int64_t ticks_and_kind);

// The parts joined by `separator`.
std::string join(const std::vector<std::string>& parts, std::string_view separator);

// CSS text written into a place of a larger text: a declaration value, a selector, a declaration list.
// ArgumentException naming `parameter` unless it stays there: every bracket it opens it closes, no
// string, url or comment is left open, and nothing at its own level ends the place early (a ';' ends a
// value and a selector, '{' or '}' any of them).
enum class CssPlace { Value, Selector, Declarations };
void check_css_text(std::string_view text, CssPlace place, const char* parameter);

// XML names: a qualified name (prefix, one colon, local part) and an NCName (no colon).
bool is_qualified_name(std::string_view name);
bool is_ncname(std::string_view name);
// ArgumentException unless `name` is a qualified name.
void check_attribute_name(std::string_view name);

} // namespace pexalo::standin::builder
