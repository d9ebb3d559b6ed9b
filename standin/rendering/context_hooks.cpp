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
namespace rendering_hook = pexalo::hooks::svg_rendering;
namespace image_hook = pexalo::hooks::svg_rendering_image;
namespace pdf_hook = pexalo::hooks::svg_rendering_pdf;
namespace skia_hook = pexalo::hooks::svg_rendering_skia;
namespace xps_hook = pexalo::hooks::svg_rendering_xps;

namespace {

// Each getter and setter in these hooks calls this first, so a handle that cannot be unwrapped as
// a GraphicContext fails before any field is read or written.
Held<GraphicContext> context(ClrHandle self) {
    return unwrap<GraphicContext>(self);
}

// Only the TypeInfo tells the image, PDF, XPS and Skia contexts apart. They share one C++ class,
// so state added to GraphicContext appears in all of them.
ClrHandle new_context(const TypeInfo& type) {
    return make_handle(std::make_shared<GraphicContext>(type));
}

// Used where the sign carries meaning, as for the dash offset and character spacing. The value is
// returned so that a setter can check and assign in one expression, with the throw coming before
// the assignment.
float finite(float value, const char* what) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRange(std::string("The ") + what + " must be finite. (Parameter 'value')");
    return value;
}

// NaN fails value >= 0 and is refused by the first half; positive infinity passes that half and is
// caught by isfinite. Zero is returned as given.
float not_negative(float value, const char* what) {
    if (!(value >= 0) || !std::isfinite(value))
        throw ArgumentOutOfRange(std::string("The ") + what +
                                 " must be finite and not negative. (Parameter 'value')");
    return value;
}

// StrokeLineCap is BUTT, SQUARE, ROUND; the engine counts butt, round, square.
constexpr int engine_cap[] = {0, 2, 1};
// Reads a cap back in the numbering of StrokeLineCap. It must stay the inverse of engine_cap:
// ROUND is 2, stored as 1, and line_cap[1] is 2.
constexpr int line_cap[] = {0, 2, 1};

} // namespace

// Nothing in these hooks catches an exception, so what a constructor, getter or setter throws
// passes on to the hook's caller.
ClrHandle rendering_hook::GraphicContext_ctor_000_GraphicContext() {
    return new_context(api::pexalo_ti_29894EC4_GraphicContext());
}
ClrHandle image_hook::ImageGraphicContext_ctor_000_ImageGraphicContext() {
    return new_context(api::pexalo_ti_C651B355_ImageGraphicContext());
}
ClrHandle pdf_hook::PdfGraphicContext_ctor_000_PdfGraphicContext() {
    return new_context(api::pexalo_ti_9B10E421_PdfGraphicContext());
}
ClrHandle xps_hook::XpsGraphicContext_ctor_000_XpsGraphicContext() {
    return new_context(api::pexalo_ti_2AC27171_XpsGraphicContext());
}
ClrHandle skia_hook::SkiaCanvasGraphicContext_ctor_000_SkiaCanvasGraphicContext() {
    return new_context(api::pexalo_ti_299EC1F9_SkiaCanvasGraphicContext());
}

ClrHandle rendering_hook::GraphicContext_call_000_Clone(ClrHandle self) {
    return make_handle(context(self)->clone());
}

// The element is held weakly, so this has to be asked anew each time: a context that outlives its
// element yields an empty pointer from lock().
ClrHandle rendering_hook::GraphicContext_get_CurrentElement(ClrHandle self) {
    return make_handle(context(self)->current_element.lock());
}

std::int32_t rendering_hook::GraphicContext_get_LineCap(ClrHandle self) {
    return line_cap[context(self)->line.cap];
}
// checked_enum is given the bounds 0 and 2, the first and last index of engine_cap, and runs
// before the lookup. Adding a cap means widening the bounds and both tables together.
void rendering_hook::GraphicContext_set_LineCap(ClrHandle self, std::int32_t value) {
    context(self)->line.cap = engine_cap[checked_enum(value, 0, 2, "value")];
}
std::int32_t rendering_hook::GraphicContext_get_LineJoin(ClrHandle self) {
    return std::int32_t(context(self)->line.join);
}
// The value is stored without translation, and the getter returns it the same way, so the join
// numbers of the API and of line.join have to agree.
void rendering_hook::GraphicContext_set_LineJoin(ClrHandle self, std::int32_t value) {
    context(self)->line.join = int(checked_enum(value, 0, 2, "value"));
}

float rendering_hook::GraphicContext_get_LineDashOffset(ClrHandle self) {
    return float(context(self)->line.dash_offset);
}
void rendering_hook::GraphicContext_set_LineDashOffset(ClrHandle self, float value) {
    context(self)->line.dash_offset = finite(value, "dash offset");
}
float rendering_hook::GraphicContext_get_LineWidth(ClrHandle self) {
    return float(context(self)->line.width);
}
void rendering_hook::GraphicContext_set_LineWidth(ClrHandle self, float value) {
    context(self)->line.width = not_negative(value, "line width");
}
float rendering_hook::GraphicContext_get_MiterLimit(ClrHandle self) {
    return float(context(self)->line.miter_limit);
}
void rendering_hook::GraphicContext_set_MiterLimit(ClrHandle self, float value) {
    context(self)->line.miter_limit = not_negative(value, "miter limit");
}
float rendering_hook::GraphicContext_get_FontSize(ClrHandle self) {
    return float(context(self)->text.size);
}
// Zero is a permitted size; negative and non-finite sizes throw before text.size is touched.
void rendering_hook::GraphicContext_set_FontSize(ClrHandle self, float value) {
    context(self)->text.size = not_negative(value, "font size");
}
std::int32_t rendering_hook::GraphicContext_get_FontStyle(ClrHandle self) {
    return context(self)->font_style;
}
// The mask 3 admits the two lowest bits, so the styles 0 to 3 fit, singly or combined. Converting
// to unsigned first turns a negative value into one with bits far above the mask.
void rendering_hook::GraphicContext_set_FontStyle(ClrHandle self, std::int32_t value) {
    context(self)->font_style = std::int32_t(checked_flags(std::uint32_t(value), 3, "value"));
}
float rendering_hook::GraphicContext_get_CharacterSpacing(ClrHandle self) {
    return float(context(self)->text.letter_spacing);
}
// Negative spacing is accepted, which draws letters closer together; only NaN and the infinities
// are refused.
void rendering_hook::GraphicContext_set_CharacterSpacing(ClrHandle self, float value) {
    context(self)->text.letter_spacing = finite(value, "character spacing");
}

ClrHandle rendering_hook::GraphicContext_get_LineDashPattern(ClrHandle self) {
    const std::vector<double>& dashes = context(self)->line.dashes;
    if (dashes.empty())
        return ClrHandle{}; // a solid line
    return make_handle(drawing::float_array(std::vector<float>(dashes.begin(), dashes.end())));
}
// Works on a local copy and replaces line.dashes only at the end. With {5, -1} the second length
// throws, and the dashes set earlier remain.
void rendering_hook::GraphicContext_set_LineDashPattern(ClrHandle self, const VariantArg* value) {
    std::vector<float> pattern = drawing::read_floats(value, "value", true);
    std::vector<double> dashes;
    bool any = false;
    for (float length : pattern) {
        dashes.push_back(not_negative(length, "dash lengths"));
        // Records whether some length is above zero. {0, 3} is kept whole, zero included, whereas
        // {0, 0} is cleared and the getter then returns a null handle.
        any = any || length > 0;
    }
    // Dashes of no length at all draw the line solid, as an empty pattern does.
    if (!any)
        dashes.clear();
    context(self)->line.dashes = std::move(dashes);
}

void rendering_hook::GraphicContext_get_Font(ClrHandle self, PyObjectOutArg* out) {
    drawing::write_out(out, context(self)->font);
}
// Three outcomes: null clears the font, a TrueTypeFont replaces it, and anything else throws
// before the assignment at the end, so the earlier font survives a failed call.
void rendering_hook::GraphicContext_set_Font(ClrHandle self, const VariantArg* value) {
    std::shared_ptr<drawing::TrueTypeFont> font;
    if (value != nullptr && value->value != nullptr) {
        if (value->kind != VariantHandleRef)
            throw ArgumentError("A font was expected. (Parameter 'value')");
        font = std::dynamic_pointer_cast<drawing::TrueTypeFont>(checked_object(value->value));
        // An empty result here means an object of the wrong class, since null was sorted out
        // above. It has to throw, or the wrong object would act as a request to clear the font.
        if (!font)
            throw InvalidCast("A TrueType font was expected. (Parameter 'value')");
    }
    context(self)->font = std::move(font);
}

ClrHandle rendering_hook::GraphicContext_get_TextInfo(ClrHandle self) {
    return make_handle(context(self)->text_info);
}
