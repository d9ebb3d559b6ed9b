// Entry points of the CSS values: CSSValue, CSSPrimitiveValue, CSSValueList, ICSSValueList and the parts.
#include "standin/css/hook_support.h"
#include "standin/css/values.h"
#include "standin/interop/generic/python_side.h"

#include "standin_api/svg.dom.css/CSSPrimitiveValue.h"
#include "standin_api/svg.dom.css/CSSValue.h"
#include "standin_api/svg.dom.css/CSSValueList.h"
#include "standin_api/svg.dom.css/Counter.h"
#include "standin_api/svg.dom.css/ICSSValueList.h"
#include "standin_api/svg.dom.css/RGBColor.h"
#include "standin_api/svg.dom.css/Rect.h"

using namespace pexalo::standin;
using namespace pexalo::standin::css;
using css::hooks::kItemFailed;
using css::hooks::kItemOk;
using css::hooks::kItemOutOfRange;

namespace {
std::shared_ptr<CssValue> value(ClrHandle h) {
    return unwrap<CssValue>(h);
}
std::shared_ptr<CssValue> list(ClrHandle h) {
    auto v = value(h);
    if (v->value_type() != unit::ValueList)
        throw InvalidCast("The value is not a value list.");
    return v;
}
std::int32_t item(ClrHandle h, std::int32_t index, ClrHandle* out, const char* entry) {
    return guarded(entry, kItemFailed, [&] {
        std::shared_ptr<CssValue> v = list(h)->item(index);
        if (!v)
            return kItemOutOfRange;
        *out = make_handle(v);
        return kItemOk;
    });
}
// A new list of copies of the given values: a Python collection, or a managed enumerable of values. Copies,
// so that the list's items stay apart from the declarations the values came from.
std::shared_ptr<CssValue> list_of(const VariantArg* arg, generic::Parameter parameter) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null("values");
    auto out = CssValue::make_list(false);
    for (const std::shared_ptr<Object>& object :
         generic::read_elements(*arg, generic::element::css_values, parameter)) {
        auto v = std::dynamic_pointer_cast<CssValue>(object);
        if (!v)
            throw_null("values");
        std::shared_ptr<CssValue> copy = CssValue::parse(v->css_text());
        out->append(copy ? copy : CssValue::make_list(false));
    }
    return out;
}

} // namespace

extern "C" {

ClrHandle pxs_433ACBB0_CSSValueList_ctor_001_CSSValueList(const VariantArg* a0) {
    return guarded("CSSValueList..ctor", ClrHandle{},
                   [&] { return make_handle(list_of(a0, generic::Parameter::Enumerable)); });
}
ClrHandle pxs_433ACBB0_CSSValueList_ctor_002_CSSValueList(const VariantArg* a0) {
    return guarded("CSSValueList..ctor", ClrHandle{},
                   [&] { return make_handle(list_of(a0, generic::Parameter::Array)); });
}

#define PEXALO_VALUE_CONSTANT(Type, Hash, Name, Value)                                                       \
    std::uint16_t pxs_##Hash##_##Type##_getsa_##Name() {                                                     \
        return Value;                                                                                        \
    }
PEXALO_VALUE_CONSTANT(CSSValue, D9876730, CSS_INHERIT, unit::Inherit)
PEXALO_VALUE_CONSTANT(CSSValue, D9876730, CSS_PRIMITIVE_VALUE, unit::PrimitiveValue)
PEXALO_VALUE_CONSTANT(CSSValue, D9876730, CSS_VALUE_LIST, unit::ValueList)
PEXALO_VALUE_CONSTANT(CSSValue, D9876730, CSS_CUSTOM, unit::Custom)
#define PEXALO_PRIMITIVE_CONSTANT(Name, Value) PEXALO_VALUE_CONSTANT(CSSPrimitiveValue, 10FD9DA8, Name, Value)
PEXALO_PRIMITIVE_CONSTANT(CSS_UNKNOWN, unit::Unknown)
PEXALO_PRIMITIVE_CONSTANT(CSS_NUMBER, unit::Number)
PEXALO_PRIMITIVE_CONSTANT(CSS_PERCENTAGE, unit::Percentage)
PEXALO_PRIMITIVE_CONSTANT(CSS_EMS, unit::Ems)
PEXALO_PRIMITIVE_CONSTANT(CSS_EXS, unit::Exs)
PEXALO_PRIMITIVE_CONSTANT(CSS_PX, unit::Px)
PEXALO_PRIMITIVE_CONSTANT(CSS_CM, unit::Cm)
PEXALO_PRIMITIVE_CONSTANT(CSS_MM, unit::Mm)
PEXALO_PRIMITIVE_CONSTANT(CSS_IN, unit::In)
PEXALO_PRIMITIVE_CONSTANT(CSS_PT, unit::Pt)
PEXALO_PRIMITIVE_CONSTANT(CSS_PC, unit::Pc)
PEXALO_PRIMITIVE_CONSTANT(CSS_DEG, unit::Deg)
PEXALO_PRIMITIVE_CONSTANT(CSS_RAD, unit::Rad)
PEXALO_PRIMITIVE_CONSTANT(CSS_GRAD, unit::Grad)
PEXALO_PRIMITIVE_CONSTANT(CSS_MS, unit::Ms)
PEXALO_PRIMITIVE_CONSTANT(CSS_S, unit::S)
PEXALO_PRIMITIVE_CONSTANT(CSS_HZ, unit::Hz)
PEXALO_PRIMITIVE_CONSTANT(CSS_KHZ, unit::KHz)
PEXALO_PRIMITIVE_CONSTANT(CSS_DIMENSION, unit::Dimension)
PEXALO_PRIMITIVE_CONSTANT(CSS_REM, unit::Rem)
PEXALO_PRIMITIVE_CONSTANT(CSS_CH, unit::Ch)
PEXALO_PRIMITIVE_CONSTANT(CSS_STRING, unit::String)
PEXALO_PRIMITIVE_CONSTANT(CSS_URI, unit::Uri)
PEXALO_PRIMITIVE_CONSTANT(CSS_IDENT, unit::Ident)
PEXALO_PRIMITIVE_CONSTANT(CSS_ATTR, unit::Attr)
PEXALO_PRIMITIVE_CONSTANT(CSS_COUNTER, unit::Counter)
PEXALO_PRIMITIVE_CONSTANT(CSS_RECT, unit::Rect)
PEXALO_PRIMITIVE_CONSTANT(CSS_RGBCOLOR, unit::RgbColor)
PEXALO_PRIMITIVE_CONSTANT(CSS_DPI, unit::Dpi)
PEXALO_PRIMITIVE_CONSTANT(CSS_DPCM, unit::Dpcm)
PEXALO_PRIMITIVE_CONSTANT(CSS_DPPX, unit::Dppx)
PEXALO_PRIMITIVE_CONSTANT(CSS_VW, unit::Vw)
PEXALO_PRIMITIVE_CONSTANT(CSS_VH, unit::Vh)
PEXALO_PRIMITIVE_CONSTANT(CSS_VMIN, unit::Vmin)
PEXALO_PRIMITIVE_CONSTANT(CSS_VMAX, unit::Vmax)
PEXALO_PRIMITIVE_CONSTANT(CSS_X, unit::X)
PEXALO_PRIMITIVE_CONSTANT(CSS_FR, unit::Fr)
PEXALO_PRIMITIVE_CONSTANT(CSS_STYLE_VALUE, unit::StyleValue)
#undef PEXALO_PRIMITIVE_CONSTANT
#undef PEXALO_VALUE_CONSTANT

_object* pxs_D9876730_CSSValue_get_CSSText(ClrHandle a0) {
    return guarded("CSSValue.CSSText", kNoStr, [&] { return py::make_str(value(a0)->css_text()); });
}
void pxs_D9876730_CSSValue_set_CSSText(ClrHandle a0, const PyStringArg* a1) {
    guarded("CSSValue.CSSText", [&] { value(a0)->set_css_text(py::read_string(a1, "value")); });
}
std::uint16_t pxs_D9876730_CSSValue_get_CSSValueType(ClrHandle a0) {
    return guarded("CSSValue.CSSValueType", std::uint16_t(0), [&] { return value(a0)->value_type(); });
}

void pxs_10FD9DA8_CSSPrimitiveValue_call_000_SetFloatValue(ClrHandle a0, std::uint16_t a1, float a2) {
    guarded("CSSPrimitiveValue.SetFloatValue", [&] { value(a0)->set_float(a1, a2); });
}
float pxs_10FD9DA8_CSSPrimitiveValue_call_000_GetFloatValue(ClrHandle a0, std::uint16_t a1) {
    return guarded("CSSPrimitiveValue.GetFloatValue", 0.0f, [&] { return value(a0)->get_float(a1); });
}
void pxs_10FD9DA8_CSSPrimitiveValue_call_000_SetIntValue(ClrHandle a0, std::uint16_t a1, std::int32_t a2) {
    guarded("CSSPrimitiveValue.SetIntValue", [&] { value(a0)->set_float(a1, static_cast<float>(a2)); });
}
std::int32_t pxs_10FD9DA8_CSSPrimitiveValue_call_000_GetIntValue(ClrHandle a0, std::uint16_t a1) {
    return guarded("CSSPrimitiveValue.GetIntValue", std::int32_t(0), [&] {
        double v = value(a0)->get_float(a1);
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            throw OverflowError("The value does not fit a 32-bit integer.");
        return static_cast<std::int32_t>(v);
    });
}
void pxs_10FD9DA8_CSSPrimitiveValue_call_000_SetStringValue(ClrHandle a0, std::uint16_t a1,
                                                            const PyStringArg* a2) {
    guarded("CSSPrimitiveValue.SetStringValue",
            [&] { value(a0)->set_string(a1, py::read_string(a2, "stringValue")); });
}
_object* pxs_10FD9DA8_CSSPrimitiveValue_call_000_GetStringValue(ClrHandle a0) {
    return guarded("CSSPrimitiveValue.GetStringValue", kNoStr,
                   [&] { return py::make_str(value(a0)->get_string()); });
}
ClrHandle pxs_10FD9DA8_CSSPrimitiveValue_call_000_GetCounterValue(ClrHandle a0) {
    return guarded("CSSPrimitiveValue.GetCounterValue", ClrHandle{},
                   [&] { return make_handle(value(a0)->counter()); });
}
ClrHandle pxs_10FD9DA8_CSSPrimitiveValue_call_000_GetRectValue(ClrHandle a0) {
    return guarded("CSSPrimitiveValue.GetRectValue", ClrHandle{},
                   [&] { return make_handle(value(a0)->rect()); });
}
ClrHandle pxs_10FD9DA8_CSSPrimitiveValue_call_000_GetRGBColorValue(ClrHandle a0) {
    return guarded("CSSPrimitiveValue.GetRGBColorValue", ClrHandle{},
                   [&] { return make_handle(value(a0)->color()); });
}
std::uint16_t pxs_10FD9DA8_CSSPrimitiveValue_get_PrimitiveType(ClrHandle a0) {
    return guarded("CSSPrimitiveValue.PrimitiveType", std::uint16_t(0),
                   [&] { return value(a0)->primitive_type(); });
}

ClrHandle pxs_433ACBB0_CSSValueList_ctor_000_CSSValueList() {
    return guarded("CSSValueList..ctor", ClrHandle{},
                   [&] { return make_handle(CssValue::make_list(false)); });
}
_object* pxs_433ACBB0_CSSValueList_get_CSSText(ClrHandle a0) {
    return guarded("CSSValueList.CSSText", kNoStr, [&] { return py::make_str(list(a0)->css_text()); });
}
void pxs_433ACBB0_CSSValueList_set_CSSText(ClrHandle a0, const PyStringArg* a1) {
    guarded("CSSValueList.CSSText", [&] { list(a0)->set_css_text(py::read_string(a1, "value")); });
}
std::int32_t pxs_433ACBB0_CSSValueList_get_Length(ClrHandle a0) {
    return guarded("CSSValueList.Length", std::int32_t(0), [&] { return list(a0)->length(); });
}
std::int32_t pxs_433ACBB0_CSSValueList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, ClrHandle* a2) {
    return item(a0, a1, a2, "CSSValueList.Item");
}
std::int32_t pxs_EA016D45_ICSSValueList_get_Length(ClrHandle a0) {
    return guarded("ICSSValueList.Length", std::int32_t(0), [&] { return list(a0)->length(); });
}
std::int32_t pxs_EA016D45_ICSSValueList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, ClrHandle* a2) {
    return item(a0, a1, a2, "ICSSValueList.Item");
}

_object* pxs_8D477C28_Counter_get_Identifier(ClrHandle a0) {
    return guarded("Counter.Identifier", kNoStr,
                   [&] { return py::make_str(unwrap<CounterValue>(a0)->identifier); });
}
_object* pxs_8D477C28_Counter_get_ListStyle(ClrHandle a0) {
    return guarded("Counter.ListStyle", kNoStr,
                   [&] { return py::make_str(unwrap<CounterValue>(a0)->list_style); });
}
_object* pxs_8D477C28_Counter_get_Separator(ClrHandle a0) {
    return guarded("Counter.Separator", kNoStr,
                   [&] { return py::make_str(unwrap<CounterValue>(a0)->separator); });
}

void pxs_2B753B6E_RGBColor_call_000_ToNative(ClrHandle a0, ShlColorObject* a1) {
    guarded("RGBColor.ToNative", [&] {
        ShlColorObject c{};
        unwrap<RGBColorValue>(a0)->to_bytes(c.r, c.g, c.b, c.a);
        *a1 = c;
    });
}
#define PEXALO_CHANNEL(Name, Index)                                                                          \
    ClrHandle pxs_2B753B6E_RGBColor_get_##Name(ClrHandle a0) {                                               \
        return guarded("RGBColor." #Name, ClrHandle{},                                                       \
                       [&] { return make_handle(unwrap<RGBColorValue>(a0)->channels[Index]); });             \
    }
PEXALO_CHANNEL(Red, 0)
PEXALO_CHANNEL(Green, 1)
PEXALO_CHANNEL(Blue, 2)
PEXALO_CHANNEL(Alpha, 3)
#undef PEXALO_CHANNEL
#define PEXALO_SIDE(Name, Index)                                                                             \
    ClrHandle pxs_0942FB2D_Rect_get_##Name(ClrHandle a0) {                                                   \
        return guarded("Rect." #Name, ClrHandle{},                                                           \
                       [&] { return make_handle(unwrap<RectValue>(a0)->sides[Index]); });                    \
    }
PEXALO_SIDE(Top, 0)
PEXALO_SIDE(Right, 1)
PEXALO_SIDE(Bottom, 2)
PEXALO_SIDE(Left, 3)
#undef PEXALO_SIDE

} // extern "C"
