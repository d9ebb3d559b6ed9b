// The drawing colour: an sRGB colour with alpha, immutable, and its components in one colour model.
#pragma once

#include "standin/drawing/color_space.h"
#include "standin/runtime/object.h"

namespace pexalo::standin::drawing {

class Color : public Object {
public:
    explicit Color(const Rgba& rgba) : m_rgba(clamped(rgba)) {}
    const TypeInfo& type() const override;
    const Rgba& rgba() const { return m_rgba; }

    std::u16string to_string() const override;
    // Two colours are equal when their channels read alike, as the 32-bit floats that the channel
    // properties give, however each was worked out; the hash looks at the same floats.
    std::int32_t hash_code() const override;
    bool equals(const Object& other) const override;

private:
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
