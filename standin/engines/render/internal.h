// What the files of the drawing engine share: cairo and GLib ownership, the encoders, the XPS package.
#pragma once

#include "standin/engines/render/render_engine.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <memory>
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

// The message of a GLib error, which is freed.
std::string take_message(GError* error);

// The parsed document behind an SvgImage.
class RsvgImage : public SvgImage {
public:
    RsvgImage(GPtr<RsvgHandle> handle, double width, double height, std::vector<std::string> font_folders)
        : m_handle(std::move(handle)), m_width(width), m_height(height),
          m_font_folders(std::move(font_folders)) {}
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    RsvgHandle* handle() const { return m_handle.get(); }
    const std::vector<std::string>& font_folders() const { return m_font_folders; }

private:
    GPtr<RsvgHandle> m_handle;
    double m_width, m_height;
    std::vector<std::string> m_font_folders;
};

std::unique_ptr<RsvgImage> parse_svg(std::string_view data, const std::string& base,
                                     const std::vector<std::string>& font_folders = {});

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
// The largest side and area of a raster page in pixels.
constexpr int max_raster_side = 32767;
constexpr double max_raster_area = 1 << 28;

// Encodes an ARGB32 image surface.
Bytes encode_raster(cairo_surface_t* surface, const OutputSettings& settings);
// A JPEG of an opaque image surface at `quality` (0 to 100), for embedding in PDF pages.
Bytes encode_jpeg(cairo_surface_t* surface, int quality);
// True when every pixel of an image surface is opaque.
bool opaque(cairo_surface_t* surface);
// Decodes an encoded raster (or SVG) into an image surface; FormatError when it is not one.
Surface decode_raster(const Bytes& data);

// An XPS package of fixed pages, each showing one PNG image over a page of the given size in CSS pixels.
struct XpsPage {
    double width = 0, height = 0;
    Bytes png;
};
Bytes write_xps(const std::vector<XpsPage>& pages);

} // namespace pexalo::standin::render
