// Entry points of the drawing colour and its components. Float channels are 0..1 and byte channels 0..255;
// 32-bit channels are clamped into 0..255. Hues are degrees; saturation, lightness, value, whiteness,
// blackness and the CMYK inks are 0..1; Lab and LCH lightness is 0..100, Oklab and Oklch lightness 0..1.
#include "standin/drawing/color.h"
#include "standin/drawing/color_text.h"
#include "standin/drawing/drawing_support.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_api/svg.drawing/Color.h"
#include "standin_api/svg.drawing/IColorComponents.h"

#include <algorithm>
#include <cmath>

namespace pexalo::standin::drawing {

namespace {

ClrHandle color(const Rgba& c) {
    return make_handle(std::make_shared<Color>(c));
}

Held<Color> self(ClrHandle h) {
    return unwrap<Color>(h);
}

double byte_channel(std::int32_t v) {
    return std::clamp(v, 0, 255) / 255.0;
}

ClrHandle bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return color({r / 255.0, g / 255.0, b / 255.0, a / 255.0});
}

ClrHandle ints(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    return color({byte_channel(r), byte_channel(g), byte_channel(b), byte_channel(a)});
}

ClrHandle model(Model m, double v0, double v1, double v2, double v3, double alpha) {
    Components k;
    k.model = m;
    k.count = component_count(m);
    k.values = {v0, v1, v2, v3};
    k.alpha = alpha;
    return color(from_model(k));
}

Components hsl(const Color& c) {
    return to_model(c.rgba(), Model::Hsl);
}

ClrHandle with_hsl(const Color& c, int index, double value) {
    Components k = hsl(c);
    k.values[static_cast<std::size_t>(index)] = value;
    return color(from_model(k));
}

Model model_arg(std::int32_t value) {
    return static_cast<Model>(checked_enum(value, 0, kModelCount - 1, "model"));
}

py::PyObj* text(ClrHandle h, std::string (*format)(const Rgba&)) {
    return py::make_str(format(self(h)->rgba()));
}

} // namespace
} // namespace pexalo::standin::drawing

using namespace pexalo::standin;
using namespace pexalo::standin::drawing;
namespace hook = pexalo::hooks::svg_drawing;

ClrHandle hook::Color_ctor_000_Color() {
    return color({0, 0, 0, 0});
}
ClrHandle hook::Color_ctor_001_Color(float r, float g, float b) {
    return color({r, g, b, 1});
}
ClrHandle hook::Color_ctor_002_Color(float r, float g, float b, float a) {
    return color({r, g, b, a});
}
ClrHandle hook::Color_ctor_003_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return bytes(r, g, b, 255);
}
ClrHandle hook::Color_ctor_004_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return bytes(r, g, b, a);
}
ClrHandle hook::Color_ctor_005_Color(std::int32_t r, std::int32_t g, std::int32_t b) {
    return ints(r, g, b, 255);
}
ClrHandle hook::Color_ctor_006_Color(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    return ints(r, g, b, a);
}
ClrHandle hook::Color_call_000_FromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return bytes(r, g, b, 255);
}
ClrHandle hook::Color_call_001_FromRgb(std::int32_t r, std::int32_t g, std::int32_t b) {
    return ints(r, g, b, 255);
}
ClrHandle hook::Color_call_002_FromRgb(float r, float g, float b) {
    return color({r, g, b, 1});
}
ClrHandle hook::Color_call_000_FromRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return bytes(r, g, b, a);
}
ClrHandle hook::Color_call_001_FromRgba(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    return ints(r, g, b, a);
}
ClrHandle hook::Color_call_002_FromRgba(float r, float g, float b, float a) {
    return color({r, g, b, a});
}
ClrHandle hook::Color_call_000_FromGray(float gray) {
    return color({gray, gray, gray, 1});
}
ClrHandle hook::Color_call_000_FromUint(std::uint32_t argb) {
    return color(from_argb(argb));
}
ClrHandle hook::Color_call_000_FromInt(std::int32_t argb) {
    return color(from_argb(static_cast<std::uint32_t>(argb)));
}
ClrHandle hook::Color_call_000_FromString(const PyStringArg* text) {
    return color(parse_color(py::read_string(*text, "color")));
}
ClrHandle hook::Color_call_000_FromHsl(float h, float s, float l) {
    return model(Model::Hsl, h, s, l, 0, 1);
}
ClrHandle hook::Color_call_000_FromHsla(float h, float s, float l, float a) {
    return model(Model::Hsl, h, s, l, 0, a);
}
ClrHandle hook::Color_call_000_FromHsv(float h, float s, float v) {
    return model(Model::Hsv, h, s, v, 0, 1);
}
ClrHandle hook::Color_call_000_FromHsva(float h, float s, float v, float a) {
    return model(Model::Hsv, h, s, v, 0, a);
}
ClrHandle hook::Color_call_000_FromHwb(float h, float w, float b) {
    return model(Model::Hwb, h, w, b, 0, 1);
}
ClrHandle hook::Color_call_000_FromHwba(float h, float w, float b, float a) {
    return model(Model::Hwb, h, w, b, 0, a);
}
ClrHandle hook::Color_call_000_FromCmyk(float c, float m, float y, float k) {
    return model(Model::Cmyk, c, m, y, k, 1);
}
ClrHandle hook::Color_call_000_FromCmyka(float c, float m, float y, float k, float a) {
    return model(Model::Cmyk, c, m, y, k, a);
}
ClrHandle hook::Color_call_000_FromLab(float l, float a, float b) {
    return model(Model::Lab, l, a, b, 0, 1);
}
ClrHandle hook::Color_call_000_FromLaba(float l, float a, float b, float alpha) {
    return model(Model::Lab, l, a, b, 0, alpha);
}
ClrHandle hook::Color_call_000_FromOklab(float l, float a, float b) {
    return model(Model::Oklab, l, a, b, 0, 1);
}
ClrHandle hook::Color_call_000_FromOklaba(float l, float a, float b, float alpha) {
    return model(Model::Oklab, l, a, b, 0, alpha);
}
ClrHandle hook::Color_call_000_FromLch(float l, float c, float h) {
    return model(Model::Lch, l, c, h, 0, 1);
}
ClrHandle hook::Color_call_000_FromLcha(float l, float c, float h, float a) {
    return model(Model::Lch, l, c, h, 0, a);
}
ClrHandle hook::Color_call_000_FromOklch(float l, float c, float h) {
    return model(Model::Oklch, l, c, h, 0, 1);
}
ClrHandle hook::Color_call_000_FromOklcha(float l, float c, float h, float a) {
    return model(Model::Oklch, l, c, h, 0, a);
}

_object* hook::Color_call_000_ToRgbHexString(ClrHandle h) {
    return text(h, rgb_hex);
}
_object* hook::Color_call_000_ToNaturalColorString(ClrHandle h, std::int32_t digits) {
    if (digits < 0 || digits > 15)
        throw ArgumentOutOfRange("The number of digits must be 0 to 15. (Parameter 'digits')");
    return py::make_str(natural_text(self(h)->rgba(), digits));
}
_object* hook::Color_call_000_ToName(ClrHandle h) {
    const Rgba& c = self(h)->rgba();
    std::uint32_t argb = to_argb(c);
    std::string name;
    if (argb == 0)
        name = "transparent";
    else if ((argb >> 24) == 0xFF)
        name = color_name(argb & 0xFFFFFF).value_or("");
    return py::make_str(name);
}
void hook::Color_call_000_Convert(ClrHandle h, std::int32_t m, PyObjectOutArg* out) {
    Model which = model_arg(m);
    write_out(out, std::make_shared<ColorComponents>(to_model(self(h)->rgba(), which)));
}
_object* hook::Color_call_000_ToRgbString(ClrHandle h) {
    return text(h, rgb_text);
}
_object* hook::Color_call_000_ToRgbaHexString(ClrHandle h) {
    return text(h, rgba_hex);
}
_object* hook::Color_call_000_ToRgbaString(ClrHandle h) {
    return text(h, [](const Rgba& c) { return rgba_text(c); });
}
std::int32_t hook::Color_call_000_ToInt(ClrHandle h) {
    return static_cast<std::int32_t>(to_argb(self(h)->rgba()));
}
std::uint32_t hook::Color_call_000_ToUint(ClrHandle h) {
    return to_argb(self(h)->rgba());
}
float hook::Color_call_000_GetLuminosity(ClrHandle h) {
    return float(hsl(*self(h)).values[2]);
}
ClrHandle hook::Color_call_000_AddLuminosity(ClrHandle h, float delta) {
    return with_hsl(*self(h), 2, hsl(*self(h)).values[2] + delta);
}
ClrHandle hook::Color_call_000_WithLuminosity(ClrHandle h, float l) {
    return with_hsl(*self(h), 2, l);
}
ClrHandle hook::Color_call_000_WithAlpha(ClrHandle h, float a) {
    Rgba c = self(h)->rgba();
    c.a = a;
    return color(c);
}
float hook::Color_call_000_GetSaturation(ClrHandle h) {
    return float(hsl(*self(h)).values[1]);
}
ClrHandle hook::Color_call_000_WithSaturation(ClrHandle h, float s) {
    return with_hsl(*self(h), 1, s);
}
float hook::Color_call_000_GetHue(ClrHandle h) {
    return float(hsl(*self(h)).values[0]);
}
ClrHandle hook::Color_call_000_WithHue(ClrHandle h, float hue) {
    return with_hsl(*self(h), 0, hue);
}
ClrHandle hook::Color_call_000_GetComplementary(ClrHandle h) {
    const Rgba& c = self(h)->rgba();
    // The opposite hue at the same saturation and lightness; greys have none and stay as they are.
    Components k = hsl(*self(h));
    k.values[0] = normalise_hue(k.values[0] + 180);
    return k.values[1] == 0 ? color(c) : color(from_model(k));
}
float hook::Color_get_Red(ClrHandle h) {
    return float(self(h)->rgba().r);
}
float hook::Color_get_Green(ClrHandle h) {
    return float(self(h)->rgba().g);
}
float hook::Color_get_Blue(ClrHandle h) {
    return float(self(h)->rgba().b);
}
float hook::Color_get_Alpha(ClrHandle h) {
    return float(self(h)->rgba().a);
}

// ---- IColorComponents ----

ClrHandle hook::IColorComponents_call_000_ToColor(ClrHandle h) {
    return color(from_model(unwrap<ColorComponents>(h)->components()));
}
_object* hook::IColorComponents_call_000_ToString(ClrHandle h, bool include_alpha, bool as_decimal,
                                                  std::int32_t digits) {
    if (digits < 0 || digits > 15)
        throw ArgumentOutOfRange("The number of digits must be 0 to 15. (Parameter 'digits')");
    return py::make_str(
        components_text(unwrap<ColorComponents>(h)->components(), include_alpha, as_decimal, digits));
}
std::int32_t hook::IColorComponents_get_Model(ClrHandle h) {
    return static_cast<std::int32_t>(unwrap<ColorComponents>(h)->components().model);
}
ClrHandle hook::IColorComponents_get_Components(ClrHandle h) {
    const Components& k = unwrap<ColorComponents>(h)->components();
    std::vector<float> values;
    for (int i = 0; i < k.count; ++i)
        values.push_back(static_cast<float>(k.values[static_cast<std::size_t>(i)]));
    return make_handle(float_array(values));
}
float hook::IColorComponents_get_Alpha(ClrHandle h) {
    return static_cast<float>(unwrap<ColorComponents>(h)->components().alpha);
}
