// Colour arithmetic: an sRGB colour with alpha, and its forms in the other colour models. Channels are
// 0..1; hues are degrees; Lab and LCH lightness is 0..100 (CIE, D50 white as CSS Color 4 defines it);
// Oklab and Oklch lightness is 0..1.
#pragma once

#include <array>
#include <cstdint>

namespace pexalo::standin::drawing {

// The values of the ColorModel enumeration.
enum class Model : std::int32_t { Rgb = 0, Hsl, Hsv, Hwb, Cmyk, Lab, Oklab, Lch, Oklch };
inline constexpr std::int32_t kModelCount = 9;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Components of one model, in the order its From* method takes them; CMYK has four.
struct Components {
    Model model = Model::Rgb;
    std::array<double, 4> values{};
    int count = 3;
    double alpha = 1;
};

// Clamps each channel into 0..1 (NaN becomes 0), as a colour is stored.
Rgba clamped(Rgba c);

Components to_model(const Rgba& c, Model model);
// The colour of the components; out-of-gamut results are clamped into sRGB.
Rgba from_model(const Components& components);
// The number of components of a model (4 for CMYK, else 3).
int component_count(Model model);

// A hue in 0..360.
double normalise_hue(double degrees);

// 8-bit channels, rounded.
std::uint8_t to_byte(double channel);
std::uint32_t to_argb(const Rgba& c);
Rgba from_argb(std::uint32_t argb);

} // namespace pexalo::standin::drawing
