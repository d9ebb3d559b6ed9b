/*
 * Turns an encoded image in memory into 8-bit RGBA rows without padding. WebP data goes to its own
 * decoder; the rest passes through a gdk-pixbuf loader whose pixels are then copied out, with
 * premultiplied colour divided back to straight alpha. Both paths are bound by the caller's pixel
 * limit, and input that is refused ends in an ArgumentError.
 */
#include "standin/engines/raster/raster_engine.h"

#include "standin/engines/raster/pixbuf_formats.h"
#include "standin/engines/raster/webp_decode.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pexalo::standin {
namespace {

template <class T> struct GUnref {
    void operator()(T* p) const { g_object_unref(p); }
};
template <class T> using GPtr = std::unique_ptr<T, GUnref<T>>;

// Takes ownership of `error` and frees it once its text is copied; null gives a generic text.
// Trailing dots and spaces go because the caller ends the sentence itself.
std::string message_of(GError* error) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr)
        g_error_free(error);
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

class PixbufRaster : public RasterEngine {
public:
    // The format switch belongs to gdk-pixbuf and not to this object, so it holds for the whole
    // process.
    PixbufRaster() { set_svg_pixbuf_loader(false); }
    RasterImage decode(const std::uint8_t* data, std::size_t size, std::int64_t max_pixels) override {
        if (size == 0)
            throw ArgumentError("The image is empty.");
        if (looks_like_webp(data, size)) {
            bool too_large = false;
            std::optional<WebpPixels> webp = decode_webp(data, size, max_pixels, too_large);
            if (too_large)
                throw ArgumentError("The image is larger than the limit of " + std::to_string(max_pixels) +
                                    " pixels.");
            if (!webp)
                throw ArgumentError("The image can't be read: the WebP data is corrupt.");
            return {webp->width, webp->height, std::move(webp->rgba)};
        }
        GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
        // Connected before the first write, since the loader announces the size while it is being
        // fed.
        PixbufSizeLimit limit(loader.get(), max_pixels);
        GError* error = nullptr;
        bool written = gdk_pixbuf_loader_write(loader.get(), data, size, &error);
        // A loader has to be closed before its last reference goes, even after a failed write.
        // That write has already set `error`, which a second call must not overwrite.
        bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &error : nullptr);
        if (limit.too_large())
            throw ArgumentError("The image is larger than the limit of " + std::to_string(max_pixels) +
                                " pixels.");
        if (!written || !closed)
            throw ArgumentError("The image can't be read: " + message_of(error) + ".");
        // Borrowed from the loader, so it is not unreferenced here and its pixels are copied
        // before the loader goes.
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
        if (pixbuf == nullptr)
            throw ArgumentError("The image can't be read: it holds no picture.");
        return pixels_of(pixbuf, pixbuf_premultiplied(loader.get(), pixbuf));
    }

private:
    static RasterImage pixels_of(GdkPixbuf* pixbuf, bool premultiplied) {
        if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
            gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
            throw ArgumentError("The image's pixel format is not supported.");
        RasterImage image;
        image.width = gdk_pixbuf_get_width(pixbuf);
        image.height = gdk_pixbuf_get_height(pixbuf);
        int channels = gdk_pixbuf_get_n_channels(pixbuf);
        bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
        int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
        image.rgba.resize(std::size_t(image.width) * image.height * 4);
        for (int y = 0; y < image.height; ++y) {
            // Source rows may be padded to `stride`; output rows are exactly width * 4 bytes.
            const guchar* row = src + std::size_t(y) * stride;
            std::uint8_t* out = image.rgba.data() + std::size_t(y) * image.width * 4;
            for (int x = 0; x < image.width; ++x) {
                const guchar* p = row + std::size_t(x) * channels;
                const unsigned a = alpha ? p[3] : 255;
                // Premultiplied 64 under alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0
                // would divide by zero and 255 changes nothing, so both are copied; the cap holds
                // colour greater than its alpha.
                for (int c = 0; c < 3; ++c)
                    out[4 * x + c] = premultiplied && a != 0 && a != 255
                                         ? std::uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a))
                                         : p[c];
                out[4 * x + 3] = std::uint8_t(a);
            }
        }
        return image;
    }
};

} // namespace
} // namespace pexalo::standin

PEXALO_ENGINE(raster, pexalo::standin::RasterEngine, pexalo::standin::PixbufRaster)
