// Entry points of the rendering options' and graphic contexts' members whose values are drawing types:
// resolutions, pages, brushes and matrices. Pages and matrices are held, not copied, so that an edit made
// through a value read earlier shows in the next rendering, as it would on the managed objects.
#include "standin/rendering/device.h"
#include "standin/rendering/options.h"

#include "standin/drawing/paint.h"
#include "standin/drawing/units.h"
#include "standin/runtime/marshal.h"
#include "standin_api/svg.rendering.image/ImageRenderingOptions.h"
#include "standin_api/svg.rendering/GraphicContext.h"
#include "standin_api/svg.rendering/PageSetup.h"
#include "standin_api/svg.rendering/RenderingOptions.h"

#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::rendering;
namespace rendering_hook = pexalo::hooks::svg_rendering;
namespace image_hook = pexalo::hooks::svg_rendering_image;

namespace {

// Serves the hooks of both options classes: the image options' handles are unwrapped as
// RenderingOptions too, so their resolution properties read and write the same fields.
Held<RenderingOptions> options_of(ClrHandle h) {
    return unwrap<RenderingOptions>(h);
}

ClrHandle resolution(const std::shared_ptr<Object>& value) {
    return value ? make_handle(value) : nullptr;
}

// Sets a resolution, kept as it was given; null, which reads back as None, draws at the default.
void set_resolution(std::shared_ptr<Object>& value, std::optional<double>& dpi, ClrHandle given) {
    // The value and its dpi change together: null clears both, and a good value sets both. Every
    // check below comes before the first assignment, so a refused value leaves the earlier pair as
    // it was.
    if (given == nullptr) {
        value = nullptr;
        dpi = std::nullopt;
        return;
    }
    auto measure = unwrap<drawing::Measure>(given);
    if (measure->unit()->quantity() != drawing::Quantity::Resolution)
        throw ArgumentError("A resolution was expected. (Parameter 'value')");
    double density = measure->dots_per_inch();
    // The finite test is needed for NaN, for which both comparisons are false and which would
    // otherwise pass. The upper bound is inclusive: 9600 is kept, 9600.5 and 0 are refused.
    if (!std::isfinite(density) || density <= 0 || density > 9600)
        throw ArgumentOutOfRange("The resolution must be above 0 and at most 9600 dpi. (Parameter 'value')");
    value = std::shared_ptr<Object>(measure);
    dpi = density;
}

// Null stays null, which empties the slot it is assigned to; page_handle then answers for that
// slot with the page for any page.
std::shared_ptr<Object> page_value(ClrHandle value) {
    return value == nullptr ? nullptr : std::shared_ptr<Object>(unwrap<drawing::Page>(value));
}

// The page of a slot; an unset first, left or right page is the page for any page. A page nobody set is
// made here (the document's own size, no margins) and kept, so that edits to it stay.
ClrHandle page_handle(PageSetup& setup, std::shared_ptr<Object>& slot) {
    // The slot is a field of the same setup and may be any_page itself. An empty first, left or
    // right slot is not filled here: it goes on following any_page, so a page set there later
    // shows through it, and an edit made through the returned handle reaches every slot that is
    // still unset.
    if (slot)
        return make_handle(slot);
    if (!setup.any_page)
        setup.any_page = std::make_shared<drawing::Page>(nullptr, nullptr);
    return make_handle(setup.any_page);
}

void object_out(PyObjectOutArg* out, std::shared_ptr<Object> object) {
    // The type key has to be read before the next line moves the object away, after which the
    // pointer is empty. A null object gives key 0.
    out->type_key = object ? object->type().key : 0;
    out->handle = make_handle(std::move(object));
}

std::shared_ptr<Object> interface_argument(const VariantArg* arg) {
    // Null is looked for before the kind, so an argument without a value counts as null whatever
    // kind it states.
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    if (arg->kind != VariantHandleRef)
        throw ArgumentError("A managed object was expected. (Parameter 'value')");
    return checked_object(arg->value);
}

Held<GraphicContext> context(ClrHandle self) {
    return unwrap<GraphicContext>(self);
}

} // namespace

// --- resolutions
// ---------------------------------------------------------------------------------------------

ClrHandle rendering_hook::RenderingOptions_get_HorizontalResolution(ClrHandle self) {
    return resolution(options_of(self)->resolution_x);
}
void rendering_hook::RenderingOptions_set_HorizontalResolution(ClrHandle self, ClrHandle value) {
    auto options = options_of(self);
    set_resolution(options->resolution_x, options->dpi_x, value);
}
ClrHandle rendering_hook::RenderingOptions_get_VerticalResolution(ClrHandle self) {
    return resolution(options_of(self)->resolution_y);
}
void rendering_hook::RenderingOptions_set_VerticalResolution(ClrHandle self, ClrHandle value) {
    auto options = options_of(self);
    set_resolution(options->resolution_y, options->dpi_y, value);
}
ClrHandle image_hook::ImageRenderingOptions_get_HorizontalResolution(ClrHandle self) {
    return resolution(options_of(self)->resolution_x);
}
void image_hook::ImageRenderingOptions_set_HorizontalResolution(ClrHandle self, ClrHandle value) {
    auto options = options_of(self);
    set_resolution(options->resolution_x, options->dpi_x, value);
}
ClrHandle image_hook::ImageRenderingOptions_get_VerticalResolution(ClrHandle self) {
    return resolution(options_of(self)->resolution_y);
}
void image_hook::ImageRenderingOptions_set_VerticalResolution(ClrHandle self, ClrHandle value) {
    auto options = options_of(self);
    set_resolution(options->resolution_y, options->dpi_y, value);
}

// --- pages
// ---------------------------------------------------------------------------------------------------

void rendering_hook::PageSetup_call_000_SetLeftRightPage(ClrHandle self, ClrHandle left, ClrHandle right) {
    auto setup = unwrap<PageSetup>(self);
    // Both pages are unwrapped before either is stored, so a right page that is refused leaves the
    // left one unchanged too.
    auto l = page_value(left), r = page_value(right);
    setup->left_page = l;
    setup->right_page = r;
}
ClrHandle rendering_hook::PageSetup_get_LeftPage(ClrHandle self) {
    // Both temporaries live until the end of the full expression, which keeps the reference to the
    // slot valid throughout the call.
    return page_handle(*unwrap<PageSetup>(self), unwrap<PageSetup>(self)->left_page);
}
ClrHandle rendering_hook::PageSetup_get_RightPage(ClrHandle self) {
    return page_handle(*unwrap<PageSetup>(self), unwrap<PageSetup>(self)->right_page);
}
ClrHandle rendering_hook::PageSetup_get_AnyPage(ClrHandle self) {
    return page_handle(*unwrap<PageSetup>(self), unwrap<PageSetup>(self)->any_page);
}
void rendering_hook::PageSetup_set_AnyPage(ClrHandle self, ClrHandle value) {
    // Setting null drops the shared page; the next read that falls back to it makes a new default
    // one.
    unwrap<PageSetup>(self)->any_page = page_value(value);
}
ClrHandle rendering_hook::PageSetup_get_FirstPage(ClrHandle self) {
    return page_handle(*unwrap<PageSetup>(self), unwrap<PageSetup>(self)->first_page);
}
void rendering_hook::PageSetup_set_FirstPage(ClrHandle self, ClrHandle value) {
    unwrap<PageSetup>(self)->first_page = page_value(value);
}

// --- brushes and matrices of the graphic context
// -----------------------------------------------------------------

void rendering_hook::GraphicContext_get_FillBrush(ClrHandle self, PyObjectOutArg* out) {
    object_out(out, context(self)->fill_brush);
}
void rendering_hook::GraphicContext_set_FillBrush(ClrHandle self, const VariantArg* value) {
    auto brush = interface_argument(value);
    brush_paint(brush.get(), {}); // refuses what can't be painted with now, not at the next fill
    // The brush is held, not copied, so the check above covers only its state at this moment.
    context(self)->fill_brush = brush;
}
void rendering_hook::GraphicContext_get_StrokeBrush(ClrHandle self, PyObjectOutArg* out) {
    object_out(out, context(self)->stroke_brush);
}
void rendering_hook::GraphicContext_set_StrokeBrush(ClrHandle self, const VariantArg* value) {
    auto brush = interface_argument(value);
    // Called only for its refusal, the result being unused. It must come before the assignment, so
    // that a refused brush leaves the earlier one in place.
    brush_paint(brush.get(), {});
    context(self)->stroke_brush = brush;
}
void rendering_hook::GraphicContext_get_TransformationMatrix(ClrHandle self, PyObjectOutArg* out) {
    auto gc = context(self);
    // A matrix made on the first read is stored in the context, so that edits through the returned
    // handle act on the context's own matrix.
    if (!gc->matrix)
        gc->matrix = std::make_shared<drawing::Matrix>();
    object_out(out, gc->matrix);
}
void rendering_hook::GraphicContext_set_TransformationMatrix(ClrHandle self, const VariantArg* value) {
    auto m = interface_argument(value);
    // Null passes this test and goes on to copy_matrix. Refusing other types here is what lets
    // Transform cast the stored matrix without checking it.
    if (m && !dynamic_cast<drawing::Matrix*>(m.get()))
        throw InvalidCast("A matrix was expected. (Parameter 'value')");
    context(self)->matrix = copy_matrix(m);
}
void rendering_hook::GraphicContext_call_000_Transform(ClrHandle self, const VariantArg* value) {
    // The cast gives null both for a null argument and for an object that is no matrix, so both
    // end in the same error, before the context is touched.
    auto m = std::dynamic_pointer_cast<drawing::Matrix>(interface_argument(value));
    if (!m)
        throw_null("matrix");
    // The order matters: with a context that scales by 2, prepending a move by 10 takes x = 1 to
    // 11 and then to 22, where appending it would give 12.
    auto gc = context(self);
    if (!gc->matrix)
        gc->matrix = std::make_shared<drawing::Matrix>();
    // The new transformation applies first, then the context's own.
    static_cast<drawing::Matrix&>(*gc->matrix).multiply(m->elements(), drawing::Order::Prepend);
}
