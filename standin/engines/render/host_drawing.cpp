// The drawing host's drawings as surfaces of this process: pixels copied into an image surface, and SVG
// images drawn at their own size for the decoder; and the write function that cairo's writers share.
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pexalo::standin::render {

// Both surface makers meet in one check: rasterize_svg loads a document, settles its size in whole
// pixels, has it drawn and passes the bytes to pixel_surface, which throws InvalidOperation unless
// their count fits that size exactly. append_bytes gets its Bytes through the closure pointer and
// adds at the end, so chunks keep the order they are written in.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A plain search, not a parse: a tag counts only if it lies wholly in the first 512 bytes, and
// empty data gives false.
bool looks_like_svg(const Bytes& data) {
    std::string_view head(reinterpret_cast<const char*>(data.data()),
                          std::min<std::size_t>(data.size(), 512));
    return head.find("<svg") != std::string_view::npos;
}

Surface pixel_surface(const Bytes& pixels, int width, int height) {
    const std::size_t row = std::size_t(width) * 4;
    // The signs are tested first, since a negative width has already wrapped in row. A 3 by 2
    // image has rows of 12 bytes and must bring 24.
    if (width <= 0 || height <= 0 || pixels.size() != row * std::size_t(height))
        throw InvalidOperation("The drawing host gave a broken answer.");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("The drawing can't be kept: ") +
                               cairo_status_to_string(cairo_surface_status(surface.get())));
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The incoming rows are packed, while cairo chooses its own stride, so each row is placed
    // separately.
    for (int y = 0; y < height; ++y)
        std::memcpy(out + std::size_t(y) * stride, pixels.data() + row * std::size_t(y), row);
    // Cairo must be told of pixels written behind its back, or it may use stale content.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Surface rasterize_svg(const Bytes& data) {
    std::unique_ptr<HostedSvg> svg =
        host_load({reinterpret_cast<const char*>(data.data()), data.size()}, "", {});
    Surface size_check = raster_surface(svg->width(), svg->height()); // refuses what is too large
    HostTarget target;
    target.width = cairo_image_surface_get_width(size_check.get());
    target.height = cairo_image_surface_get_height(size_check.get());
    // Only the whole-pixel size was needed, so this surface's memory is freed before the drawing's
    // pixels arrive.
    size_check.reset();
    HostDrawing drawing = host_draw(*svg, {0, 0, svg->width(), svg->height()}, target);
    return pixel_surface(drawing.data, target.width, target.height);
}

} // namespace pexalo::standin::render
