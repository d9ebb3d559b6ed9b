// What the files of the drawing engine share: cairo and GLib ownership, the encoders, the drawing host.
#pragma once

#include "standin/engines/render/render_engine.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::render {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct GObjectFree {
    void operator()(void* o) const { g_object_unref(o); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternFree>;
template <class T> using GPtr = std::unique_ptr<T, GObjectFree>;

// A cairo write function that appends to the Bytes its closure points to.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length);

// A file in memory that cairo's writers open by name. cairo keeps a writer's stream for as long as what it
// drew is referred to (the images of a document that librsvg keeps can hold an SVG document's stream) and
// may write to it again when those go: to a file of cairo's own that is harmless, where a buffer of the
// call that made the writer would long be freed.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    const std::string& path() const { return m_path; }
    // What was written so far.
    Bytes read() const;

private:
    int m_fd;
    std::string m_path;
};

// The message of a GLib error, which is freed.
std::string take_message(GError* error);

// A document parsed by librsvg, in the drawing host only.
class RsvgImage {
public:
    RsvgImage(GPtr<RsvgHandle> handle, double width, double height)
        : m_handle(std::move(handle)), m_width(width), m_height(height) {}
    double width() const { return m_width; }
    double height() const { return m_height; }
    RsvgHandle* handle() const { return m_handle.get(); }
    // librsvg sets the antialiasing of each shape and each run of text from its shape-rendering and
    // text-rendering, over whatever the cairo context says: to draw without antialiasing, a user style
    // sheet makes both the crisp kind for every element, whatever the document asks. There is no way
    // back: a document to be drawn smooth again is parsed again.
    void make_crisp() const;
    bool crisp() const { return m_crisp; }

private:
    GPtr<RsvgHandle> m_handle;
    double m_width, m_height;
    mutable bool m_crisp = false;
};

std::unique_ptr<RsvgImage> parse_svg(std::string_view data, const std::string& base,
                                     const std::vector<std::string>& font_folders = {});

// A document as this process holds it: its text, what it is read against, and its size. The drawing host
// parses and draws it.
class HostedSvg : public SvgImage {
public:
    HostedSvg(std::string_view data, std::string base, std::vector<std::string> font_folders)
        : m_data(data), m_base(std::move(base)), m_font_folders(std::move(font_folders)) {}
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    const std::string& data() const { return m_data; }
    const std::string& base() const { return m_base; }
    const std::vector<std::string>& font_folders() const { return m_font_folders; }
    void set_size(double width, double height) { m_width = width, m_height = height; }
    // The host's drawing of the document whole that followed its measure, while the host holds it for
    // this document: which of its answers it is, and the antialiasing it was drawn with.
    std::uint64_t whole_drawing() const { return m_whole_drawing; }
    cairo_antialias_t whole_drawing_antialias() const { return m_whole_antialias; }
    void set_whole_drawing(std::uint64_t answer, cairo_antialias_t antialias) {
        m_whole_drawing = answer, m_whole_antialias = antialias;
    }

private:
    std::string m_data, m_base;
    std::vector<std::string> m_font_folders;
    double m_width = 0, m_height = 0;
    std::uint64_t m_whole_drawing = 0;
    cairo_antialias_t m_whole_antialias = CAIRO_ANTIALIAS_DEFAULT;
};

// Where the host draws a document: a surface of `width` x `height` device units, whose origin lies at
// (`x`, `y`) of the page's device space, under the page's matrix. A raster target gets pixels, one to the
// unit; a vector target (a PDF page, in points) a one-page PDF of the drawing, whose parts that have no
// vector form (filter results, masks) are images of `pixels_x` x `pixels_y` pixels to the unit, or pixels
// where cairo can't write the drawing out. A vector target that asks for `svg` (an XPS page, in CSS pixels)
// gets what cairo's SVG surface writes of the drawing instead, its images likewise.
struct HostTarget {
    bool vector = false;
    int x = 0, y = 0, width = 0, height = 0;
    cairo_matrix_t matrix{1, 0, 0, 1, 0, 0};
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    double pixels_x = 1, pixels_y = 1;
    bool svg = false;
};

// What the host drew: a one-page PDF of the drawing, cairo's SVG of it, or premultiplied ARGB32 pixels,
// `scale` to the target's unit, in rows of `width` * `scale` * 4 bytes; and on a vector target where the
// document has links, a one-page PDF of the target's size whose link annotations are the drawing's links.
struct HostDrawing {
    enum class Kind : std::uint8_t { Pixels, Pdf, Svg } kind = Kind::Pixels;
    int scale = 1;
    Bytes data;
    Bytes links;
};

// Parses a document in the host and gives its size; FormatError when it can't be read. With `whole`, the
// host then draws it whole at that size onto raster pixels, antialiased so, which host_draw takes for the
// drawing of the same target without asking again.
std::unique_ptr<HostedSvg> host_load(std::string_view data, const std::string& base,
                                     const std::vector<std::string>& font_folders,
                                     std::optional<cairo_antialias_t> whole = std::nullopt);
// Draws a document in the host into `viewport`; InvalidOperation when it can't be drawn.
HostDrawing host_draw(const HostedSvg& image, const Rect& viewport, const HostTarget& target);
// The drawing host's side: answers requests on `fd` until the other end closes it, then ends the process.
[[noreturn]] void serve_host(int fd);

// A run of text laid out: the glyphs to draw, and what each is.
struct TextRun {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<GlyphPlacement> placed;
};
// Sets the font of `style` on `cr` and lays out the text from (x, y) on its baseline.
TextRun layout_text(cairo_t* cr, std::string_view utf8, double x, double y, const TextStyle& style,
                    bool hinting);

// An image surface of `width` x `height` pixels, refused when too large for memory.
Surface raster_surface(double width, double height);
// The pixels of a raster page's side of `length`: a whole count, at least one.
inline double raster_side(double length) {
    return std::max(1.0, std::ceil(length - 1e-6));
}
// The largest side and area of a raster page in pixels.
constexpr int max_raster_side = 32767;
constexpr double max_raster_area = 1 << 28;

// Encodes an ARGB32 image surface.
Bytes encode_raster(cairo_surface_t* surface, const OutputSettings& settings);
// A JPEG of an opaque image surface at `quality` (0 to 100), for embedding in PDF pages.
Bytes encode_jpeg(cairo_surface_t* surface, int quality);
// True when every pixel of an image surface is opaque.
bool opaque(cairo_surface_t* surface);
// True when encoded image data looks like an SVG document.
bool looks_like_svg(const Bytes& data);
// An image surface of `width` x `height` pixels, premultiplied ARGB32 in rows of `width` * 4 bytes,
// which it copies.
Surface pixel_surface(const Bytes& pixels, int width, int height);

// The image that stands where a document's drawing goes on a PDF page until the drawing replaces it: one
// opaque pixel, kept as a JPEG that carries `marker`, which the PDF file holds as it stands.
Surface marker_image(const std::string& marker);

// An SVG image drawn at its own size, for the decoder.
Surface rasterize_svg(const Bytes& data);

// Decodes an encoded raster (or SVG, drawn by the host at its own size) into an image surface; FormatError
// when it is not one.
Surface decode_raster(const Bytes& data);

} // namespace pexalo::standin::render
