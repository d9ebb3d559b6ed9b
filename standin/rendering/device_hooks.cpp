// Entry points of the image, PDF and XPS devices and of the device protocol: one set of bodies, stamped out
// for each device type, since every device repeats the protocol under its own entries.
#include "standin/rendering/device.h"
#include "standin/rendering/for_drawing.h"

#include "standin/interop/streams.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin_api/svg.rendering.image/ImageDevice.h"
#include "standin_api/svg.rendering.pdf/PdfDevice.h"
#include "standin_api/svg.rendering.skia/SkiaCanvasDevice.h"
#include "standin_api/svg.rendering.xps/XpsDevice.h"
#include "standin_api/svg.rendering/IDevice.h"

#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::rendering;
namespace rendering_hook = pexalo::hooks::svg_rendering;
namespace image_hook = pexalo::hooks::svg_rendering_image;
namespace pdf_hook = pexalo::hooks::svg_rendering_pdf;
namespace skia_hook = pexalo::hooks::svg_rendering_skia;
namespace xps_hook = pexalo::hooks::svg_rendering_xps;

namespace {

// Ties one managed device type to what the shared Device class needs. The type lookups are kept as
// function pointers and called only when a device or its options are made, so building the
// constants below while the program loads looks up no type.
struct DeviceKind {
    // Device::format() switches on this: Pdf and Xps name their output format outright, while
    // Image leaves it to the options' image_format. Two rows may share a kind, as image_kind and
    // canvas_kind do.
    Device::Kind kind;
    // The type a finished device reports from type(). The C++ class is Device in every case, so
    // this is what tells an ImageDevice from an XpsDevice.
    const TypeInfo& (*device)();
    // Used in two ways by device_options: as the type of options made when the caller gives none,
    // and as the type that given options must be assignable to.
    const TypeInfo& (*options)();
    // The type of the graphic context that Device's constructor makes for itself; save_context's
    // clones keep it, since they copy the whole context.
    const TypeInfo& (*context)();
};

// The row doesn't settle the output format: it comes from the options, which is why make_device
// looks at image_format for this kind.
const DeviceKind image_kind{Device::Kind::Image, api::pexalo_ti_E6D898CF_ImageDevice,
                            api::pexalo_ti_4C213BE9_ImageRenderingOptions,
                            api::pexalo_ti_C651B355_ImageGraphicContext};
// The one kind whose files seal_files may rewrite, to add document information, links, drawings
// and encryption.
const DeviceKind pdf_kind{Device::Kind::Pdf, api::pexalo_ti_1644F145_PdfDevice,
                          api::pexalo_ti_BC785BA2_PdfRenderingOptions,
                          api::pexalo_ti_9B10E421_PdfGraphicContext};
// The format is fixed as for PDF, but seal_files hands the engine's files back untouched, so
// PDF-only settings have no effect here.
const DeviceKind xps_kind{Device::Kind::Xps, api::pexalo_ti_E62E4F1F_XpsDevice,
                          api::pexalo_ti_4C575A85_XpsRenderingOptions,
                          api::pexalo_ti_2AC27171_XpsGraphicContext};

// Settles the options a device works with: new ones of the kind's own type for a null handle,
// otherwise the object behind the handle. No copy is made here, and Device reads its options again
// for each page and each document, so the object matters for as long as the device draws.
std::shared_ptr<RenderingOptions> device_options(const DeviceKind& kind, ClrHandle options) {
    if (options == nullptr)
        return std::make_shared<RenderingOptions>(kind.options());
    auto typed = unwrap<RenderingOptions>(options);
    // Unwrapping proves only the C++ class, and RenderingOptions serves every device kind. The
    // managed type is therefore compared too: a type derived from the kind's options passes, while
    // options made for an unrelated device type end in InvalidCast.
    if (!typed->type().is_assignable_to(kind.options()))
        throw InvalidCast("Unable to cast object of type '" + typed->type().full_name + "' to type '" +
                          kind.options().full_name + "'.");
    return typed;
}

// Shared end of the stamped constructors. The sink is an argument, so it is built before this body
// runs: with a null stream and options of the wrong type together, the caller hears about the
// stream.
ClrHandle make_device(const DeviceKind& kind, ClrHandle options, OutputSink sink) {
    auto opts = device_options(kind, options);
    // The result is dropped on purpose. Device::format() makes the same call when a canvas is
    // opened, so making it here brings any error it raises for the value forward to the
    // constructor. PDF and XPS devices skip it because their format never reads image_format.
    if (kind.kind == Device::Kind::Image)
        image_format(opts->image_format);
    // The new device has a context but no canvas yet: begin_document opens one, or the first
    // begin_page if no document was begun. Moving opts is fine because this is its last use.
    return make_handle(
        std::make_shared<Device>(kind.device(), kind.kind, std::move(opts), std::move(sink), kind.context()));
}

// One of three helpers that turn a constructor's target into an OutputSink. Device writes through
// that one type, so nothing after construction asks whether the target was a path, a stream or a
// provider.
OutputSink path_sink(const PyStringArg* file) {
    return OutputSink::to_path(py::read_string(*file, "file"));
}

OutputSink stream_sink(const VariantArg* stream) {
    auto s = interop::stream_argument(*stream);
    // The helper can hand back an empty stream. Refusing it here names the parameter at
    // construction, instead of leaving the failure to the first flush or end_document, after the
    // drawing has been done.
    if (!s)
        throw_null("stream");
    return OutputSink::to_stream(std::move(s));
}

OutputSink provider_sink(const VariantArg* provider) {
    return OutputSink::to_provider(provider_argument(*provider));
}

// Resolves the handle for every protocol entry, those of IDevice included, since each device type
// is backed by the same Device class. Entries that check arguments call this first, so a bad
// handle is reported before a bad point or rectangle.
Held<Device> device(ClrHandle self) {
    return unwrap<Device>(self);
}

// Turns the managed fill rule into the flag Device takes: 0 gives true (even-odd) and 1 gives
// false (nonzero). The accepted range is just these two values, so a new rule needs both the range
// and this comparison changed.
bool even_odd(std::int32_t rule) {
    return checked_enum(rule, 0, 1, "rule") == 0; // FillRule: EVEN_ODD, NONZERO
}

// Refuses NaN and both infinities; zero and negative coordinates pass. Callers check before they
// touch the canvas, and the curve entry checks all three of its points first, so a refused call
// leaves the current path and the canvas matrix as they were.
void check_point(const ShlPointFObject* p) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y))
        throw ArgumentOutOfRange("A point's coordinates must be finite.");
}

// Tests that the four numbers are finite and nothing more: a rectangle with zero or negative width
// or height goes on to the canvas. The entry that begins an element applies the same test,
// although it draws nothing.
void check_rect(const ShlRectangleFObject* r) {
    if (!std::isfinite(r->x) || !std::isfinite(r->y) || !std::isfinite(r->width) || !std::isfinite(r->height))
        throw ArgumentOutOfRange("A rectangle's coordinates must be finite.");
}

// The format is the caller's word on what the bytes hold; the drawing engine reads them by their content,
// so that any member of the enumeration is taken and bytes it can't decode are refused whatever it says.
void draw_image(Device& d, const PyBytesArg* data, std::int32_t format, const ShlRectangleFObject* rect) {
    // A range check only: 14 passes and 15 does not, and the value isn't used again below. All
    // checks on the arguments come before apply_matrix, so a refused image leaves the canvas
    // unchanged.
    checked_enum(format, 0, 14, "imageFormat"); // BMP to UNKNOWN
    check_rect(rect);
    py::Bytes bytes = py::read_bytes(*data, "data");
    // Bytes the engine would treat as an SVG document must meet the parser's limits before they
    // are drawn; raster data skips the test. The pointer and length passed on refer into `bytes`,
    // which stays alive until the end of the function, and with the length given no terminating
    // NUL is needed.
    if (render_engine().takes_for_svg(bytes)) // drawn by the drawing host, which knows no limit of the parser
        refuse_past_the_limits({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // The context's matrix is an object of its own, which can change without the device being
    // told, so it is applied again before each drawing call. This is also where a call with no
    // open page fails, because apply_matrix goes through canvas().
    d.apply_matrix();
    d.canvas().draw_image(bytes, {rect->x, rect->y, rect->width, rect->height});
}

} // namespace

// Stamps six constructors from three targets (provider, path, stream), each without and with
// options; the ones without pass nullptr, for which device_options makes defaults. With Name as
// PdfDevice, the path constructor without options becomes PdfDevice_ctor_002_PdfDevice. The names
// are qualified by namespace, so each must already be declared in the generated headers: a changed
// name or signature stops the build instead of adding a stray function.
#define PEXALO_DEVICE_CTORS(Ns, Name, kind)                                                                  \
    ClrHandle Ns::Name##_ctor_000_##Name(const VariantArg* provider) {                                       \
        return make_device(kind, nullptr, provider_sink(provider));                                          \
    }                                                                                                        \
    ClrHandle Ns::Name##_ctor_001_##Name(ClrHandle options, const VariantArg* provider) {                    \
        return make_device(kind, options, provider_sink(provider));                                          \
    }                                                                                                        \
    ClrHandle Ns::Name##_ctor_002_##Name(const PyStringArg* file) {                                          \
        return make_device(kind, nullptr, path_sink(file));                                                  \
    }                                                                                                        \
    ClrHandle Ns::Name##_ctor_003_##Name(ClrHandle options, const PyStringArg* file) {                       \
        return make_device(kind, options, path_sink(file));                                                  \
    }                                                                                                        \
    ClrHandle Ns::Name##_ctor_004_##Name(const VariantArg* stream) {                                         \
        return make_device(kind, nullptr, stream_sink(stream));                                              \
    }                                                                                                        \
    ClrHandle Ns::Name##_ctor_005_##Name(ClrHandle options, const VariantArg* stream) {                      \
        return make_device(kind, options, stream_sink(stream));                                              \
    }

// The 21 calls of the protocol and its two properties, on the entries of the type with prefix P.
#define PEXALO_DEVICE_PROTOCOL(Ns, Name)                                                                     \
    void Ns::Name##_call_000_SaveGraphicContext(ClrHandle self) {                                            \
        device(self)->save_context();                                                                        \
    }                                                                                                        \
    void Ns::Name##_call_000_RestoreGraphicContext(ClrHandle self) {                                         \
        device(self)->restore_context();                                                                     \
    }                                                                                                        \
    void Ns::Name##_call_000_BeginDocument(ClrHandle self, ClrHandle document) {                             \
        auto d = device(self);                                                                               \
        if (document != nullptr)                                                                             \
            checked_object(document);                                                                        \
        d->begin_document("document");                                                                       \
    }                                                                                                        \
    void Ns::Name##_call_000_EndDocument(ClrHandle self) {                                                   \
        device(self)->end_document();                                                                        \
    }                                                                                                        \
    void Ns::Name##_call_000_BeginPage(ClrHandle self, const ShlSizeFObject* size) {                         \
        device(self)->begin_page(size->width, size->height);                                                 \
    }                                                                                                        \
    void Ns::Name##_call_000_EndPage(ClrHandle self) {                                                       \
        device(self)->end_page();                                                                            \
    }                                                                                                        \
    void Ns::Name##_call_000_Flush(ClrHandle self) {                                                         \
        device(self)->flush();                                                                               \
    }                                                                                                        \
    bool Ns::Name##_call_000_BeginElement(ClrHandle self, ClrHandle element,                                 \
                                          const ShlRectangleFObject* rect) {                                 \
        auto d = device(self);                                                                               \
        check_rect(rect);                                                                                    \
        d->context()->current_element = element ? checked_object(element) : nullptr;                         \
        return true;                                                                                         \
    }                                                                                                        \
    void Ns::Name##_call_000_EndElement(ClrHandle self, ClrHandle) {                                         \
        device(self)->context()->current_element.reset();                                                    \
    }                                                                                                        \
    void Ns::Name##_call_000_ClosePath(ClrHandle self) {                                                     \
        device(self)->canvas().close_path();                                                                 \
    }                                                                                                        \
    void Ns::Name##_call_000_MoveTo(ClrHandle self, const ShlPointFObject* pt) {                             \
        auto d = device(self);                                                                               \
        check_point(pt);                                                                                     \
        d->apply_matrix();                                                                                   \
        d->canvas().move_to(pt->x, pt->y);                                                                   \
    }                                                                                                        \
    void Ns::Name##_call_000_LineTo(ClrHandle self, const ShlPointFObject* pt) {                             \
        auto d = device(self);                                                                               \
        check_point(pt);                                                                                     \
        d->apply_matrix();                                                                                   \
        d->canvas().line_to(pt->x, pt->y);                                                                   \
    }                                                                                                        \
    void Ns::Name##_call_000_AddRect(ClrHandle self, const ShlRectangleFObject* r) {                         \
        auto d = device(self);                                                                               \
        check_rect(r);                                                                                       \
        d->apply_matrix();                                                                                   \
        d->canvas().rectangle({r->x, r->y, r->width, r->height});                                            \
    }                                                                                                        \
    void Ns::Name##_call_000_CubicBezierTo(ClrHandle self, const ShlPointFObject* a,                         \
                                           const ShlPointFObject* b, const ShlPointFObject* c) {             \
        auto d = device(self);                                                                               \
        check_point(a);                                                                                      \
        check_point(b);                                                                                      \
        check_point(c);                                                                                      \
        d->apply_matrix();                                                                                   \
        d->canvas().curve_to(a->x, a->y, b->x, b->y, c->x, c->y);                                            \
    }                                                                                                        \
    void Ns::Name##_call_000_Stroke(ClrHandle self) {                                                        \
        device(self)->stroke();                                                                              \
    }                                                                                                        \
    void Ns::Name##_call_000_Fill(ClrHandle self, std::int32_t rule) {                                       \
        device(self)->fill(even_odd(rule));                                                                  \
    }                                                                                                        \
    void Ns::Name##_call_000_Clip(ClrHandle self, std::int32_t rule) {                                       \
        device(self)->clip(even_odd(rule));                                                                  \
    }                                                                                                        \
    void Ns::Name##_call_000_StrokeAndFill(ClrHandle self, std::int32_t rule) {                              \
        device(self)->fill_and_stroke(even_odd(rule));                                                       \
    }                                                                                                        \
    void Ns::Name##_call_000_FillText(ClrHandle self, const PyStringArg* text, const ShlPointFObject* pt) {  \
        auto d = device(self);                                                                               \
        check_point(pt);                                                                                     \
        d->fill_text(py::read_string(*text, "text"), pt->x, pt->y);                                          \
    }                                                                                                        \
    void Ns::Name##_call_000_StrokeText(ClrHandle self, const PyStringArg* text,                             \
                                        const ShlPointFObject* pt) {                                         \
        auto d = device(self);                                                                               \
        check_point(pt);                                                                                     \
        d->stroke_text(py::read_string(*text, "text"), pt->x, pt->y);                                        \
    }                                                                                                        \
    void Ns::Name##_call_000_DrawImage(ClrHandle self, const PyBytesArg* data, std::int32_t format,          \
                                       const ShlRectangleFObject* rect) {                                    \
        draw_image(*device(self), data, format, rect);                                                       \
    }                                                                                                        \
    ClrHandle Ns::Name##_get_Options(ClrHandle self) {                                                       \
        return make_handle(device(self)->options());                                                         \
    }                                                                                                        \
    ClrHandle Ns::Name##_get_GraphicContext(ClrHandle self) {                                                \
        return make_handle(device(self)->context());                                                         \
    }

// The expansions stand outside the unnamed namespace because they define functions declared in the
// hook namespaces. IDevice gets the protocol but no constructors, being an interface with no
// DeviceKind of its own. A change to a protocol body reaches all five types, the canvas device at
// the end included. In those bodies, calls that take coordinates apply the matrix first; closing a
// path takes none and so doesn't. Calls that draw, or that save the context, need an open page,
// but beginning a page needs no open document.
PEXALO_DEVICE_CTORS(image_hook, ImageDevice, image_kind)
PEXALO_DEVICE_CTORS(pdf_hook, PdfDevice, pdf_kind)
PEXALO_DEVICE_CTORS(xps_hook, XpsDevice, xps_kind)
PEXALO_DEVICE_PROTOCOL(image_hook, ImageDevice)
PEXALO_DEVICE_PROTOCOL(pdf_hook, PdfDevice)
PEXALO_DEVICE_PROTOCOL(xps_hook, XpsDevice)
PEXALO_DEVICE_PROTOCOL(rendering_hook, IDevice)

// --- the canvas device
// ---------------------------------------------------------------------------------------

namespace {

// A canvas provider: raster pages that become PNG files at a path once the document ends. Only managed
// code makes canvas providers; the test controls make this one.
class RasterCanvasProvider : public Object {
public:
    // In the initialiser the outer `path` is the member and the inner one the parameter, so the
    // caller's string is moved into the object.
    explicit RasterCanvasProvider(std::string path) : path(std::move(path)) {}
    const TypeInfo& type() const override {
        // The static reference makes define_class run once, on the first call, however many
        // providers exist; later calls return the same TypeInfo. Listing the canvas provider
        // interface is what makes the object count as one in the type graph.
        static const TypeInfo& type = TypeGraph::instance().define_class(
            "Pexalo.Svg.Rendering.Skia.RasterCanvasProvider", &TypeGraph::instance().object_type(),
            {&api::pexalo_ti_EECAFEE1_ISkiaCanvasProvider()});
        return type;
    }
    // Read directly by the device constructor below, which builds a path sink from it. The
    // provider itself writes nothing.
    std::string path;
};

// Nothing else here refers to this constant; it pairs a name with a function that makes a provider
// from one string, the output path. Objects of this class are the only providers the constructor
// below accepts.
const TestFactory raster_canvas_provider{"raster_canvas_provider", [](const std::string& path) {
                                             return std::make_shared<RasterCanvasProvider>(path);
                                         }};

// Uses the Image kind, so a canvas device takes the raster route throughout Device, including the
// direct drawing of pages at their own size; only its three managed types differ from image_kind.
const DeviceKind canvas_kind{Device::Kind::Image, api::pexalo_ti_1E65FCEE_SkiaCanvasDevice,
                             api::pexalo_ti_E42ACD73_SkiaCanvasRenderingOptions,
                             api::pexalo_ti_299EC1F9_SkiaCanvasGraphicContext};

} // namespace

// Doesn't go through make_device, because the image format has to be forced between settling the
// options and making the device. The provider is required, but the options may be null and then
// get defaults.
ClrHandle skia_hook::SkiaCanvasDevice_ctor_000_SkiaCanvasDevice(ClrHandle options,
                                                                const VariantArg* provider) {
    // A missing argument and an argument holding null are reported alike. This comes first because
    // the lines after it read provider->kind and provider->value.
    if (provider == nullptr || provider->value == nullptr)
        throw_null("canvasProvider");
    // Only this variant kind carries an object handle, so it must be established before the value
    // is treated as one by checked_object.
    if (provider->kind != VariantHandleRef)
        throw ArgumentError("A canvas provider was expected. (Parameter 'canvasProvider')");
    // The cast tests the C++ class, not the managed interface: an object of another class gives
    // null and ends in NotSupported, even if its type implements the provider interface.
    auto canvas = std::dynamic_pointer_cast<RasterCanvasProvider>(checked_object(provider->value));
    if (!canvas)
        throw NotSupported("This canvas provider can't be drawn on by this runtime.");
    // Comes after the provider checks, so when both arguments are wrong the provider's error is
    // the one reported.
    auto opts = device_options(canvas_kind, options);
    // Device::format() reads this whenever a canvas is opened, so it is set before the device
    // exists. With options given by the caller it is written to that object, replacing the format
    // it held. As the value is fixed here, the early check in make_device isn't needed.
    opts->image_format = 2; // the canvas pages are kept as PNG
    // From here on the device behaves like an ImageDevice made with a path: flush and end_document
    // write through the same kind of sink.
    return make_handle(std::make_shared<Device>(canvas_kind.device(), Device::Kind::Image, std::move(opts),
                                                OutputSink::to_path(canvas->path), canvas_kind.context()));
}
// The same bodies as for the other devices, with no branch for canvases: the object made above is
// a plain Device, so device() unwraps it like the rest.
PEXALO_DEVICE_PROTOCOL(skia_hook, SkiaCanvasDevice)
