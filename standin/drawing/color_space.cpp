/*
 * Converts a gamma-encoded sRGB colour into the components of another model and back, with plain
 * functions that share no state but constants. HSL, HSV, HWB and CMYK are worked out from the
 * encoded channels directly. The Lab and Oklab families first undo the gamma and go through CIE
 * XYZ by matrices; LCH and Oklch are the polar forms of those results. The way back runs the same
 * steps in reverse and ends in a clamp, so a colour outside sRGB does not survive a round trip.
 * Both directions finish by turning tiny rounding residues into exact zeros.
 */
#include "standin/drawing/color_space.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pexalo::standin::drawing {
namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

// Takes v as a column vector, so in nested calls the innermost matrix applies first:
// mul(kD65ToD50, mul(kSrgbToXyz, v)) goes to XYZ and then adapts the white.
Vec mul(const Mat& m, const Vec& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The matrices of CSS Color 4: linear sRGB to CIE XYZ (D65), and the Bradford adaptation between D65
// and D50.
constexpr Mat kSrgbToXyz{{{0.41239079926595934, 0.357584339383878, 0.1804807884018343},
                          {0.21263900587151027, 0.715168678767756, 0.07219231536073371},
                          {0.01933081871559182, 0.11919477979462598, 0.9505321522496607}}};
constexpr Mat kXyzToSrgb{{{3.2409699419045226, -1.537383177570094, -0.4986107602930034},
                          {-0.9692436362808796, 1.8759675015077202, 0.04155505740717559},
                          {0.05563007969699366, -0.20397695888897652, 1.0569715142428786}}};
constexpr Mat kD65ToD50{{{1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
                         {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
                         {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371}}};
constexpr Mat kD50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                         {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                         {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
// XYZ of the white whose chromaticity is x = 0.3457, y = 0.3585, scaled to Y = 1: X = x / y and Z
// = (1 - x - y) / y.
constexpr Vec kD50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// Oklab as CSS Color 4 defines it: CIE XYZ (D65) to its LMS cone space and on to Oklab, and back. These
// are the matrices of higher precision that map every grey to a = b = 0.
constexpr Mat kXyzToLms{{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                         {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                         {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
constexpr Mat kLmsToXyz{{{1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
                         {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
                         {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816}}};
constexpr Mat kLmsToOklab{{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                           {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
                           {0.0259040424655478, 0.7827717124575296, -0.8086757549230774}}};
constexpr Mat kOklabToLms{{{1.0000000000000000, 0.3963377773761749, 0.2158037573099136},
                           {1.0000000000000000, -0.1055613458156586, -0.0638541728258133},
                           {1.0000000000000000, -0.0894841775298119, -1.2914855480194092}}};

// Lab's cube root curve and its straight toe meet at kEpsilon, which is (6/29)^3: both give 6/29
// there. The product kKappa * kEpsilon is 8, the same joint expressed as a lightness.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// The curve works on the magnitude and the sign is put back, because std::pow of a negative base
// with a fractional exponent is NaN. An encoded 0.5 becomes about 0.214.
double to_linear(double c) {
    double a = std::fabs(c);
    double v = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    return std::copysign(v, c);
}

// Inverse of to_linear. Out-of-gamut Lab and Oklab colours arrive here with negative channels, so
// the sign is kept and the clamping is left to rgb_of_linear.
double to_gamma(double c) {
    double a = std::fabs(c);
    double v = a <= 0.0031308 ? a * 12.92 : 1.055 * std::pow(a, 1 / 2.4) - 0.055;
    return std::copysign(v, c);
}

Vec linear_of(const Rgba& c) {
    return {to_linear(c.r), to_linear(c.g), to_linear(c.b)};
}

// Common last step of rgb_of_lab and rgb_of_oklab. Each channel is clipped on its own after the
// gamma, so an out-of-gamut colour may change hue as well as chroma.
Rgba rgb_of_linear(const Vec& v, double alpha) {
    return clamped({to_gamma(v[0]), to_gamma(v[1]), to_gamma(v[2]), alpha});
}

Vec lab_of(const Rgba& c) {
    Vec xyz = mul(kD65ToD50, mul(kSrgbToXyz, linear_of(c)));
    auto f = [](double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116; };
    double fx = f(xyz[0] / kD50White[0]), fy = f(xyz[1] / kD50White[1]), fz = f(xyz[2] / kD50White[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Reverses lab_of: f1 comes back from the lightness, then f0 from a and f2 from b, both relative
// to f1.
Rgba rgb_of_lab(const Vec& lab, double alpha) {
    double f1 = (lab[0] + 16) / 116, f0 = lab[1] / 500 + f1, f2 = f1 - lab[2] / 200;
    auto inverse = [](double f) { return f * f * f > kEpsilon ? f * f * f : (116 * f - 16) / kKappa; };
    // The branch is chosen by the lightness itself, against 8. For L = 50, f1 is 66 / 116 = 0.569
    // and y is 0.184; for L = 4, y is 4 / kKappa.
    double y = lab[0] > kKappa * kEpsilon ? f1 * f1 * f1 : lab[0] / kKappa;
    Vec xyz{inverse(f0) * kD50White[0], y * kD50White[1], inverse(f2) * kD50White[2]};
    return rgb_of_linear(mul(kXyzToSrgb, mul(kD50ToD65, xyz)), alpha);
}

Vec oklab_of(const Rgba& c) {
    Vec lms = mul(kXyzToLms, mul(kSrgbToXyz, linear_of(c)));
    // std::cbrt takes negative values, and rgb_of_oklab undoes it with a plain cube, which keeps
    // the sign too.
    for (double& v : lms)
        v = std::cbrt(v);
    return mul(kLmsToOklab, lms);
}

Rgba rgb_of_oklab(const Vec& lab, double alpha) {
    Vec lms = mul(kOklabToLms, lab);
    for (double& v : lms)
        v = v * v * v;
    return rgb_of_linear(mul(kXyzToSrgb, mul(kLmsToXyz, lms)), alpha);
}

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Lab to LCH and back; a chroma too small to carry a hue gives hue 0.
Vec polar(const Vec& lab, double achromatic) {
    // Below `achromatic` the angle would be that of rounding noise, so the hue is set to 0 while
    // the tiny chroma is kept. std::atan2 gives -180..180 degrees, which normalise_hue lifts to
    // non-negative values.
    double chroma = std::hypot(lab[1], lab[2]);
    double hue = chroma < achromatic ? 0.0 : normalise_hue(std::atan2(lab[2], lab[1]) * kDegrees);
    return {lab[0], chroma, hue};
}

Vec cartesian(const Vec& lch) {
    // A negative chroma counts as 0; left alone it would turn the hue by 180 degrees. With 0.0 as
    // the first argument, std::max also gives 0 for a NaN chroma.
    double h = lch[2] / kDegrees, chroma = std::max(0.0, lch[1]);
    return {lch[0], chroma * std::cos(h), chroma * std::sin(h)};
}

// Hue, HSL saturation and lightness, and the HSV value, of an sRGB colour.
struct Cylinder {
    double hue, hsl_s, light, hsv_s, value;
};

Cylinder cylinder_of(const Rgba& c) {
    double max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b}), d = max - min;
    double hue = 0;
    if (d > 0) {
        // Ties go to the earlier branch. Adding 6 before the fmod keeps the hue positive when blue
        // exceeds green: (1, 0, 0.5) gives -0.5 + 6 = 5.5, thus 330 degrees.
        if (max == c.r)
            hue = 60 * std::fmod((c.g - c.b) / d + 6, 6.0);
        else if (max == c.g)
            hue = 60 * ((c.b - c.r) / d + 2);
        else
            hue = 60 * ((c.r - c.g) / d + 4);
    }
    double light = (max + min) / 2;
    // Black and white would make the divisor 0, so they get saturation 0; the next line guards
    // black in the same way.
    double hsl_s = (light <= 0 || light >= 1) ? 0 : d / (1 - std::fabs(2 * light - 1));
    double hsv_s = max <= 0 ? 0 : d / max;
    return {normalise_hue(hue), hsl_s, light, hsv_s, max};
}

// The sRGB colour of a hue at full saturation and its chroma and offset, shared by HSL and HSV.
Rgba from_chroma(double hue, double chroma, double offset, double alpha) {
    // h counts sixths of the circle, and x is the middle channel, which rises and falls between
    // neighbouring primaries. Hue 20 with chroma 0.6 and offset 0.2 has x = 0.2 and gives (0.8,
    // 0.4, 0.2).
    double h = normalise_hue(hue) / 60;
    double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // The remainder matters when normalise_hue returns exactly 360: h is then 6 and has to land in
    // the first sector.
    switch (static_cast<int>(h) % 6) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    return clamped({r + offset, g + offset, b + offset, alpha});
}

// NaN is tested first because std::clamp would hand it through: its comparisons with NaN are
// false.
double unit(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

double lightness(double v, double white) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, white);
}

} // namespace

Rgba clamped(Rgba c) {
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

double normalise_hue(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    // std::fmod keeps the sign, so -30 stays -30 and becomes 330. A negative value too small to
    // alter 360 in the addition comes out as 360 itself, so callers must accept both ends of the
    // range.
    double h = std::fmod(degrees, 360.0);
    return h < 0 ? h + 360 : h;
}

int component_count(Model model) {
    return model == Model::Cmyk ? 4 : 3;
}

// Works on the channels as they are given, without clamping them, and copies alpha unchanged.
Components to_model(const Rgba& c, Model model) {
    Components out;
    out.model = model;
    out.count = component_count(model);
    out.alpha = c.a;
    // Models of three components leave the fourth value at 0.
    auto set = [&](Vec v) { out.values = {v[0], v[1], v[2], 0}; };
    switch (model) {
    case Model::Rgb:
        set({c.r, c.g, c.b});
        break;
    case Model::Hsl: {
        Cylinder y = cylinder_of(c);
        set({y.hue, y.hsl_s, y.light});
        break;
    }
    case Model::Hsv: {
        Cylinder y = cylinder_of(c);
        set({y.hue, y.hsv_s, y.value});
        break;
    }
    case Model::Hwb: {
        Cylinder y = cylinder_of(c);
        set({y.hue, std::min({c.r, c.g, c.b}), 1 - y.value});
        break;
    }
    case Model::Cmyk: {
        // Black is what the strongest channel lacks, and the inks are relative to the remainder:
        // (0.8, 0.4, 0.2) gives 0, 0.5, 0.75 and k = 0.2. Pure black leaves d = 0, where the inks
        // are set to 0 instead of dividing.
        double k = 1 - std::max({c.r, c.g, c.b});
        double d = 1 - k;
        out.values = {d <= 0 ? 0 : (d - c.r) / d, d <= 0 ? 0 : (d - c.g) / d, d <= 0 ? 0 : (d - c.b) / d, k};
        break;
    }
    case Model::Lab:
        set(lab_of(c));
        break;
    case Model::Oklab:
        set(oklab_of(c));
        break;
    // The two polar thresholds differ because Oklab's a and b are on a far smaller scale than
    // Lab's.
    case Model::Lch:
        set(polar(lab_of(c), 0.0015));
        break;
    case Model::Oklch:
        set(polar(oklab_of(c), 0.000004));
        break;
    }
    // Rounding noise of the matrices must not leave -0.0000001 where the colour is exactly grey.
    for (double& v : out.values)
        if (std::fabs(v) < 1e-12)
            v = 0;
    return out;
}

namespace {

// Does the work for from_model. Alpha, saturations, whiteness, blackness and inks are clamped
// before use, whereas a, b and hue may have any size.
Rgba colour_of(const Components& in) {
    const auto& v = in.values;
    double alpha = unit(in.alpha);
    switch (in.model) {
    case Model::Rgb:
        return clamped({v[0], v[1], v[2], alpha});
    case Model::Hsl: {
        double s = unit(v[1]), l = unit(v[2]);
        // Saturation 0.6 at lightness 0.5 gives chroma 0.6 and offset 0.2, centring the channels
        // on the lightness.
        double chroma = (1 - std::fabs(2 * l - 1)) * s;
        return from_chroma(v[0], chroma, l - chroma / 2, alpha);
    }
    case Model::Hsv: {
        double s = unit(v[1]), value = unit(v[2]);
        double chroma = value * s;
        return from_chroma(v[0], chroma, value - chroma, alpha);
    }
    case Model::Hwb: {
        double w = unit(v[1]), b = unit(v[2]);
        // No room is left for the hue, so the result is a grey in the proportion of the two: w =
        // 0.9 and b = 0.6 give 0.6. The sum is at least 1, so the division is sound.
        if (w + b >= 1) {
            double grey = w / (w + b);
            return {grey, grey, grey, alpha};
        }
        Rgba pure = from_chroma(v[0], 1, 0, alpha);
        // Squeezes the pure hue into the range w..1 - b: with both at 0.2, a channel of 1 becomes
        // 0.8 and one of 0 becomes 0.2.
        auto mix = [&](double ch) { return ch * (1 - w - b) + w; };
        return clamped({mix(pure.r), mix(pure.g), mix(pure.b), alpha});
    }
    case Model::Cmyk: {
        double k = unit(v[3]);
        return clamped(
            {(1 - unit(v[0])) * (1 - k), (1 - unit(v[1])) * (1 - k), (1 - unit(v[2])) * (1 - k), alpha});
    }
    // Lightness beyond black or white is clamped to it, as CSS Color 4 clamps it, before the colour is
    // worked out: the other components keep their effect.
    case Model::Lab:
        return rgb_of_lab({lightness(v[0], 100), v[1], v[2]}, alpha);
    case Model::Oklab:
        return rgb_of_oklab({lightness(v[0], 1), v[1], v[2]}, alpha);
    case Model::Lch:
        return rgb_of_lab(cartesian({lightness(v[0], 100), v[1], v[2]}), alpha);
    case Model::Oklch:
        return rgb_of_oklab(cartesian({lightness(v[0], 1), v[1], v[2]}), alpha);
    }
    // Reached by a model value outside the enumeration, which yields black with the given alpha.
    return {0, 0, 0, alpha};
}

} // namespace

Rgba from_model(const Components& in) {
    // A channel that the arithmetic leaves a rounding error away from 0 is 0: a colour's blue of 0, taken
    // through Lab or HSL and back, stays 0 rather than 3e-15.
    Rgba c = colour_of(in);
    // The channels are already clamped to 0 or more, so no absolute value is needed. Alpha is left
    // as it is.
    for (double* channel : {&c.r, &c.g, &c.b})
        if (*channel < 1e-9)
            *channel = 0;
    return c;
}

std::uint8_t to_byte(double channel) {
    // Clamping first keeps the product within 0..255, so the cast loses nothing. std::lround takes
    // halves away from zero: 0.5 is 127.5 and becomes 128.
    return static_cast<std::uint8_t>(std::lround(unit(channel) * 255));
}

std::uint32_t to_argb(const Rgba& c) {
    // The bytes are widened before the shift, since a std::uint8_t would be promoted to a signed
    // int and alpha << 24 would reach its sign bit.
    return std::uint32_t(to_byte(c.a)) << 24 | std::uint32_t(to_byte(c.r)) << 16 |
           std::uint32_t(to_byte(c.g)) << 8 | std::uint32_t(to_byte(c.b));
}

// Passing the result to to_argb gives the same 32 bits again, as each byte / 255.0 rounds back to
// itself.
Rgba from_argb(std::uint32_t argb) {
    auto ch = [&](int shift) { return ((argb >> shift) & 0xFF) / 255.0; };
    return {ch(16), ch(8), ch(0), ch(24)};
}

} // namespace pexalo::standin::drawing
