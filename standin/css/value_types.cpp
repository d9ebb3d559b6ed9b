// The managed types of the CSS values, apart from their text so that the values build without the API.
#include "standin/css/values.h"

#include "standin_types/svg.dom.css.h"

namespace pexalo::standin::css {

const TypeInfo& CounterValue::type() const {
    return api::pexalo_ti_8D477C28_Counter();
}

const TypeInfo& RectValue::type() const {
    return api::pexalo_ti_0942FB2D_Rect();
}

const TypeInfo& RGBColorValue::type() const {
    return api::pexalo_ti_2B753B6E_RGBColor();
}

const TypeInfo& CssValue::type() const {
    if (m_kind == unit::PrimitiveValue)
        return api::pexalo_ti_10FD9DA8_CSSPrimitiveValue();
    if (m_kind == unit::ValueList)
        return api::pexalo_ti_433ACBB0_CSSValueList();
    return api::pexalo_ti_D9876730_CSSValue();
}

} // namespace pexalo::standin::css
