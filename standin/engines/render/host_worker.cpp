// The drawing host's side: librsvg parses and draws documents here, in a process of its own, and the
// drawing goes back as pixels or as a cairo script. Whatever librsvg and the libraries under it do with a
// document (a panic, a stack overflow, an allocation abort) ends this process alone.
#include "standin/engines/fontmatch/pango_font_folders.h"
#include "standin/engines/render/host_protocol.h"
#include "standin/engines/render/host_wire.h"
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <cairo-script.h>

#include <unistd.h>

#include <algorithm>
#include <new>

namespace pexalo::standin::render {
namespace {

struct DeviceFree {
    void operator()(cairo_device_t* d) const {
        cairo_device_finish(d);
        cairo_device_destroy(d);
    }
};

// The last document parsed: a document is measured and then drawn, often more than once.
struct LastDocument {
    std::string folder; // the caller's working folder, this process's too
    std::string data, base;
    std::vector<std::string> font_folders;
    std::unique_ptr<RsvgImage> image;

    // `smooth`: to be drawn with antialiasing, which a document once drawn crisp can't be.
    const RsvgImage& get(std::string d, std::string b, std::vector<std::string> f, bool smooth = false) {
        if (!image || d != data || b != base || f != font_folders || (smooth && image->crisp())) {
            image.reset();
            image = parse_svg(d, b, f);
            data = std::move(d), base = std::move(b), font_folders = std::move(f);
        }
        return *image;
    }
};

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("Drawing failed: ") + cairo_status_to_string(status));
}

Bytes draw(const RsvgImage& svg, const std::vector<std::string>& font_folders, const RsvgRectangle& viewport,
           const HostTarget& target) {
    if (target.width <= 0 || target.height <= 0 || double(target.width) * target.height > max_raster_area)
        throw ArgumentOutOfRange("The drawing is too large.");
    fonts::FontFolderScope fonts(font_folders);
    Bytes out;
    std::unique_ptr<cairo_device_t, DeviceFree> script;
    Surface surface;
    if (target.vector) {
        script.reset(cairo_script_create_for_stream(append_bytes, &out));
        surface.reset(cairo_script_surface_create(script.get(), CAIRO_CONTENT_COLOR_ALPHA, target.width,
                                                  target.height));
    } else {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width, target.height));
    }
    check(cairo_surface_status(surface.get()));
    Context cr(cairo_create(surface.get()));
    cairo_set_antialias(cr.get(), target.antialias);
    cairo_matrix_t m = target.matrix;
    m.x0 -= target.x;
    m.y0 -= target.y;
    cairo_set_matrix(cr.get(), &m);
    if (target.antialias == CAIRO_ANTIALIAS_NONE)
        svg.make_crisp();
    GError* error = nullptr;
    if (!rsvg_handle_render_document(svg.handle(), cr.get(), &viewport, &error))
        throw InvalidOperation("The SVG document can't be drawn: " + take_message(error));
    check(cairo_status(cr.get()));
    cr.reset();
    if (target.vector) {
        surface.reset();
        script.reset(); // finishing the device writes the end of the script
        return out;
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::size_t row = std::size_t(target.width) * 4;
    out.resize(row * std::size_t(target.height));
    for (int y = 0; y < target.height; ++y)
        std::copy_n(data + std::size_t(y) * stride, row, out.data() + row * std::size_t(y));
    return out;
}

void answer(LastDocument& last, wire::Reader& in, wire::Writer& out) {
    const auto op = in.get<std::uint8_t>();
    const std::string folder = in.text();
    if (!folder.empty() && folder != last.folder) {
        if (chdir(folder.c_str()) != 0)
            throw IOError("The working folder can't be entered.");
        last.folder = folder;
        last.image.reset(); // its relative references were read from the folder before
    }
    std::string data = in.text(), base = in.text();
    std::vector<std::string> folders = in.texts();
    if (op == host::Measure) {
        if (in.failed())
            throw InvalidOperation("The drawing host received a broken request.");
        const RsvgImage& image = last.get(std::move(data), std::move(base), folders);
        out.put(host::Ok).put(image.width()).put(image.height());
        return;
    }
    RsvgRectangle viewport;
    viewport.x = in.get<double>(), viewport.y = in.get<double>();
    viewport.width = in.get<double>(), viewport.height = in.get<double>();
    HostTarget target = host::read_target(in);
    if (op != host::Draw || in.failed())
        throw InvalidOperation("The drawing host received a broken request.");
    const RsvgImage& image =
        last.get(std::move(data), std::move(base), folders, target.antialias != CAIRO_ANTIALIAS_NONE);
    Bytes drawing = draw(image, folders, viewport, target);
    out.put(host::Ok).text({reinterpret_cast<const char*>(drawing.data()), drawing.size()});
}

} // namespace

void serve_host(int fd) {
    LastDocument last;
    for (;;) {
        std::optional<Bytes> request = wire::receive_message(fd, host::max_message);
        if (!request)
            _exit(0);
        wire::Reader in(*request);
        wire::Writer out;
        try {
            answer(last, in, out);
        } catch (const ManagedError& e) {
            out = {};
            out.put(host::Failed).text(e.type_name()).text(e.message());
        } catch (const std::bad_alloc&) {
            out = {};
            out.put(host::Failed)
                .text("OutOfMemoryException")
                .text("There is not enough memory to draw the "
                      "SVG document.");
        } catch (const std::exception&) {
            out = {};
            out.put(host::Failed).text("InvalidOperationException").text("The SVG document can't be drawn.");
        }
        if (!wire::send_message(fd, out.bytes()))
            _exit(0);
    }
}

} // namespace pexalo::standin::render
