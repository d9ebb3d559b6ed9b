#include "standin/engines/render/host_image_room.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace pexalo::standin::render {

namespace {

std::atomic<bool> ran_out{false};

// What an image takes at most while librsvg reads it, in bytes to a pixel: the loader's pixels and
// librsvg's surface made of them; an SVG image is first drawn on a surface of its own.
double bytes_per_pixel(GdkPixbufLoader* loader) {
    GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
    gchar* name = format != nullptr ? gdk_pixbuf_format_get_name(format) : nullptr;
    const bool svg = name != nullptr && std::strcmp(name, "svg") == 0;
    g_free(name);
    return svg ? 12 : 8;
}

// Whether `bytes` more can be mapped now: the same check of the data bound and of the machine's memory
// that the allocations of the pixels meet a moment later. Mapped and given back at once, untouched.
bool room_for(double bytes) {
    if (bytes > double(std::size_t(1) << 62))
        return false;
    const auto size = std::size_t(bytes);
    void* probe = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    munmap(probe, size);
    return true;
}

// A loader has read an image's size and allocates its pixels next; told a size of zero, it stops first.
gboolean on_size_prepared(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 3)
        return TRUE;
    auto* loader = GDK_PIXBUF_LOADER(g_value_get_object(&values[0]));
    const int width = g_value_get_int(&values[1]), height = g_value_get_int(&values[2]);
    if (width > 0 && height > 0 && !room_for(double(width) * height * bytes_per_pixel(loader))) {
        ran_out = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
    return TRUE; // stays for every loader
}

} // namespace

void watch_image_room() {
    // The signal exists once its class does, which is kept for the host's life.
    g_type_class_ref(GDK_TYPE_PIXBUF_LOADER);
    g_signal_add_emission_hook(g_signal_lookup("size-prepared", GDK_TYPE_PIXBUF_LOADER), 0, on_size_prepared,
                               nullptr, nullptr);
}

bool images_ran_out(bool reset) {
    return reset ? ran_out.exchange(false) : ran_out.load();
}

} // namespace pexalo::standin::render
