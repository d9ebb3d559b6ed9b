// The drawing colour as a managed object: its type, text, hash and equality.
#include "standin/drawing/color.h"
#include "standin/drawing/color_text.h"
#include "standin_types/svg.drawing.h"

#include <array>
#include <cstring>

namespace pexalo::standin::drawing {

const TypeInfo& Color::type() const {
    return api::pexalo_ti_372E1281_Color();
}

std::u16string Color::to_string() const {
    return to_u16(rgba_text(m_rgba));
}

namespace {

std::array<float, 4> channels(const Rgba& c) {
    return {float(c.r), float(c.g), float(c.b), float(c.a)};
}

} // namespace

std::int32_t Color::hash_code() const {
    std::uint32_t h = 2166136261u;
    for (float f : channels(m_rgba)) {
        if (f == 0)
            f = 0; // -0 equals 0 (channels are clamped into 0..1, so there is no NaN)
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

bool Color::equals(const Object& other) const {
    auto* o = dynamic_cast<const Color*>(&other);
    return o != nullptr && channels(m_rgba) == channels(o->m_rgba);
}

const TypeInfo& ColorComponents::type() const {
    static const TypeInfo& info = TypeGraph::instance().define_class(
        "Pexalo.Svg.Drawing.ColorComponents", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_02499FDB_IColorComponents()});
    return info;
}

} // namespace pexalo::standin::drawing
