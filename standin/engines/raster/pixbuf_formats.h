// gdk-pixbuf reads SVG through librsvg, which can abort the process on hostile documents; SVG is drawn in
// the drawing host alone (standin/engines/render/drawing_host.cpp), so the engines that read rasters in
// this process turn that loader off before their first image.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

namespace pexalo::standin {

inline void disable_svg_pixbuf_loader() {
    static const bool done = [] {
        GSList* formats = gdk_pixbuf_get_formats();
        for (GSList* f = formats; f != nullptr; f = f->next) {
            auto* format = static_cast<GdkPixbufFormat*>(f->data);
            gchar* name = gdk_pixbuf_format_get_name(format);
            if (name != nullptr && std::strcmp(name, "svg") == 0)
                gdk_pixbuf_format_set_disabled(format, TRUE);
            g_free(name);
        }
        g_slist_free(formats);
        return true;
    }();
    (void)done;
}

} // namespace pexalo::standin
