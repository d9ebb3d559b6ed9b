// The drawing colour as a managed object: its type, text, hash and equality.
#include "standin/drawing/color.h"
#include "standin/drawing/color_text.h"
#include "standin_types/svg.drawing.h"

namespace pexalo::standin::drawing {

const TypeInfo& Color::type() const {
    return api::pexalo_ti_372E1281_Color();
}

std::u16string Color::to_string() const {
    return to_u16(rgba_text(m_rgba));
}

std::int32_t Color::hash_code() const {
    return static_cast<std::int32_t>(to_argb(m_rgba));
}

bool Color::equals(const Object& other) const {
    auto* o = dynamic_cast<const Color*>(&other);
    if (o == nullptr)
        return false;
    const Rgba& a = m_rgba;
    const Rgba& b = o->m_rgba;
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

const TypeInfo& ColorComponents::type() const {
    static const TypeInfo& info = TypeGraph::instance().define_class(
        "Pexalo.Svg.Drawing.ColorComponents", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_02499FDB_IColorComponents()});
    return info;
}

} // namespace pexalo::standin::drawing
