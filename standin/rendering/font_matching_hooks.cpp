// Entry points of the font matcher and its properties.
#include "standin/config/configuration.h"
#include "standin/engines/fontmatch/fontmatch_engine.h"
#include "standin/interop/generic/collections.h"
#include "standin/rendering/font_matching.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/local_files.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin_api/svg.rendering.fonts/FontMatcher.h"
#include "standin_api/svg.rendering.fonts/FontMatchingProperties.h"

#include <cmath>
#include <sstream>

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg_rendering_fonts;

using pexalo::standin::rendering::FontMatcher;
using pexalo::standin::rendering::FontMatchingProperties;

// A null properties handle is passed on as a null pointer, for which match uses its defaults. The
// local p owns the object during the call, as match gets only a raw pointer. When no font fits,
// make_object is given null.
_object* hook::FontMatcher_call_000_MatchFontFallback(ClrHandle self, ClrHandle properties,
                                                      std::int32_t code) {
    auto matcher = unwrap<FontMatcher>(self);
    auto p = unwrap_or_null<FontMatchingProperties>(properties);
    return py::make_object(matcher->match(p.get(), code));
}

// Builds a new array on each call from converted copies of the names, so a change to that array
// does not reach the properties.
void hook::FontMatchingProperties_get_FontFamilies(ClrHandle self, PyCollectionArg* out) {
    using Strings = generic::TypedCollection<pexalo::abi::generic::StringForm>;
    const auto& families = unwrap<FontMatchingProperties>(self)->families;
    // The element type allows null strings, but each family fills its entry, so none is null here;
    // no families give an empty array.
    std::vector<std::optional<std::u16string>> items;
    for (const std::string& family : families)
        items.push_back(to_u16(family));
    auto list = std::make_shared<Strings>(generic::generic_types("System.String").array,
                                          generic::Shape::Array, std::move(items));
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(list), list->type().key};
}
// Hands out the keyword as stored, such as "italic", without the mapping to a slant that match
// applies.
_object* hook::FontMatchingProperties_get_FontStyle(ClrHandle self) {
    return py::make_str(unwrap<FontMatchingProperties>(self)->style);
}
std::int32_t hook::FontMatchingProperties_get_FontWeight(ClrHandle self) {
    return unwrap<FontMatchingProperties>(self)->weight;
}
// A fraction and not a percentage: 1 is normal width.
float hook::FontMatchingProperties_get_FontStretch(ClrHandle self) {
    return unwrap<FontMatchingProperties>(self)->stretch;
}
