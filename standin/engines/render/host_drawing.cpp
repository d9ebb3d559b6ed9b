// The drawing host's drawings as surfaces of this process: pixels copied into an image surface, a cairo
// script replayed into a recording surface, and SVG images drawn at their own size for the decoder; and
// the write function that cairo's writers share.
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <cairo-script-interpreter.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pexalo::standin::render {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool looks_like_svg(const Bytes& data) {
    std::string_view head(reinterpret_cast<const char*>(data.data()),
                          std::min<std::size_t>(data.size(), 512));
    return head.find("<svg") != std::string_view::npos;
}

Surface pixel_surface(const Bytes& pixels, int width, int height) {
    const std::size_t row = std::size_t(width) * 4;
    if (width <= 0 || height <= 0 || pixels.size() != row * std::size_t(height))
        throw InvalidOperation("The drawing host gave a broken answer.");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("The drawing can't be kept: ") +
                               cairo_status_to_string(cairo_surface_status(surface.get())));
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(out + std::size_t(y) * stride, pixels.data() + row * std::size_t(y), row);
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

namespace {

// The script draws on the first surface it makes, when it draws at all; every surface it makes is recorded.
cairo_surface_t* make_surface(void* closure, cairo_content_t content, double width, double height, long) {
    auto* first = static_cast<Surface*>(closure);
    cairo_rectangle_t extents{0, 0, width, height};
    cairo_surface_t* surface = cairo_recording_surface_create(content, &extents);
    if (!*first)
        first->reset(cairo_surface_reference(surface));
    return surface;
}

} // namespace

Surface replay_script(const Bytes& script) {
    if (script.size() > std::size_t(std::numeric_limits<int>::max()))
        throw InvalidOperation("The SVG document's drawing is too large to be kept.");
    Surface first;
    cairo_script_interpreter_hooks_t hooks{};
    hooks.closure = &first;
    hooks.surface_create = make_surface;
    cairo_script_interpreter_t* csi = cairo_script_interpreter_create();
    cairo_script_interpreter_install_hooks(csi, &hooks);
    cairo_script_interpreter_feed_string(csi, reinterpret_cast<const char*>(script.data()),
                                         int(script.size()));
    cairo_script_interpreter_finish(csi);
    cairo_status_t status = cairo_script_interpreter_destroy(csi);
    if (status != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("The SVG document's drawing can't be kept: ") +
                               cairo_status_to_string(status));
    return first;
}

Surface rasterize_svg(const Bytes& data) {
    std::unique_ptr<HostedSvg> svg =
        host_load({reinterpret_cast<const char*>(data.data()), data.size()}, "", {});
    Surface size_check = raster_surface(svg->width(), svg->height()); // refuses what is too large
    HostTarget target;
    target.width = cairo_image_surface_get_width(size_check.get());
    target.height = cairo_image_surface_get_height(size_check.get());
    size_check.reset();
    HostDrawing drawing = host_draw(*svg, {0, 0, svg->width(), svg->height()}, target);
    return pixel_surface(drawing.data, target.width, target.height);
}

} // namespace pexalo::standin::render
