// Parsing an SVG document with librsvg and finding its own size; in the drawing host only.
#include "standin/engines/fontmatch/pango_font_folders.h"
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"
#include "standin/url/scheme.h"

#include <cmath>
#include <string_view>

namespace pexalo::standin::render {

std::string take_message(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr)
        g_error_free(error);
    return message;
}

namespace {

// The base as librsvg wants it: a URI, of any scheme, or a plain folder or file path. A URI of another
// scheme than file lets librsvg read no local file; taken for a path, it would name one below the working
// folder. librsvg reads the
// files below the folder of its base file and resolves references against that file, while a GFile made
// for a folder ("file:///a/b/", "/a/b/") drops the final slash and so stands for a file in the parent
// folder: such a base is given as a file inside its folder, where URL resolution puts its references.
GPtr<GFile> base_file(const std::string& base) {
    // A base holding a NUL names no file, as a file: URL with %00 names none; taken as a C string, it would
    // name the folder before the NUL.
    if (base.empty() || base.find('\0') != std::string::npos)
        return nullptr;
    const bool uri = url::has_scheme(base);
    GPtr<GFile> file(uri ? g_file_new_for_uri(base.c_str()) : g_file_new_for_path(base.c_str()));
    const std::string_view path =
        std::string_view(base).substr(0, uri ? base.find_first_of("?#") : base.size());
    if (!path.ends_with('/'))
        return file;
    return GPtr<GFile>(g_file_get_child(file.get(), "document.svg"));
}

bool usable(double v) {
    return std::isfinite(v) && v > 0;
}

// A length of the root's width or height in pixels at 96 per inch, its font the engine's default of 12 px;
// zero for a percentage, which names no size of its own.
double absolute_pixels(const RsvgLength& length) {
    switch (length.unit) {
    case RSVG_UNIT_PX:
        return length.length;
    case RSVG_UNIT_EM:
        return length.length * 12;
    case RSVG_UNIT_EX:
        return length.length * 6;
    case RSVG_UNIT_IN:
        return length.length * 96;
    case RSVG_UNIT_CM:
        return length.length * 96 / 2.54;
    case RSVG_UNIT_MM:
        return length.length * 96 / 25.4;
    case RSVG_UNIT_PT:
        return length.length * 96 / 72;
    case RSVG_UNIT_PC:
        return length.length * 16;
    default:
        return 0;
    }
}

} // namespace

void RsvgImage::make_crisp() const {
    if (m_crisp)
        return;
    static constexpr char css[] = "* { shape-rendering: crispEdges !important; "
                                  "text-rendering: optimizeSpeed !important; }";
    GError* error = nullptr;
    if (!rsvg_handle_set_stylesheet(m_handle.get(), reinterpret_cast<const guint8*>(css), sizeof css - 1,
                                    &error))
        throw InvalidOperation("The SVG document can't be drawn without antialiasing: " +
                               take_message(error));
    m_crisp = true;
}

std::unique_ptr<RsvgImage> parse_svg(std::string_view data, const std::string& base,
                                     const std::vector<std::string>& font_folders) {
    GPtr<GInputStream> input(g_memory_input_stream_new_from_data(data.data(), gssize(data.size()), nullptr));
    GPtr<GFile> file = base_file(base);
    GError* error = nullptr;
    // Default flags keep librsvg's limits on size and nesting, and its rule that only files below the
    // base's folder are read.
    RsvgHandle* raw =
        rsvg_handle_new_from_stream_sync(input.get(), file.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    if (raw == nullptr)
        throw FormatError("The SVG document can't be read: " + take_message(error));
    GPtr<RsvgHandle> handle(raw);
    rsvg_handle_set_dpi(raw, 96.0);

    gboolean has_width, has_height, has_viewbox;
    RsvgLength w, h;
    RsvgRectangle viewbox;
    rsvg_handle_get_intrinsic_dimensions(raw, &has_width, &w, &has_height, &h, &has_viewbox, &viewbox);
    if ((has_width && !(w.length > 0)) || (has_height && !(h.length > 0)))
        throw FormatError("The SVG document's width and height must be positive.");
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(raw, &width, &height) || !usable(width) ||
        !usable(height)) {
        // A side given while the other is a percentage or left out keeps its length; the viewBox's
        // proportions give the other, or without one, the extent of what is drawn.
        const double given_width = has_width ? absolute_pixels(w) : 0;
        const double given_height = has_height ? absolute_pixels(h) : 0;
        if (has_viewbox && usable(viewbox.width) && usable(viewbox.height)) {
            const double ratio = viewbox.width / viewbox.height;
            width = usable(given_width)    ? given_width
                    : usable(given_height) ? given_height * ratio
                                           : viewbox.width;
            height = usable(given_width)    ? given_width / ratio
                     : usable(given_height) ? given_height
                                            : viewbox.height;
        } else {
            RsvgRectangle ink, logical;
            RsvgRectangle viewport{0, 0, 0, 0};
            fonts::FontFolderScope fonts(font_folders); // the extent of text depends on its fonts
            if (rsvg_handle_get_geometry_for_layer(raw, nullptr, &viewport, &ink, &logical, nullptr)) {
                width = usable(given_width) ? given_width : ink.x + ink.width;
                height = usable(given_height) ? given_height : ink.y + ink.height;
            }
        }
    }
    if (!usable(width) || !usable(height))
        throw FormatError("The SVG document has no size: give its root element a width and height or a "
                          "viewBox.");
    return std::make_unique<RsvgImage>(std::move(handle), width, height);
}

} // namespace pexalo::standin::render
