// TrueType fonts: names, style and metrics from the font's own tables, and its data as a stream.
#include "standin/drawing/fonts.h"
#include "standin/interop/streams.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/local_files.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin_api/svg.drawing/ITrueTypeFont.h"

#include <cmath>

namespace pexalo::standin::drawing {

// Fonts are known by their interface alone, so that an object-typed result can hand one to Python.
const TypeInfo& TrueTypeFont::type() const {
    return api::pexalo_ti_2EFC7D22_ITrueTypeFont();
}

std::shared_ptr<TrueTypeFont> load_font(std::vector<std::uint8_t> data) {
    FontFacts facts = engine<FontInfoEngine>("fontinfo").read(data.data(), data.size());
    return std::make_shared<TrueTypeFont>(std::move(data), std::move(facts));
}

namespace {

Held<TrueTypeFont> font(ClrHandle h) {
    return unwrap<TrueTypeFont>(h);
}

float metric(float size, double value) {
    if (!(size >= 0) || !std::isfinite(size))
        throw ArgumentOutOfRange(
            "The font size must be a finite number of 0 or more. (Parameter 'fontSize')");
    return float(value);
}

// A font read from a file, for the tests: no member hands one out but the graphic contexts.
const TestFactory font_for_tests{"drawing.font", [](const std::string& path) -> std::shared_ptr<Object> {
                                     std::string bytes = read_local_file(path);
                                     return load_font(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
                                 }};

} // namespace
} // namespace pexalo::standin::drawing

using namespace pexalo::standin;
using namespace pexalo::standin::drawing;
namespace hook = pexalo::hooks::svg_drawing;

void hook::ITrueTypeFont_call_000_GetData(ClrHandle h, PyCollectionArg* out) {
    auto stream = std::make_shared<interop::MemoryStream>(font(h)->data(), false);
    out->kind = CollectionArgClrRef;
    out->type_key = stream->type().key;
    out->value = make_handle(stream);
}
float hook::ITrueTypeFont_call_000_GetDescent(ClrHandle h, float size) {
    return metric(size, font(h)->descent(size));
}
float hook::ITrueTypeFont_call_000_GetAscent(ClrHandle h, float size) {
    return metric(size, font(h)->ascent(size));
}
_object* hook::ITrueTypeFont_get_FamilyName(ClrHandle h) {
    return py::make_str(font(h)->facts().family);
}
_object* hook::ITrueTypeFont_get_SubFamilyName(ClrHandle h) {
    return py::make_str(font(h)->facts().subfamily);
}
_object* hook::ITrueTypeFont_get_FullFontName(ClrHandle h) {
    return py::make_str(font(h)->facts().full_name);
}
float hook::ITrueTypeFont_get_DataSize(ClrHandle h) {
    return float(font(h)->data().size());
}
std::int32_t hook::ITrueTypeFont_get_Style(ClrHandle h) {
    return font(h)->style();
}
