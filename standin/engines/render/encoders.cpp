// Raster encoders and the decoder of embedded images. PNG through libpng; JPEG, BMP and TIFF through
// gdk-pixbuf; GIF through giflib and WebP through libwebp, which gdk-pixbuf can't write.
#include "standin/engines/raster/pixbuf_formats.h"
#include "standin/engines/raster/webp_decode.h"
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/numeric.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace pexalo::standin::render {

namespace {

// A whole count of pixels for a message, however large.
std::string pixels(double n) {
    char text[32];
    // Fifteen significant digits print a whole double below 10^15 in full, without exponent or
    // decimal point: 70000 gives "70000". A larger one turns to exponent form, so the text stays
    // well inside the 32 bytes.
    std::snprintf(text, sizeof text, "%.15g", n);
    return text;
}

} // namespace

// Makes the blank page for a drawing and for decoded pixels alike, and hands it to the caller, who
// owns it. The test is written as a negated "all good" so that NaN, which fails every comparison,
// is refused together with zero, negative and infinite sides.
Surface raster_surface(double width, double height) {
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        throw ArgumentOutOfRange("The page size must be a positive, finite number of pixels.");
    // A page of less than a pixel still has one.
    const double w = raster_side(width), h = raster_side(height);
    // The sides are still doubles here, so their product can't overflow as an int product could.
    // The casts to int come only after this check.
    if (w > max_raster_side || h > max_raster_side || w * h > max_raster_area)
        throw ArgumentOutOfRange("The page of " + pixels(w) + " x " + pixels(h) +
                                 " pixels is too large for a raster image.");
    // cairo never returns null: a failed creation gives a surface in an error state, so its status
    // must be asked before anything draws on it. A new image surface starts fully transparent.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("The raster page can't be made: ") +
                               cairo_status_to_string(cairo_surface_status(surface.get())));
    return surface;
}

namespace {

// Straight (not premultiplied) RGBA rows of an ARGB32 surface.
std::vector<std::uint8_t> straight_rgba(cairo_surface_t* surface) {
    // Drawing that cairo still holds back has to reach the pixel memory before it is read
    // directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The product starts as std::size_t, so a large page doesn't overflow int on the way to its
    // byte count.
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which may be larger than w * 4; the output has no such
        // padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            // ARGB32 is a 32-bit word in the machine's own byte order, with alpha in the top byte.
            // Taking it apart by shifts, not by byte position, gives the same result on any
            // machine.
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Alpha 0 would divide by zero, and at 255 the division changes nothing. In between, a
            // / 2 rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. As
            // cairo's colour never exceeds its alpha, the result never exceeds 255.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            std::uint8_t* o = &out[(std::size_t(y) * w + x) * 4];
            o[0] = std::uint8_t(r);
            o[1] = std::uint8_t(g);
            o[2] = std::uint8_t(b);
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}

// A density in pixels per inch as PNG and BMP state it, in pixels per metre.
std::int32_t pixels_per_metre(double dpi) {
    // An inch is 0.0254 m, so 96 dpi is 96 / 0.0254, about 3779.5 pixels per metre. The upper
    // bound is the largest value that the signed 32-bit fields can state.
    return rounded_within(dpi / 0.0254, 0, std::numeric_limits<std::int32_t>::max());
}

// gdk-pixbuf writes no density into a BMP: its info header has room for one, after the image size.
void set_bmp_density(Bytes& bmp, const OutputSettings& settings) {
    // The info header follows the 14 bytes of the file header, and its two density fields start 24
    // bytes into it: bytes 38 to 41 across, 42 to 45 down.
    constexpr std::size_t header = 14, density = header + 24;
    // Patches only what has the expected shape: both fields within the data, the BM signature, and
    // an info header whose size, read from its low byte, is at least 40. A shorter header has
    // other data at this place; the image is then left as it was.
    if (bmp.size() < density + 8 || bmp[0] != 'B' || bmp[1] != 'M' || bmp[header] < 40)
        return;
    const std::int32_t values[] = {pixels_per_metre(settings.dpi_x), pixels_per_metre(settings.dpi_y)};
    // BMP numbers are little-endian, so the low byte goes first whatever the machine: 3780, which
    // is 0x0EC4, is written as C4 0E 00 00.
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t b = 0; b < 4; ++b)
            bmp[density + 4 * i + b] = std::uint8_t(std::uint32_t(values[i]) >> (8 * b));
}

// Formats without transparency get the pixels over white.
void flatten(std::vector<std::uint8_t>& rgba) {
    // Works in place on straight RGBA, as straight_rgba() gives it; premultiplied colour would be
    // weighted by alpha twice. Red 200 at alpha 128 becomes (25600 + 32385 + 127) / 255 = 227.
    // Alpha is read before the loop and set to 255 only after it, as all three channels need the
    // old value.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = std::uint8_t((rgba[i + c] * a + 255 * (255 - a) + 127) / 255);
        rgba[i + 3] = 255;
    }
}

// Encodes through gdk-pixbuf; `type` is its name for the format and also selects the options
// below. `alpha` false means that the format gets three channels, with the pixels already laid
// over white.
Bytes encode_pixbuf(cairo_surface_t* surface, const char* type, bool alpha, const OutputSettings& settings) {
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<std::uint8_t> rgba = straight_rgba(surface);
    if (!alpha)
        flatten(rgba);
    // The pixbuf only points into `rgba` and, with no destroy function, never frees it. The vector
    // must therefore outlive the pixbuf and must not be resized while it is in use.
    GPtr<GdkPixbuf> pixbuf(
        gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, w, h, w * 4, nullptr, nullptr));
    GdkPixbuf* saved = pixbuf.get();
    GPtr<GdkPixbuf> opaque;
    if (!alpha) {
        opaque.reset(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h));
        // gdk_pixbuf_new returns null when it can't allocate the pixels.
        if (!opaque)
            throw InvalidOperation("Out of memory while encoding the image.");
        // Copies three of each four bytes, dropping the alpha that flatten() has set to 255.
        // gdk-pixbuf pads its rows, so the target row is found by its rowstride, not by w * 3.
        for (int y = 0; y < h; ++y) {
            guchar* row =
                gdk_pixbuf_get_pixels(opaque.get()) + std::size_t(y) * gdk_pixbuf_get_rowstride(opaque.get());
            for (int x = 0; x < w; ++x)
                std::memcpy(row + x * 3, &rgba[(std::size_t(y) * w + x) * 4], 3);
        }
        saved = opaque.get();
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    gboolean ok;
    // Save options travel as strings. These are named variables so that the pointers from c_str()
    // stay valid through the call. The JPEG writer refuses a quality outside 0 to 100, hence the
    // clamp.
    std::string quality = std::to_string(std::clamp(settings.jpeg_quality, 0, 100));
    constexpr int most = std::numeric_limits<int>::max();
    std::string xdpi = std::to_string(rounded_within(settings.dpi_x, 0, most));
    std::string ydpi = std::to_string(rounded_within(settings.dpi_y, 0, most));
    // Each option list is pairs of key and value ended by a null pointer, which the variadic call
    // needs to find its end. BMP falls to the last branch without options and gets its density
    // afterwards.
    if (std::strcmp(type, "jpeg") == 0)
        ok = gdk_pixbuf_save_to_buffer(saved, &buffer, &size, type, &error, "quality", quality.c_str(),
                                       "x-dpi", xdpi.c_str(), "y-dpi", ydpi.c_str(), nullptr);
    else if (std::strcmp(type, "tiff") == 0)
        ok = gdk_pixbuf_save_to_buffer(saved, &buffer, &size, type, &error, "x-dpi", xdpi.c_str(), "y-dpi",
                                       ydpi.c_str(), "compression",
                                       std::to_string(settings.tiff_compression).c_str(), nullptr);
    else
        ok = gdk_pixbuf_save_to_buffer(saved, &buffer, &size, type, &error, nullptr);
    // On failure gdk-pixbuf leaves the buffer null, so only the error has to be dealt with here.
    if (!ok)
        throw InvalidOperation("The image can't be encoded as " + std::string(type) + ": " +
                               take_message(error));
    // The buffer belongs to GLib: it is copied into the result and released with g_free, not with
    // free or delete.
    Bytes out(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    if (std::strcmp(type, "bmp") == 0)
        set_bmp_density(out, settings);
    return out;
}

// giflib's output callback: UserData is the pointer given to EGifOpen. Returning the full length
// tells giflib that everything was written; a smaller number would count as a write error.
int write_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// The palette of an image of at most `room` colours, which keeps them exactly (giflib's quantizer keeps five
// bits of each channel); false for more colours. Pixels that the GIF makes transparent take no colour.
bool exact_palette(const std::vector<std::uint8_t>& rgba, const std::vector<GifByteType>& red,
                   const std::vector<GifByteType>& green, const std::vector<GifByteType>& blue, int room,
                   std::vector<GifByteType>& index, std::vector<GifColorType>& palette) {
    // Maps each colour to its palette index, numbered in order of first appearance.
    std::unordered_map<std::uint32_t, GifByteType> seen;
    for (std::size_t i = 0; i < index.size(); ++i) {
        // Skipped pixels keep the index they came with; encode_gif() gives them the transparent
        // entry later. The threshold of 128 must stay the same in both places.
        if (rgba[i * 4 + 3] < 128)
            continue;
        const std::uint32_t rgb = std::uint32_t(red[i]) << 16 | std::uint32_t(green[i]) << 8 | blue[i];
        // The size is read before the insertion, so the first colour gets 0, the second 1. With
        // room for 256, a 257th colour would wrap round to index 0, but the count is then 257 and
        // the function returns before using it. On false, `index` and `palette` are left half
        // filled, for the quantizer to overwrite.
        auto [at, added] = seen.emplace(rgb, GifByteType(seen.size()));
        if (added) {
            if (int(seen.size()) > room)
                return false;
            palette[at->second] = GifColorType{red[i], green[i], blue[i]};
        }
        index[i] = at->second;
    }
    return true;
}

// A 256-colour GIF; fully transparent pixels keep transparency through one reserved palette entry.
Bytes encode_gif(cairo_surface_t* surface) {
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<std::uint8_t> rgba = straight_rgba(surface);
    std::size_t n = std::size_t(w) * h;
    std::vector<GifByteType> red(n), green(n), blue(n), index(n);
    bool transparent = false;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t a = rgba[i * 4 + 3];
        // GIF has no partial transparency: alpha 127 and below becomes transparent, 128 and above
        // becomes solid.
        transparent |= a < 128;
        // Semi-transparent pixels are composed over white, as a viewer without alpha would show them.
        red[i] = GifByteType((rgba[i * 4] * a + 255 * (255 - a)) / 255);
        green[i] = GifByteType((rgba[i * 4 + 1] * a + 255 * (255 - a)) / 255);
        blue[i] = GifByteType((rgba[i * 4 + 2] * a + 255 * (255 - a)) / 255);
    }
    // With transparency, colours may take only entries 0 to 254, which keeps 255 free for the key.
    int colours = transparent ? 255 : 256;
    std::vector<GifColorType> palette(256);
    // The quantizer runs only when the exact palette doesn't fit. It then fills `index` and
    // `palette` anew, within the same number of colours.
    if (!exact_palette(rgba, red, green, blue, colours, index, palette) &&
        GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, red.data(), green.data(), blue.data(),
                          index.data(), palette.data()) == GIF_ERROR)
        throw InvalidOperation("The image can't be reduced to a GIF palette.");
    int key = -1;
    if (transparent) {
        key = 255;
        // This must come after the palette is settled, because the quantizer writes an index for
        // every pixel, transparent ones included.
        for (std::size_t i = 0; i < n; ++i)
            if (rgba[i * 4 + 3] < 128)
                index[i] = GifByteType(key);
    }
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write_gif_bytes, &error);
    if (gif == nullptr)
        throw InvalidOperation(std::string("GIF encoder: ") + GifErrorString(error));
    // giflib takes only maps whose size is a power of two, so all 256 entries are passed even when
    // fewer are used; the rest stay zero.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    // From here `ok` carries the first failure forward: later steps are skipped, but the map and
    // the encoder are still released on the one path out.
    bool ok = map != nullptr;
    // The graphics control extension that holds the transparent index exists only in GIF89. The
    // version has to be set before the screen descriptor, since that call writes the file's
    // signature.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    if (ok && key >= 0) {
        // The extension applies to the image that follows it, so it goes before the image
        // descriptor.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = key;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    // No colour map of its own: the image uses the global one from the screen descriptor. It isn't
    // interlaced, so the rows go out from top to bottom.
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, &index[std::size_t(y) * w], w) == GIF_OK;
    // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    if (map != nullptr)
        GifFreeMapObject(map);
    // Closing writes the GIF's trailer through write_gif_bytes, so it must come before `out` is
    // returned. It also frees the encoder, which is why it runs before the throw.
    EGifCloseFile(gif, &error);
    if (!ok)
        throw InvalidOperation("The image can't be encoded as GIF.");
    return out;
}

Bytes encode_webp(cairo_surface_t* surface, const OutputSettings& settings) {
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Checked before the pixels are copied, so that the caller learns the format's limit instead
    // of getting the general encoding error below.
    if (w > WEBP_MAX_DIMENSION || h > WEBP_MAX_DIMENSION)
        throw ArgumentOutOfRange("A WebP image is at most " + std::to_string(WEBP_MAX_DIMENSION) +
                                 " pixels on each side.");
    std::vector<std::uint8_t> rgba = straight_rgba(surface);
    std::uint8_t* output = nullptr;
    // WebP takes straight RGBA and shares the JPEG quality setting. A size of 0 is how libwebp
    // reports failure.
    std::size_t size =
        WebPEncodeRGBA(rgba.data(), w, h, w * 4, float(std::clamp(settings.jpeg_quality, 0, 100)), &output);
    if (size == 0)
        throw InvalidOperation("The image can't be encoded as WebP.");
    // `output` was allocated by libwebp and must go back through WebPFree once copied.
    Bytes out(output, output + size);
    WebPFree(output);
    return out;
}

// PNG is written with libpng rather than with cairo's writer, whose zlib level 6 and adaptive choice among
// all five filters on every row cost more than drawing a small icon. Drawings are mostly flat colour and
// runs of transparency, which zlib finds unfiltered: level 3 without filters writes icons smaller than
// cairo does and smooth gradients about a tenth larger, in half the time. An opaque image is written
// without its alpha channel. The image states its density, as the other formats that can do.
constexpr int kPngLevel = 3;
constexpr int kPngFilters = PNG_FILTER_NONE;

void png_append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    // An exception must not travel through libpng's C frames, so running out of memory becomes a
    // libpng error. png_error leaves by longjmp and is called only after the handler has ended:
    // jumping out of the handler would skip the release of the caught exception.
    bool grown = true;
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown)
        png_error(png, "out of memory");
}

// libpng requires that its error handler doesn't return. This one drops the message and jumps to
// the setjmp in write_png(), which then returns false.
[[noreturn]] void png_fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void png_ignore(png_structp, png_const_charp) {}

// Writes the rows into `out`; false when libpng failed. libpng leaves by longjmp, so nothing here has a
// destructor to skip.
bool write_png(png_structp png, png_infop info, int width, int height, bool alpha, png_bytepp rows,
               const OutputSettings& settings, Bytes* out) {
    // setjmp returns 0 when set and 1 when png_fail() jumps back. It must come before the calls
    // below, which may fail, and its frame must still be active when they do.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, png_append, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The density has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    png_set_pHYs(png, info, png_uint_32(pixels_per_metre(settings.dpi_x)),
                 png_uint_32(pixels_per_metre(settings.dpi_y)), PNG_RESOLUTION_METER);
    png_set_compression_level(png, kPngLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
    png_write_info(png, info);
    // The rows always hold four bytes per pixel. For an RGB image this makes libpng skip the
    // fourth. It must follow png_write_info, because libpng checks it against the colour type
    // taken from the header there.
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

Bytes encode_png(cairo_surface_t* surface, const OutputSettings& settings) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    // Decides between RGB and RGBA for the whole image: a single pixel with alpha below 255 keeps
    // the channel.
    const bool alpha = !opaque(surface);
    std::vector<std::uint8_t> rgba = straight_rgba(surface);
    // The row pointers point into `rgba`. Both vectors and `out` live in this frame, outside the
    // one that longjmp cuts short, so they are destroyed normally after a failure.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_ignore);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    Bytes out;
    // A starting guess of one byte per pixel plus 1024, to save reallocations: 100 x 100 reserves
    // 11024 bytes. It is no limit, as png_append() lets the vector grow.
    out.reserve(std::size_t(width) * std::size_t(height) + 1024);
    const bool written =
        info != nullptr && write_png(png, info, width, height, alpha, rows.data(), settings, &out);
    // Runs on success and failure alike, before the throw; it accepts pointers that are null
    // because creation failed.
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw InvalidOperation("The image can't be encoded as PNG.");
    return out;
}

} // namespace

// Only JPEG and BMP are laid over white in full; TIFF, PNG and WebP keep their alpha, and GIF
// reduces it to one transparent entry. A format that isn't listed is an error of the argument.
Bytes encode_raster(cairo_surface_t* surface, const OutputSettings& settings) {
    switch (settings.format) {
    case OutputFormat::Png:
        return encode_png(surface, settings);
    case OutputFormat::Jpeg:
        return encode_pixbuf(surface, "jpeg", false, settings);
    case OutputFormat::Bmp:
        return encode_pixbuf(surface, "bmp", false, settings);
    case OutputFormat::Tiff:
        return encode_pixbuf(surface, "tiff", true, settings);
    case OutputFormat::Gif:
        return encode_gif(surface);
    case OutputFormat::Webp:
        return encode_webp(surface, settings);
    default:
        throw ArgumentError("Not a raster format.");
    }
}

// The densities stay at the defaults of OutputSettings; only the quality comes from the caller,
// and encode_pixbuf() clamps it.
Bytes encode_jpeg(cairo_surface_t* surface, int quality) {
    OutputSettings settings;
    settings.format = OutputFormat::Jpeg;
    settings.jpeg_quality = quality;
    return encode_pixbuf(surface, "jpeg", false, settings);
}

// True when every alpha is 255; it stops at the first that isn't. The surface must be ARGB32,
// since the top byte of each pixel is read as alpha.
bool opaque(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 255)
                return false;
    }
    return true;
}

namespace {

// A cairo surface of pixels `channels` bytes each (RGB, then alpha if there is one), straight or already
// multiplied by their alpha.
Surface surface_of(const std::uint8_t* pixels, int w, int h, int stride, int channels, bool alpha,
                   bool premultiplied) {
    // raster_surface() applies its own limits too, including the one on each side, while the
    // decoders are given only the area.
    Surface surface = raster_surface(w, h);
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    int out_stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * out_stride);
        const std::uint8_t* in = pixels + std::size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = in + x * channels;
            // With three channels p[3] is the next pixel's red, or past the end of the data at the
            // last pixel, so it is read only when there is alpha.
            unsigned a = alpha ? p[3] : 255;
            unsigned r = p[0], g = p[1], b = p[2];
            // Red 200 at alpha 128 becomes (25600 + 127) / 255 = 100. straight_rgba() would turn
            // that back into 199, so a round trip through a surface can lose a little colour.
            if (!premultiplied) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            // cairo's pixels never hold more colour than alpha.
            r = std::min(r, a);
            g = std::min(g, a);
            b = std::min(b, a);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // cairo has to be told that the pixels were changed behind its back, or it may go on using
    // what it had cached.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

[[noreturn]] void too_large_image() {
    throw ArgumentOutOfRange("The image is larger than the limit of " +
                             std::to_string(std::int64_t(max_raster_area)) + " pixels.");
}

} // namespace

// Tells the format from the data itself: SVG first, then WebP, and gdk-pixbuf's loader for the
// rest. Each path ends in a new surface that doesn't depend on `data`, or in an exception.
Surface decode_raster(const Bytes& data) {
    if (data.empty())
        throw FormatError("The image data is empty.");
    if (looks_like_svg(data))
        return rasterize_svg(data);
    if (looks_like_webp(data.data(), data.size())) {
        bool too_large = false;
        std::optional<WebpPixels> webp =
            decode_webp(data.data(), data.size(), std::int64_t(max_raster_area), too_large);
        // Asked before the missing result, so that an oversized image is reported for its size and
        // not as corrupt.
        if (too_large)
            too_large_image();
        if (!webp)
            throw FormatError("The image can't be decoded: the WebP data is corrupt.");
        // Rows of decoded WebP follow each other without padding, four bytes a pixel, with
        // straight alpha.
        return surface_of(webp->rgba.data(), webp->width, webp->height, webp->width * 4, 4, true, false);
    }
    GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    // Set up before the first write, because the loader learns the image's size while it is being
    // fed. Declared after the loader, it is also destroyed before it.
    PixbufSizeLimit limit(loader.get(), std::int64_t(max_raster_area));
    GError* error = nullptr;
    // Closing is part of reading: data that ends too early may be noticed only there. It is
    // skipped here when the write has failed, so `error` isn't set twice.
    const bool read = gdk_pixbuf_loader_write(loader.get(), data.data(), data.size(), &error) &&
                      gdk_pixbuf_loader_close(loader.get(), &error);
    if (!read) {
        // The loader must be closed even after a failed write.
        GError* ignored = nullptr;
        // Takes an error variable of its own, since `error` may already hold the reason to report.
        // If it was the close that failed, the loader is already closed and this call does
        // nothing.
        gdk_pixbuf_loader_close(loader.get(), &ignored);
        if (ignored != nullptr)
            g_error_free(ignored);
    }
    // Comes before the test of `read`, so that an image over the limit gets the size message
    // whether or not the loading itself failed.
    if (limit.too_large()) {
        take_message(error);
        too_large_image();
    }
    if (!read) {
        // Covers a failure that set no error, so that the message below always has one to take.
        if (error == nullptr)
            error = g_error_new_literal(GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "corrupt image");
        throw FormatError("The image can't be decoded: " + take_message(error));
    }
    // The pixbuf belongs to the loader and no reference is taken, so the loader must live until
    // surface_of() has copied the pixels. It is null when the loader ended without an image.
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (pixbuf == nullptr)
        throw FormatError("The image can't be decoded.");
    return surface_of(gdk_pixbuf_read_pixels(pixbuf), gdk_pixbuf_get_width(pixbuf),
                      gdk_pixbuf_get_height(pixbuf), gdk_pixbuf_get_rowstride(pixbuf),
                      gdk_pixbuf_get_n_channels(pixbuf), gdk_pixbuf_get_has_alpha(pixbuf),
                      pixbuf_premultiplied(loader.get(), pixbuf));
}

} // namespace pexalo::standin::render
