// Glyph and text information.
#include "standin/rendering/glyphs.h"

#include "standin/interop/generic/collections.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_types/svg.rendering.h"

#include <cstring>
#include <functional>

namespace pexalo::standin::rendering {

namespace {

// The element type's name, by which the TextInfo constructor looks up the class of its list.
constexpr char kGlyphInfo[] = "Pexalo.Svg.Rendering.GlyphInfo";
using Glyphs = generic::TypedCollection<abi::generic::ValueForm>;

// Takes the bit pattern rather than a cast to integer, which would drop the fraction: 1.5f gives
// 0x3FC00000, where a cast would give 1.
std::int32_t float_bits(float v) {
    std::int32_t bits = 0;
    v = v == 0 ? 0.0f : v; // -0 and 0 are equal, so they hash alike
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

} // namespace

const TypeInfo& GlyphInfo::type() const {
    return api::pexalo_ti_14272CE0_GlyphInfo();
}

// Widths and offsets are compared exactly, without a tolerance. Absent text is not equal to empty
// text, and an object of another class is never equal.
bool GlyphInfo::equals(const Object& other) const {
    const auto* g = dynamic_cast<const GlyphInfo*>(&other);
    return g != nullptr && g->width == width && g->offset == offset && g->index == index && g->text == text;
}

// Absent text hashes as empty text does. The two may collide, as equals still tells them apart;
// what must hold is that equal glyphs hash alike.
std::int32_t GlyphInfo::hash_code() const {
    std::size_t h = std::hash<std::string>{}(text.value_or(""));
    return std::int32_t(h) ^ float_bits(width) ^ (float_bits(offset) * 31) ^ std::int32_t(index * 17u);
}

// The list keeps the order of the placements, one new object for each.
TextInfo::TextInfo(const std::vector<render::GlyphPlacement>& placed) {
    std::vector<std::shared_ptr<Object>> items;
    items.reserve(placed.size());
    for (const render::GlyphPlacement& glyph : placed)
        items.push_back(std::make_shared<GlyphInfo>(glyph));
    m_glyphs = std::make_shared<Glyphs>(generic::generic_types(kGlyphInfo).list_class, generic::Shape::List,
                                        std::move(items));
}

const TypeInfo& TextInfo::type() const {
    return api::pexalo_ti_9B69E6DC_TextInfo();
}

} // namespace pexalo::standin::rendering
