// The drawing host's side: librsvg parses and draws documents here, in a process of its own, and the
// drawing goes back as pixels or as a one-page PDF. Whatever librsvg and the libraries under it do with a
// document (a panic, a stack overflow, an allocation abort) ends this process alone.
#include "standin/engines/fontmatch/pango_font_folders.h"
#include "standin/engines/render/host_file_reads.h"
#include "standin/engines/render/host_image_room.h"
#include "standin/engines/render/host_links.h"
#include "standin/engines/render/host_protocol.h"
#include "standin/engines/render/host_wire.h"
#include "standin/engines/render/internal.h"
#include "standin/engines/render/xps.h"
#include "standin/runtime/errors.h"

#include <cairo-pdf.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <new>
#include <optional>

namespace pexalo::standin::render {
namespace {

// What a document is parsed for: its size or raster pixels, or a PDF page, for which its links are drawn
// apart (see host_links.cpp).
enum class Use { Measure, Raster, Pdf };

// The last document parsed: a document is measured and then drawn, often more than once.
struct LastDocument {
    std::string folder; // the caller's working folder, this process's too
    std::string data, base;
    std::vector<std::string> font_folders;
    std::unique_ptr<RsvgImage> image;
    bool unlinked = false;             // parsed for a PDF page
    std::unique_ptr<RsvgImage> linked; // then, where it has links: as it stands, drawn for its links

    // `smooth`: to be drawn with antialiasing, which a document once drawn crisp can't be.
    const RsvgImage& get(std::string d, std::string b, std::vector<std::string> f, Use use,
                         bool smooth = false) {
        const bool fits = use == Use::Measure || unlinked == (use == Use::Pdf);
        if (!image || d != data || b != base || f != font_folders || (smooth && image->crisp()) || !fits ||
            files_read_changed()) {
            image.reset();
            linked.reset();
            forget_files_read();
            std::optional<std::string> linkless = use == Use::Pdf ? unlink_document(d) : std::nullopt;
            image = parse_svg(linkless ? *linkless : d, b, f);
            if (linkless) {
                linked = parse_svg(d, b, f);
                unite_links(*linked);
            }
            unlinked = use == Use::Pdf;
            data = std::move(d), base = std::move(b), font_folders = std::move(f);
        }
        return *image;
    }
};

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("Drawing failed: ") + cairo_status_to_string(status));
}

// The matrix from the document's user space to the target's, whose corner is its origin.
cairo_matrix_t target_matrix(const HostTarget& target) {
    cairo_matrix_t m = target.matrix;
    m.x0 -= target.x;
    m.y0 -= target.y;
    return m;
}

// librsvg's drawing onto `cr`, whose origin lies at the target's corner, `sx` x `sy` units to the target's.
void render(const RsvgImage& svg, const RsvgRectangle& viewport, const HostTarget& target, cairo_t* cr,
            double sx, double sy) {
    cairo_set_antialias(cr, target.antialias);
    cairo_scale(cr, sx, sy);
    cairo_matrix_t m = target_matrix(target);
    cairo_transform(cr, &m); // after the scale, which is in the target's device units
    if (target.antialias == CAIRO_ANTIALIAS_NONE)
        svg.make_crisp();
    GError* error = nullptr;
    if (!rsvg_handle_render_document(svg.handle(), cr, &viewport, &error))
        throw InvalidOperation("The SVG document can't be drawn: " + take_message(error));
    check(cairo_status(cr));
}

Bytes pixels_of(cairo_surface_t* image) {
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const std::size_t row = std::size_t(width) * 4;
    Bytes out(row * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(data + std::size_t(y) * stride, row, out.data() + row * std::size_t(y));
    return out;
}

// The drawing for a PDF page as a one-page PDF, on which librsvg keeps text as text in subset fonts and
// paths as paths. What it draws through pixels (filter results, masks) it draws at the density of the
// page's matrix, so the page is drawn `sx` x `sy` times larger and placed back at the target's size.
// Nothing when cairo can't write the drawing out (a path that ends in a lone move).
// Drawn `tagged`, the whole drawing is one element of cairo's document structure, without which cairo 1.16
// writes links that refer to structure it never writes.
std::optional<Bytes> pdf_drawing(const RsvgImage& svg, const RsvgRectangle& viewport,
                                 const HostTarget& target, double sx, double sy, bool tagged = false) {
    Bytes pdf;
    Surface surface(
        cairo_pdf_surface_create_for_stream(append_bytes, &pdf, target.width * sx, target.height * sy));
    check(cairo_surface_status(surface.get()));
    cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_5);
    Context cr(cairo_create(surface.get()));
    if (tagged) {
        // cairo drops what a page recorded before an opaque paint that covers it all, the structure's
        // beginning included, and then refuses the page; under a clip a sliver short of the page nothing
        // covers it all.
        cairo_rectangle(cr.get(), 0, 0, target.width * sx, target.height * sy - 1.0 / 64);
        cairo_clip(cr.get());
        cairo_tag_begin(cr.get(), "Document", "");
    }
    render(svg, viewport, target, cr.get(), sx, sy);
    if (tagged)
        cairo_tag_end(cr.get(), "Document");
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return pdf;
}

// What `make` gives, made in a child process of this one; nothing when the child dies, fails or takes
// longer than `limit`. This process may have threads (librsvg's thread pool for filters), which the child
// lacks: what it makes must not need them, and the limit holds should it wait for one all the same.
std::optional<Bytes> made_apart(const std::function<Bytes()>& make, std::chrono::milliseconds limit) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        try {
            _exit(wire::send_message(fds[1], make()) ? 0 : 1);
        } catch (...) {
            _exit(1);
        }
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    int polled;
    while ((polled = poll(&ready, 1, int(limit.count()))) < 0 && errno == EINTR) {
    }
    std::optional<Bytes> made =
        polled > 0 ? wire::receive_message(fds[0], host::max_message) : std::optional<Bytes>();
    close(fds[0]);
    if (polled <= 0)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!made || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return made;
}

// The drawing of a document's links (see host_links.cpp), made apart: cairo 1.16 still crashes on link
// tags in some drawings, and then the links are left out rather than the drawing failing. Nothing also
// where cairo refuses the tags. `drawing_time` is what the drawing itself took.
Bytes link_drawing(const RsvgImage& svg, const RsvgRectangle& viewport, const HostTarget& target, double sx,
                   double sy, std::chrono::milliseconds drawing_time) {
    // Smooth: a crisp drawing's style sheet would take the place of the one without groups.
    HostTarget smooth = target;
    smooth.antialias = CAIRO_ANTIALIAS_DEFAULT;
    auto make = [&] { return pdf_drawing(svg, viewport, smooth, sx, sy, true).value_or(Bytes()); };
    return made_apart(make, std::chrono::seconds(10) + 4 * drawing_time).value_or(Bytes());
}

// The density of the images inside a PDF drawing: the one asked for, lowered evenly where the target
// would pass the most pixels at it.
std::pair<double, double> pdf_density(const HostTarget& target) {
    double sx = target.pixels_x, sy = target.pixels_y;
    if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0))
        throw ArgumentOutOfRange("The resolution must be positive and finite.");
    const double pixels = sx * sy * target.width * target.height;
    if (pixels > host::max_vector_pixels) {
        const double lower = std::sqrt(host::max_vector_pixels / pixels);
        sx *= lower, sy *= lower;
    }
    return {sx, sy};
}

// The drawing for an XPS page as cairo's SVG of it, `sx` x `sy` times larger as for a PDF page. librsvg
// keeps text as glyphs only on a PDF surface, so it draws onto one that writes nothing, into a group that
// is then painted onto the SVG surface. Nothing when cairo can't write the drawing out.
std::optional<Bytes> svg_drawing(const RsvgImage& svg, const RsvgRectangle& viewport,
                                 const HostTarget& target, double sx, double sy) {
    const double w = target.width * sx, h = target.height * sy;
    try {
        return cairo_svg(w, h, std::max(sx, sy), [&](cairo_t* out) {
            Surface pdf(cairo_pdf_surface_create_for_stream(nullptr, nullptr, w, h));
            check(cairo_surface_status(pdf.get()));
            Context cr(cairo_create(pdf.get()));
            cairo_push_group(cr.get());
            render(svg, viewport, target, cr.get(), sx, sy);
            Pattern drawing(cairo_pop_group(cr.get()));
            check(cairo_status(cr.get()));
            cairo_set_source(out, drawing.get());
            cairo_paint(out);
        });
    } catch (const InvalidOperation&) {
        return std::nullopt;
    }
}

HostDrawing draw(const LastDocument& document, const RsvgRectangle& viewport, const HostTarget& target) {
    const int w = target.width, h = target.height;
    if (w <= 0 || h <= 0)
        throw ArgumentOutOfRange("The drawing is too large.");
    fonts::FontFolderScope fonts(document.font_folders);
    const RsvgImage& svg = *document.image;
    int scale = 1;
    Bytes links;
    if (target.vector) {
        auto [sx, sy] = pdf_density(target);
        if (target.svg) {
            if (std::optional<Bytes> drawing = svg_drawing(svg, viewport, target, sx, sy))
                return {HostDrawing::Kind::Svg, 1, std::move(*drawing), {}};
        } else {
            const auto start = std::chrono::steady_clock::now();
            std::optional<Bytes> pdf = pdf_drawing(svg, viewport, target, sx, sy);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            if (document.linked)
                links = link_drawing(*document.linked, viewport, target, sx, sy, took);
            if (pdf)
                return {HostDrawing::Kind::Pdf, 1, std::move(*pdf), std::move(links)};
        }
        // A drawing that cairo can't write out reaches the page as an image, of four pixels to the unit
        // (288 dpi on a PDF page), or fewer where that would be too large.
        scale = host::max_scale;
        while (scale > 1 && double(scale) * scale * w * h > host::max_vector_pixels)
            scale /= 2;
    }
    // Only pixels are bounded by area: a vector page of any size that cairo writes costs no more to write.
    if (double(w) * h > max_raster_area)
        throw ArgumentOutOfRange("The drawing is too large.");
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale));
    check(cairo_surface_status(image.get()));
    Context cr(cairo_create(image.get()));
    render(svg, viewport, target, cr.get(), scale, scale);
    cr.reset();
    return {HostDrawing::Kind::Pixels, scale, pixels_of(image.get()), std::move(links)};
}

// The answer to a drawing of the document in `last`, parsed again where it is not the document named.
void draw_answer(LastDocument& last, std::string data, std::string base, std::vector<std::string> folders,
                 const RsvgRectangle& viewport, const HostTarget& target, wire::Writer& out) {
    // librsvg keeps what it read of a document's images, an image stopped for want of memory too: the
    // document is read again for the next drawing, which may have the room.
    if (images_ran_out(true))
        last.image.reset();
    last.get(std::move(data), std::move(base), std::move(folders), target.vector ? Use::Pdf : Use::Raster,
             target.antialias != CAIRO_ANTIALIAS_NONE);
    HostDrawing drawing = draw(last, viewport, target);
    if (images_ran_out(false))
        throw std::bad_alloc(); // a drawing without one of its images
    out.put(host::Ok).put(drawing.kind).put<std::int32_t>(drawing.scale);
    out.text({reinterpret_cast<const char*>(drawing.data.data()), drawing.data.size()});
    out.text({reinterpret_cast<const char*>(drawing.links.data()), drawing.links.size()});
}

// A drawing to make once a measure has been answered: the document whole at its own size (see
// host_protocol.h).
struct Drawing {
    RsvgRectangle viewport;
    HostTarget target;
};

// Answers one request into `out`; gives the drawing that a measure asks for after its answer.
std::optional<Drawing> answer(LastDocument& last, wire::Reader& in, wire::Writer& out) {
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
        const bool whole = in.get<std::uint8_t>() != 0;
        const auto antialias = cairo_antialias_t(in.get<std::int32_t>());
        if (in.failed())
            throw InvalidOperation("The drawing host received a broken request.");
        const RsvgImage& image = last.get(std::move(data), std::move(base), folders, Use::Measure);
        out.put(host::Ok).put(image.width()).put(image.height());
        if (!whole)
            return std::nullopt;
        return Drawing{{0, 0, image.width(), image.height()},
                       host::whole_drawing_target(image.width(), image.height(), antialias)};
    }
    RsvgRectangle viewport;
    viewport.x = in.get<double>(), viewport.y = in.get<double>();
    viewport.width = in.get<double>(), viewport.height = in.get<double>();
    HostTarget target = host::read_target(in);
    if (op != host::Draw || in.failed())
        throw InvalidOperation("The drawing host received a broken request.");
    draw_answer(last, std::move(data), std::move(base), std::move(folders), viewport, target, out);
    return std::nullopt;
}

// `make`'s answer, or the failure it threw as an answer.
template <class Make> wire::Writer answered(Make&& make) {
    wire::Writer out;
    try {
        make(out);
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
    return out;
}

} // namespace

void serve_host(int fd) {
    watch_image_room();
    read_regular_files_only();
    LastDocument last;
    for (;;) {
        std::optional<Bytes> request = wire::receive_message(fd, host::max_message);
        if (!request || !wire::send_taken(fd))
            _exit(0);
        wire::Reader in(*request);
        std::optional<Drawing> then;
        if (!wire::send_message(fd,
                                answered([&](wire::Writer& out) { then = answer(last, in, out); }).bytes()))
            _exit(0);
        if (then && !wire::send_message(fd, answered([&](wire::Writer& out) {
                                                draw_answer(last, last.data, last.base, last.font_folders,
                                                            then->viewport, then->target, out);
                                            }).bytes()))
            _exit(0);
    }
}

} // namespace pexalo::standin::render
