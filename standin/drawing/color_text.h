// Colours as text: the CSS Color grammar in, CSS notations out. Numbers are read and written in the
// C locale whatever the process locale is.
#pragma once

#include "standin/drawing/color_space.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::drawing {

// A CSS colour: a name, "transparent", #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(a)(), hsl(a)(), hwb(),
// lab(), lch(), oklab(), oklch(), color(srgb ...), color(srgb-linear ...), device-cmyk(), in the legacy
// comma syntax or the modern one, with "none" for a missing component. FormatException otherwise.
Rgba parse_color(std::string_view text);

// The value of a named colour (0xRRGGBB), matched without regard to case.
std::optional<std::uint32_t> named_color(std::string_view name);
// The first name of a 0xRRGGBB value.
std::optional<std::string> color_name(std::uint32_t rgb);

// A number with at most `digits` decimals, no trailing zeros, "-0" written as "0".
std::string format_number(double value, int digits);

std::string rgb_hex(const Rgba& c);                   // #rrggbb
std::string rgba_hex(const Rgba& c);                  // #rrggbbaa
std::string rgb_text(const Rgba& c);                  // rgb(255, 0, 0)
std::string rgba_text(const Rgba& c, int digits = 3); // rgba(255, 0, 0, 0.5)
// The shortest usual form: a name for an opaque named colour, "transparent", #rrggbb when opaque,
// else rgba() with the alpha given to `digits` decimals.
std::string natural_text(const Rgba& c, int digits);
// The components in their model's CSS notation, percentages or plain decimals.
std::string components_text(const Components& c, bool include_alpha, bool as_decimal, int digits);

} // namespace pexalo::standin::drawing
