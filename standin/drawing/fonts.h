// TrueType and OpenType fonts as the drawing layer describes them: the font data and what it says of
// itself, read through the font-information engine.
#pragma once

#include "standin/engines/fontinfo/fontinfo_engine.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pexalo::standin::drawing {

class TrueTypeFont : public Object {
public:
    TrueTypeFont(std::vector<std::uint8_t> data, FontFacts facts)
        : m_data(std::make_shared<const std::vector<std::uint8_t>>(std::move(data))),
          m_facts(std::move(facts)) {}
    const TypeInfo& type() const override;
    std::u16string to_string() const override { return to_u16(m_facts.full_name); }

    const std::vector<std::uint8_t>& data() const { return *m_data; }
    // The same data, for drawing code that keeps it while it draws.
    const std::shared_ptr<const std::vector<std::uint8_t>>& shared_data() const { return m_data; }
    const FontFacts& facts() const { return m_facts; }
    // The WebFontStyle flags: 1 bold, 2 italic.
    std::int32_t style() const { return (m_facts.bold ? 1 : 0) | (m_facts.italic ? 2 : 0); }
    double ascent(double font_size) const { return m_facts.ascender / m_facts.units_per_em * font_size; }
    double descent(double font_size) const { return m_facts.descender / m_facts.units_per_em * font_size; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> m_data;
    FontFacts m_facts;
};

// ArgumentException for data that is no scalable font.
std::shared_ptr<TrueTypeFont> load_font(std::vector<std::uint8_t> data);

} // namespace pexalo::standin::drawing
