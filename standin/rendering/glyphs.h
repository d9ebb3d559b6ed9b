// What a device tells of the text it drew last: the glyphs, each with its width, where it begins along
// the baseline and the text it stands for.
#pragma once

#include "standin/engines/render/render_engine.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::rendering {

// A value: equal glyphs are equal whatever object holds them.
class GlyphInfo : public Object {
public:
    GlyphInfo() = default; // the default value: nothing, and no text
    explicit GlyphInfo(const render::GlyphPlacement& glyph)
        : width(float(glyph.advance)), offset(float(glyph.offset)), index(glyph.index), text(glyph.text) {}
    const TypeInfo& type() const override;
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    float width = 0, offset = 0;
    std::uint32_t index = 0;
    std::optional<std::string> text;
};

class TextInfo : public Object {
public:
    explicit TextInfo(const std::vector<render::GlyphPlacement>& glyphs);
    const TypeInfo& type() const override;
    // The managed list of GlyphInfo values.
    const std::shared_ptr<Object>& glyphs() const { return m_glyphs; }

private:
    std::shared_ptr<Object> m_glyphs;
};

} // namespace pexalo::standin::rendering
