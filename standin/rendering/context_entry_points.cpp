// Entry points of the graphic context and of the devices' own context types.
#include "standin/rendering/device.h"

#include "standin/drawing/drawing_support.h"
#include "standin/runtime/marshal.h"
#include "standin_api/svg.rendering.image/ImageGraphicContext.h"
#include "standin_api/svg.rendering.pdf/PdfGraphicContext.h"
#include "standin_api/svg.rendering.skia/SkiaCanvasGraphicContext.h"
#include "standin_api/svg.rendering.xps/XpsGraphicContext.h"
#include "standin_api/svg.rendering/GraphicContext.h"

#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::rendering;

namespace {

// Getters and setters below reach their object through this call. The returned pointer shares
// ownership, so the context lives at least until the statement that called this has ended.
std::shared_ptr<GraphicContext> context(ClrHandle self) {
    return unwrap<GraphicContext>(self);
}

// The context types are one C++ class that differs only in the TypeInfo it carries, so a handle
// made by any constructor below unwraps as GraphicContext and works with the same getters and
// setters.
ClrHandle new_context(const TypeInfo& type) {
    return make_handle(std::make_shared<GraphicContext>(type));
}

// Lets negative values and zero through and turns away NaN and both infinities. The message is
// built from `what`, as in "The dash offset must be finite.", while the parameter name is fixed,
// so it fits setters whose argument is called value.
float finite(float value, const char* what) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRange(std::string("The ") + what + " must be finite. (Parameter 'value')");
    return value;
}

// The test is written as !(value >= 0) because NaN compares false with everything and so lands in
// the throw, which value < 0 would let pass. Zero is accepted; -0.5 and infinity are not.
float not_negative(float value, const char* what) {
    if (!(value >= 0) || !std::isfinite(value))
        throw ArgumentOutOfRange(std::string("The ") + what +
                                 " must be finite and not negative. (Parameter 'value')");
    return value;
}

// StrokeLineCap is BUTT, SQUARE, ROUND; the engine counts butt, round, square.
constexpr int engine_cap[] = {0, 2, 1};
// The inverse of engine_cap, used when reading back. Exchanging 1 and 2 undoes itself, so both
// tables hold the same numbers: SQUARE (1) is stored as 2, and line_cap[2] gives 1 again. A change
// to one table needs the matching change to the other.
constexpr int line_cap[] = {0, 2, 1};

} // namespace

// The object is made inside the lambda, so an exception from the allocation or from the type
// lookup is raised within guarded and not directly in the extern "C" function. The other
// constructors differ only in the TypeInfo they pass.
extern "C" ClrHandle pxs_29894EC4_GraphicContext_ctor_000_GraphicContext() {
    return guarded("GraphicContext.ctor", ClrHandle{},
                   [] { return new_context(api::pexalo_ti_29894EC4_GraphicContext()); });
}
extern "C" ClrHandle pxs_C651B355_ImageGraphicContext_ctor_000_ImageGraphicContext() {
    return guarded("ImageGraphicContext.ctor", ClrHandle{},
                   [] { return new_context(api::pexalo_ti_C651B355_ImageGraphicContext()); });
}
extern "C" ClrHandle pxs_9B10E421_PdfGraphicContext_ctor_000_PdfGraphicContext() {
    return guarded("PdfGraphicContext.ctor", ClrHandle{},
                   [] { return new_context(api::pexalo_ti_9B10E421_PdfGraphicContext()); });
}
extern "C" ClrHandle pxs_2AC27171_XpsGraphicContext_ctor_000_XpsGraphicContext() {
    return guarded("XpsGraphicContext.ctor", ClrHandle{},
                   [] { return new_context(api::pexalo_ti_2AC27171_XpsGraphicContext()); });
}
extern "C" ClrHandle pxs_299EC1F9_SkiaCanvasGraphicContext_ctor_000_SkiaCanvasGraphicContext() {
    return guarded("SkiaCanvasGraphicContext.ctor", ClrHandle{},
                   [] { return new_context(api::pexalo_ti_299EC1F9_SkiaCanvasGraphicContext()); });
}

extern "C" ClrHandle pxs_29894EC4_GraphicContext_call_000_Clone(ClrHandle self) {
    return guarded("GraphicContext.Clone", ClrHandle{}, [&] { return make_handle(context(self)->clone()); });
}

// The context does not keep its current element alive: lock() gives an empty pointer once the
// element is gone or when none was set, and that empty pointer is what make_handle receives.
extern "C" ClrHandle pxs_29894EC4_GraphicContext_get_CurrentElement(ClrHandle self) {
    return guarded("GraphicContext.get_CurrentElement", ClrHandle{},
                   [&] { return make_handle(context(self)->current_element.lock()); });
}

// The stored cap is used as an index without a check, so whatever writes line.cap has to keep it
// within 0 to 2.
extern "C" std::int32_t pxs_29894EC4_GraphicContext_get_LineCap(ClrHandle self) {
    return guarded("GraphicContext.get_LineCap", 0, [&] { return line_cap[context(self)->line.cap]; });
}
// The range check has to come before the lookup, since its result is the index into a table of
// three entries. ROUND (2) is stored as 1.
extern "C" void pxs_29894EC4_GraphicContext_set_LineCap(ClrHandle self, std::int32_t value) {
    guarded("GraphicContext.set_LineCap",
            [&] { context(self)->line.cap = engine_cap[checked_enum(value, 0, 2, "value")]; });
}
extern "C" std::int32_t pxs_29894EC4_GraphicContext_get_LineJoin(ClrHandle self) {
    return guarded("GraphicContext.get_LineJoin", 0, [&] { return std::int32_t(context(self)->line.join); });
}
// Joins need no table, unlike caps: the number passed in is stored as it is and read back
// unchanged.
extern "C" void pxs_29894EC4_GraphicContext_set_LineJoin(ClrHandle self, std::int32_t value) {
    guarded("GraphicContext.set_LineJoin",
            [&] { context(self)->line.join = int(checked_enum(value, 0, 2, "value")); });
}

extern "C" float pxs_29894EC4_GraphicContext_get_LineDashOffset(ClrHandle self) {
    return guarded("GraphicContext.get_LineDashOffset", 0.0f,
                   [&] { return float(context(self)->line.dash_offset); });
}
// A negative offset is valid here, so only finiteness is checked; -3 is stored as -3.
extern "C" void pxs_29894EC4_GraphicContext_set_LineDashOffset(ClrHandle self, float value) {
    guarded("GraphicContext.set_LineDashOffset",
            [&] { context(self)->line.dash_offset = finite(value, "dash offset"); });
}
extern "C" float pxs_29894EC4_GraphicContext_get_LineWidth(ClrHandle self) {
    return guarded("GraphicContext.get_LineWidth", 0.0f, [&] { return float(context(self)->line.width); });
}
// A width of 0 is accepted and stored. The check runs before the assignment, so a refused value
// leaves the old width in place.
extern "C" void pxs_29894EC4_GraphicContext_set_LineWidth(ClrHandle self, float value) {
    guarded("GraphicContext.set_LineWidth",
            [&] { context(self)->line.width = not_negative(value, "line width"); });
}
extern "C" float pxs_29894EC4_GraphicContext_get_MiterLimit(ClrHandle self) {
    return guarded("GraphicContext.get_MiterLimit", 0.0f,
                   [&] { return float(context(self)->line.miter_limit); });
}
extern "C" void pxs_29894EC4_GraphicContext_set_MiterLimit(ClrHandle self, float value) {
    guarded("GraphicContext.set_MiterLimit",
            [&] { context(self)->line.miter_limit = not_negative(value, "miter limit"); });
}
extern "C" float pxs_29894EC4_GraphicContext_get_FontSize(ClrHandle self) {
    return guarded("GraphicContext.get_FontSize", 0.0f, [&] { return float(context(self)->text.size); });
}
extern "C" void pxs_29894EC4_GraphicContext_set_FontSize(ClrHandle self, float value) {
    guarded("GraphicContext.set_FontSize",
            [&] { context(self)->text.size = not_negative(value, "font size"); });
}
extern "C" std::int32_t pxs_29894EC4_GraphicContext_get_FontStyle(ClrHandle self) {
    return guarded("GraphicContext.get_FontStyle", 0, [&] { return context(self)->font_style; });
}
// The cast to unsigned makes a negative number show up as high bits: -1 becomes 4294967295, which
// has bits outside the mask 3, the two lowest bits.
extern "C" void pxs_29894EC4_GraphicContext_set_FontStyle(ClrHandle self, std::int32_t value) {
    guarded("GraphicContext.set_FontStyle", [&] {
        context(self)->font_style = std::int32_t(checked_flags(std::uint32_t(value), 3, "value"));
    });
}
extern "C" float pxs_29894EC4_GraphicContext_get_CharacterSpacing(ClrHandle self) {
    return guarded("GraphicContext.get_CharacterSpacing", 0.0f,
                   [&] { return float(context(self)->text.letter_spacing); });
}
extern "C" void pxs_29894EC4_GraphicContext_set_CharacterSpacing(ClrHandle self, float value) {
    guarded("GraphicContext.set_CharacterSpacing",
            [&] { context(self)->text.letter_spacing = finite(value, "character spacing"); });
}

// An empty list is reported as a null handle and not as an empty array, so callers see one form
// for a solid line however it was set.
extern "C" ClrHandle pxs_29894EC4_GraphicContext_get_LineDashPattern(ClrHandle self) {
    return guarded("GraphicContext.get_LineDashPattern", ClrHandle{}, [&] {
        const std::vector<double>& dashes = context(self)->line.dashes;
        if (dashes.empty())
            return ClrHandle{}; // a solid line
        // The dashes are held as doubles and narrowed here. Lengths that came in through the
        // setter were floats, so they return exactly; a double with more precision is rounded.
        return make_handle(drawing::float_array(std::vector<float>(dashes.begin(), dashes.end())));
    });
}
// The new list is built and checked in a local vector and stored last, so a bad length in the
// middle of the pattern throws with the old dashes still in place.
extern "C" void pxs_29894EC4_GraphicContext_set_LineDashPattern(ClrHandle self, const VariantArg* value) {
    guarded("GraphicContext.set_LineDashPattern", [&] {
        std::vector<float> pattern = drawing::read_floats(value, "value", true);
        std::vector<double> dashes;
        bool any = false;
        for (float length : pattern) {
            dashes.push_back(not_negative(length, "dash lengths"));
            // One positive length is enough to keep the pattern, zeros included: {4, 0} stays {4,
            // 0}, while {0, 0} ends up empty and reads back as a null handle.
            any = any || length > 0;
        }
        // Dashes of no length at all draw the line solid, as an empty pattern does.
        if (!any)
            dashes.clear();
        context(self)->line.dashes = std::move(dashes);
    });
}

extern "C" void pxs_29894EC4_GraphicContext_get_Font(ClrHandle self, PyObjectOutArg* out) {
    guarded("GraphicContext.get_Font", [&] { drawing::write_out(out, context(self)->font); });
}
// A null argument, or one whose value is null, leaves `font` empty and so clears the context's
// font. Anything else must be a handle to a TrueTypeFont, and a refused argument leaves the
// previous font set.
extern "C" void pxs_29894EC4_GraphicContext_set_Font(ClrHandle self, const VariantArg* value) {
    guarded("GraphicContext.set_Font", [&] {
        std::shared_ptr<drawing::TrueTypeFont> font;
        if (value != nullptr && value->value != nullptr) {
            // The kind is tested before the value is treated as an object, because only a variant
            // of this kind is passed on to checked_object.
            if (value->kind != VariantHandleRef)
                throw ArgumentError("A font was expected. (Parameter 'value')");
            // The cast gives an empty pointer for an object of another class. Without the test
            // that follows, such an object would clear the font silently, just as null does.
            font = std::dynamic_pointer_cast<drawing::TrueTypeFont>(checked_object(value->value));
            if (!font)
                throw InvalidCast("A TrueType font was expected. (Parameter 'value')");
        }
        context(self)->font = std::move(font);
    });
}

extern "C" ClrHandle pxs_29894EC4_GraphicContext_get_TextInfo(ClrHandle self) {
    return guarded("GraphicContext.get_TextInfo", ClrHandle{},
                   [&] { return make_handle(context(self)->text_info); });
}
