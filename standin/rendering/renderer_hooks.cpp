// Entry points of the renderers and of render_to.
#include "standin/rendering/device.h"
#include "standin/rendering/renderer.h"
#include "standin/rendering/sources.h"

#include "standin/dom/document.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/runtime/marshal.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.rendering/Renderer.h"
#include "standin_api/svg.rendering/SvgRenderer.h"
#include "standin_api/svg/SVGDocument.h"

#include <chrono>
#include <limits>

using namespace pexalo::standin;
using namespace pexalo::standin::rendering;
namespace svg_hook = pexalo::hooks::svg;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace rendering_hook = pexalo::hooks::svg_rendering;

namespace {

std::shared_ptr<Device> device_argument(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null("device");
    if (arg->kind != VariantHandleRef)
        throw ArgumentError("A device was expected. (Parameter 'device')");
    std::shared_ptr<Object> object = checked_object(arg->value);
    auto device = std::dynamic_pointer_cast<Device>(object);
    if (!device)
        throw NotSupported("Documents can't be drawn onto a device of type '" + object->type().full_name +
                           "'.");
    return device;
}

// The documents of an SVGDocument[] argument: a Python list or sequence, or a managed array.
Documents documents_argument(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null("sources");
    Documents documents;
    for (const std::shared_ptr<Object>& object :
         generic::read_elements(*arg, generic::element::documents, generic::Parameter::Array)) {
        auto document = std::dynamic_pointer_cast<dom::Document>(object);
        if (!document)
            throw_null("sources");
        documents.push_back(std::move(document));
    }
    if (documents.empty())
        throw ArgumentError("No document to render. (Parameter 'sources')");
    return documents;
}

// A time limit in milliseconds; -1 (and the infinite TimeSpan) for none.
std::optional<std::chrono::steady_clock::time_point> deadline(std::int64_t milliseconds) {
    if (milliseconds == -1)
        return std::nullopt;
    if (milliseconds < 0)
        throw ArgumentOutOfRange(
            "The timeout must be -1 or a non-negative number of milliseconds. (Parameter 'timeout')");
    // A limit further off than the clock can count is none.
    auto now = std::chrono::steady_clock::now();
    if (milliseconds >=
        std::chrono::duration_cast<std::chrono::milliseconds>(decltype(now)::max() - now).count())
        return std::nullopt;
    return now + std::chrono::milliseconds(milliseconds);
}

std::int64_t timespan_milliseconds(std::int64_t ticks) {
    if (ticks == -10'000) // TimeSpan of -1 ms: no limit
        return -1;
    return ticks < 0 ? -2 : ticks / 10'000;
}

// Draws the documents of `sources` one page each, before the time limit (see render_pages). The device is
// taken before the documents are read, since reading a sequence runs Python, which may re-initialise the
// device's wrapper and so free the handle this call was given; its errors still come after theirs.
void render_documents(const VariantArg* device_arg, const VariantArg* sources, std::int64_t timeout_ms) {
    std::shared_ptr<Device> device;
    try {
        device = device_argument(device_arg);
    } catch (const std::exception&) {
        // reported below, in its turn
    }
    Documents documents = documents_argument(sources);
    auto until = deadline(timeout_ms);
    render_pages(device ? *device : *device_argument(device_arg), documents, until);
}

// One document, checked after the time limit and the device as with an array.
void render_documents(const VariantArg* device_arg, ClrHandle document, std::int64_t timeout_ms) {
    auto until = deadline(timeout_ms);
    std::shared_ptr<Device> device = device_argument(device_arg);
    render_pages(*device, Documents{document_argument(document)}, until);
}

} // namespace

ClrHandle rendering_hook::Renderer_ctor_000_Renderer() {
    return make_handle(std::make_shared<Renderer>(api::pexalo_ti_CD42A01D_Renderer()));
}
ClrHandle rendering_hook::SvgRenderer_ctor_000_SvgRenderer() {
    return make_handle(std::make_shared<Renderer>(api::pexalo_ti_BFB8C6ED_SvgRenderer()));
}

namespace {
void check_renderer(ClrHandle self) {
    unwrap<Renderer>(self);
}
} // namespace

void rendering_hook::SvgRenderer_call_000_Render(ClrHandle self, const VariantArg* device,
                                                 std::int64_t timeout, const VariantArg* sources) {
    check_renderer(self);
    render_documents(device, sources, timespan_milliseconds(timeout));
}
void rendering_hook::SvgRenderer_call_001_Render(ClrHandle self, const VariantArg* device, ClrHandle source) {
    check_renderer(self);
    render_documents(device, source, -1);
}
void rendering_hook::SvgRenderer_call_002_Render(ClrHandle self, const VariantArg* device, ClrHandle source,
                                                 std::int64_t timeout) {
    check_renderer(self);
    render_documents(device, source, timespan_milliseconds(timeout));
}
void rendering_hook::SvgRenderer_call_003_Render(ClrHandle self, const VariantArg* device, ClrHandle source,
                                                 std::int32_t timeout) {
    check_renderer(self);
    render_documents(device, source, timeout);
}
void rendering_hook::SvgRenderer_call_004_Render(ClrHandle self, const VariantArg* device,
                                                 const VariantArg* sources) {
    check_renderer(self);
    render_documents(device, sources, -1);
}
void rendering_hook::SvgRenderer_call_005_Render(ClrHandle self, const VariantArg* device,
                                                 std::int32_t timeout, const VariantArg* sources) {
    check_renderer(self);
    render_documents(device, sources, timeout);
}

void svg_hook::SVGDocument_call_000_RenderTo(ClrHandle self, const VariantArg* device) {
    render_documents(device, self, -1);
}
void dom_hook::Document_call_000_RenderTo(ClrHandle self, const VariantArg* device) {
    render_documents(device, self, -1);
}
