// The drawing colour: an sRGB colour with alpha, immutable, and its components in one colour model.
#pragma once

#include "standin/drawing/color_space.h"
#include "standin/runtime/object.h"

namespace pexalo::standin::drawing {

class Color : public Object {
public:
    // The channels are kept as the 32-bit floats that they read as, so that two colours whose channels all
    // read alike are equal, however each was worked out.
    explicit Color(const Rgba& rgba) : m_rgba(single(clamped(rgba))) {}
    const TypeInfo& type() const override;
    const Rgba& rgba() const { return m_rgba; }

    std::u16string to_string() const override;
    std::int32_t hash_code() const override;
    bool equals(const Object& other) const override;

private:
    static Rgba single(const Rgba& c) { return {float(c.r), float(c.g), float(c.b), float(c.a)}; }
    Rgba m_rgba;
};

// What Color.Convert hands out: the colour's components in one model, fixed when it was made.
class ColorComponents : public Object {
public:
    explicit ColorComponents(const Components& c) : m_components(c) {}
    const TypeInfo& type() const override;
    const Components& components() const { return m_components; }

private:
    Components m_components;
};

} // namespace pexalo::standin::drawing
