// The managed type records of the CSS values, which the entry points otherwise give: for the targets that
// build the values without them. Each target includes it once.
#pragma once

#include "standin/css/values.h"

namespace pexalo::standin {

const TypeInfo& css::CounterValue::type() const {
    static const TypeInfo info{"Pexalo.Svg.Dom.Css.Counter"};
    return info;
}
const TypeInfo& css::RectValue::type() const {
    static const TypeInfo info{"Pexalo.Svg.Dom.Css.Rect"};
    return info;
}
const TypeInfo& css::RGBColorValue::type() const {
    static const TypeInfo info{"Pexalo.Svg.Dom.Css.RGBColor"};
    return info;
}
const TypeInfo& css::CssValue::type() const {
    static const TypeInfo info{"Pexalo.Svg.Dom.Css.CSSValue"};
    return info;
}

} // namespace pexalo::standin
