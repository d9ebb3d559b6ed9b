// Entry points of glyph and text information.
#include "standin/interop/generic/collections.h"
#include "standin/rendering/glyphs.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_api/svg.rendering/GlyphInfo.h"
#include "standin_api/svg.rendering/TextInfo.h"

#include <cstring>
#include <functional>

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg_rendering;

using pexalo::standin::rendering::GlyphInfo;
using pexalo::standin::rendering::TextInfo;

// The handle is made on the list that the TextInfo built in its constructor, not on a copy, so
// repeated reads share one list. The list's own type key goes out beside the handle.
void hook::TextInfo_get_GlyphInfos(ClrHandle self, PyCollectionArg* out) {
    const std::shared_ptr<Object>& list = unwrap<TextInfo>(self)->glyphs();
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(list), list->type().key};
}

// Gives the default value: zero width, offset and index, and no text.
ClrHandle hook::GlyphInfo_ctor_000_GlyphInfo() {
    return make_handle(std::make_shared<GlyphInfo>());
}
float hook::GlyphInfo_get_Width(ClrHandle self) {
    return unwrap<GlyphInfo>(self)->width;
}
float hook::GlyphInfo_get_Offset(ClrHandle self) {
    return unwrap<GlyphInfo>(self)->offset;
}
std::uint32_t hook::GlyphInfo_get_Index(ClrHandle self) {
    return unwrap<GlyphInfo>(self)->index;
}
// Text that is absent and text that is empty go out differently: only a string that is there
// reaches make_str, even when it has no characters. A default GlyphInfo takes the other branch.
_object* hook::GlyphInfo_get_StringRepresentation(ClrHandle self) {
    const auto& text = unwrap<GlyphInfo>(self)->text;
    return text ? py::make_str(*text) : py::make_object(nullptr);
}
