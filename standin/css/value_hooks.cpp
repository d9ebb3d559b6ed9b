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
namespace css_hook = pexalo::hooks::svg_dom_css;
using css::hooks::kItemOk;
using css::hooks::kItemOutOfRange;

namespace {
// CssValue stands behind the managed value, primitive and list types alike, so unwrapping does not
// tell them apart. The methods called on the result check the kind themselves and throw when it
// does not fit.
Held<CssValue> css_value(ClrHandle h) {
    return unwrap<CssValue>(h);
}
// The list entry points come through here, so a primitive or an inherit value given to them throws
// instead of answering like an empty list.
std::shared_ptr<CssValue> list(ClrHandle h) {
    auto v = css_value(h);
    if (v->value_type() != unit::ValueList)
        throw InvalidCast("The value is not a value list.");
    return v;
}
// Shared by both indexers. The handle refers to the list's own item, not to a copy, so a later
// edit of the item is written back into the list's text. For a negative or too large index the
// list gives null, and out is left unwritten.
std::int32_t item(ClrHandle h, std::int32_t index, ClrHandle* out) {
    std::shared_ptr<CssValue> v = list(h)->item(index);
    if (!v)
        return kItemOutOfRange;
    *out = make_handle(v);
    return kItemOk;
}
// A new list of copies of the given values: a Python collection, or a managed enumerable of values. Copies,
// so that the list's items stay apart from the declarations the values came from.
std::shared_ptr<CssValue> list_of(const VariantArg* arg, generic::Parameter parameter) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null("values");
    // The new list is space-separated: the values 1px and red give the text "1px red".
    auto out = CssValue::make_list(false);
    for (const std::shared_ptr<Object>& object :
         generic::read_elements(*arg, generic::element::css_values, parameter)) {
        // A null element and an object of another class both fail this cast, and the constructor
        // then throws before a handle is made.
        auto v = std::dynamic_pointer_cast<CssValue>(object);
        if (!v)
            throw_null("values");
        // The copy is made by way of the text. An empty list has empty text, which parse answers
        // with null, so a new empty list takes its place and the item count still matches the
        // input.
        std::shared_ptr<CssValue> copy = CssValue::parse(v->css_text());
        out->append(copy ? copy : CssValue::make_list(false));
    }
    return out;
}

} // namespace

// The two constructors differ only in the Parameter value handed on to read_elements.
ClrHandle css_hook::CSSValueList_ctor_001_CSSValueList(const VariantArg* values) {
    return make_handle(list_of(values, generic::Parameter::Enumerable));
}
ClrHandle css_hook::CSSValueList_ctor_002_CSSValueList(const VariantArg* values) {
    return make_handle(list_of(values, generic::Parameter::Array));
}

// Defines one static getter per constant. The name is pasted together as Type_getsa_Name and must
// match a declaration in the API headers, or the qualified definition does not compile.
#define PEXALO_VALUE_CONSTANT(Type, Name, Value)                                                             \
    std::uint16_t css_hook::Type##_getsa_##Name() {                                                          \
        return Value;                                                                                        \
    }
// The values are the same unit constants that CssValue stores as its kind and type, so they
// compare directly with what CSSValueType and PrimitiveType return.
PEXALO_VALUE_CONSTANT(CSSValue, CSS_INHERIT, unit::Inherit)
PEXALO_VALUE_CONSTANT(CSSValue, CSS_PRIMITIVE_VALUE, unit::PrimitiveValue)
PEXALO_VALUE_CONSTANT(CSSValue, CSS_VALUE_LIST, unit::ValueList)
PEXALO_VALUE_CONSTANT(CSSValue, CSS_CUSTOM, unit::Custom)
#define PEXALO_PRIMITIVE_CONSTANT(Name, Value) PEXALO_VALUE_CONSTANT(CSSPrimitiveValue, Name, Value)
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

_object* css_hook::CSSValue_get_CSSText(ClrHandle self) {
    return py::make_str(css_value(self)->css_text());
}
void css_hook::CSSValue_set_CSSText(ClrHandle self, const PyStringArg* value) {
    // Throws and leaves the value as it was if it is read-only, if the text does not parse, or if
    // the text is of another kind, such as "1px 2px" given to a primitive.
    css_value(self)->set_css_text(py::read_string(value, "value"));
}
std::uint16_t css_hook::CSSValue_get_CSSValueType(ClrHandle self) {
    return css_value(self)->value_type();
}

void css_hook::CSSPrimitiveValue_call_000_SetFloatValue(ClrHandle self, std::uint16_t unit_type,
                                                        float float_value) {
    css_value(self)->set_float(unit_type, float_value);
}
float css_hook::CSSPrimitiveValue_call_000_GetFloatValue(ClrHandle self, std::uint16_t unit_type) {
    // Converts between related units: 96px asked for in inches gives 1, while asking for it in
    // degrees throws.
    return css_value(self)->get_float(unit_type);
}
void css_hook::CSSPrimitiveValue_call_000_SetIntValue(ClrHandle self, std::uint16_t unit_type,
                                                      std::int32_t int_value) {
    // Integers share the float setter and so its unit checks and write-back. A float holds
    // integers exactly up to 16777216.
    css_value(self)->set_float(unit_type, static_cast<float>(int_value));
}
std::int32_t css_hook::CSSPrimitiveValue_call_000_GetIntValue(ClrHandle self, std::uint16_t unit_type) {
    // Held as a double because 2147483647 has no exact float: a float bound would round up to
    // 2147483648 and let that value through to the cast.
    double v = css_value(self)->get_float(unit_type);
    // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
    // cast below is undefined outside the range; inside it the fraction is dropped, so 1.9 gives 1
    // and -1.9 gives -1.
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        throw OverflowError("The value does not fit a 32-bit integer.");
    return static_cast<std::int32_t>(v);
}
void css_hook::CSSPrimitiveValue_call_000_SetStringValue(ClrHandle self, std::uint16_t string_type,
                                                         const PyStringArg* string_value) {
    css_value(self)->set_string(string_type, py::read_string(string_value, "stringValue"));
}
_object* css_hook::CSSPrimitiveValue_call_000_GetStringValue(ClrHandle self) {
    return py::make_str(css_value(self)->get_string());
}
ClrHandle css_hook::CSSPrimitiveValue_call_000_GetCounterValue(ClrHandle self) {
    return make_handle(css_value(self)->counter());
}
ClrHandle css_hook::CSSPrimitiveValue_call_000_GetRectValue(ClrHandle self) {
    return make_handle(css_value(self)->rect());
}
ClrHandle css_hook::CSSPrimitiveValue_call_000_GetRGBColorValue(ClrHandle self) {
    // Works for colour names too: for the identifier "red", color() makes a new read-only colour
    // on each call, while an rgb() or hex colour hands out its own live object.
    return make_handle(css_value(self)->color());
}
std::uint16_t css_hook::CSSPrimitiveValue_get_PrimitiveType(ClrHandle self) {
    return css_value(self)->primitive_type();
}

ClrHandle css_hook::CSSValueList_ctor_000_CSSValueList() {
    return make_handle(CssValue::make_list(false));
}
_object* css_hook::CSSValueList_get_CSSText(ClrHandle self) {
    return py::make_str(list(self)->css_text());
}
void css_hook::CSSValueList_set_CSSText(ClrHandle self, const PyStringArg* value) {
    // The text has to yield a list again, which takes at least two components: "1px" alone parses
    // to a primitive and throws InvalidModificationError.
    list(self)->set_css_text(py::read_string(value, "value"));
}
std::int32_t css_hook::CSSValueList_get_Length(ClrHandle self) {
    return list(self)->length();
}
std::int32_t css_hook::CSSValueList_btp_SqGetItem(ClrHandle self, std::int32_t index, ClrHandle* result) {
    return item(self, index, result);
}
std::int32_t css_hook::ICSSValueList_get_Length(ClrHandle self) {
    return list(self)->length();
}
std::int32_t css_hook::ICSSValueList_btp_SqGetItem(ClrHandle self, std::int32_t index, ClrHandle* result) {
    return item(self, index, result);
}

_object* css_hook::Counter_get_Identifier(ClrHandle self) {
    return py::make_str(unwrap<CounterValue>(self)->identifier);
}
_object* css_hook::Counter_get_ListStyle(ClrHandle self) {
    return py::make_str(unwrap<CounterValue>(self)->list_style);
}
_object* css_hook::Counter_get_Separator(ClrHandle self) {
    return py::make_str(unwrap<CounterValue>(self)->separator);
}

void css_hook::RGBColor_call_000_ToNative(ClrHandle self, ShlColorObject* result) {
    // Filled as a local first, so the caller's struct stays untouched if unwrapping or reading a
    // channel throws.
    ShlColorObject c{};
    unwrap<RGBColorValue>(self)->to_bytes(c.r, c.g, c.b, c.a);
    *result = c;
}
// The handle is to the live channel: setting the red of a parsed rgb() colour rewrites the text of
// the whole colour. The channels of a named colour are read-only and refuse the edit.
#define PEXALO_CHANNEL(Name, Index)                                                                          \
    ClrHandle css_hook::RGBColor_get_##Name(ClrHandle self) {                                                \
        return make_handle(unwrap<RGBColorValue>(self)->channels[Index]);                                    \
    }
// The indexes follow the order in which CssValue fills the array, with alpha last.
PEXALO_CHANNEL(Red, 0)
PEXALO_CHANNEL(Green, 1)
PEXALO_CHANNEL(Blue, 2)
PEXALO_CHANNEL(Alpha, 3)
#undef PEXALO_CHANNEL
#define PEXALO_SIDE(Name, Index)                                                                             \
    ClrHandle css_hook::Rect_get_##Name(ClrHandle self) {                                                    \
        return make_handle(unwrap<RectValue>(self)->sides[Index]);                                           \
    }
PEXALO_SIDE(Top, 0)
PEXALO_SIDE(Right, 1)
PEXALO_SIDE(Bottom, 2)
PEXALO_SIDE(Left, 3)
#undef PEXALO_SIDE
