// What the engines that read rasters with gdk-pixbuf in the caller's process need, so that no image ends
// that process: SVG off, and a bound on the pixels before they are allocated.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstring>

namespace pexalo::standin {

// gdk-pixbuf reads SVG through librsvg, which can abort the process on hostile documents; SVG is drawn in
// the drawing host alone (standin/engines/render/drawing_host.cpp), where librsvg reads SVG images inside
// documents through it. The engines that read rasters in the caller's process turn it off.
inline void set_svg_pixbuf_loader(bool enabled) {
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* f = formats; f != nullptr; f = f->next) {
        auto* format = static_cast<GdkPixbufFormat*>(f->data);
        gchar* name = gdk_pixbuf_format_get_name(format);
        if (name != nullptr && std::strcmp(name, "svg") == 0)
            gdk_pixbuf_format_set_disabled(format, !enabled);
        g_free(name);
    }
    g_slist_free(formats);
}

// Refuses an image of more than `max_pixels` as soon as its size is known, before any pixel is allocated
// (some loaders abort the process when that allocation fails).
class PixbufSizeLimit {
public:
    PixbufSizeLimit(GdkPixbufLoader* loader, std::int64_t max_pixels) : m_max_pixels(max_pixels) {
        g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size), this);
    }
    bool too_large() const { return m_too_large; }

private:
    static void on_size(GdkPixbufLoader* loader, int width, int height, gpointer data) {
        auto* limit = static_cast<PixbufSizeLimit*>(data);
        if (width <= 0 || height <= 0 || std::int64_t(width) * height > limit->m_max_pixels) {
            limit->m_too_large = true;
            gdk_pixbuf_loader_set_size(loader, 0, 0); // a loader told zero stops before it allocates
        }
    }
    std::int64_t m_max_pixels;
    bool m_too_large = false;
};

// Whether the loader's pixels with alpha hold colour already multiplied by it. gdk-pixbuf's pixels are
// straight, but its TIFF loader reads through libtiff's RGBA interface, which multiplies an unassociated
// alpha into the colour (and keeps an associated one), and hands that over as it is.
inline bool pixbuf_premultiplied(GdkPixbufLoader* loader, GdkPixbuf* pixbuf) {
    GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
    if (format == nullptr || !gdk_pixbuf_get_has_alpha(pixbuf))
        return false;
    gchar* name = gdk_pixbuf_format_get_name(format);
    const bool tiff = name != nullptr && std::strcmp(name, "tiff") == 0;
    g_free(name);
    return tiff;
}

} // namespace pexalo::standin
