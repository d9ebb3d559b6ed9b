// The canvas over cairo: raster pages encoded one by one, a PDF document, or XPS pages holding page images.
#include "standin/engines/raster/pixbuf_formats.h"
#include "standin/engines/render/internal.h"
#include "standin/engines/render/xps.h"
#include "standin/runtime/errors.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace pexalo::standin::render {
namespace {

// The largest PDF page: 200 inches on a side, in CSS pixels.
constexpr double max_pdf_side = 200 * 96;
// The largest XPS page, in CSS pixels: cairo keeps coordinates in 24.8 fixed point, and its recording surface
// fails an assertion, ending the process, when an image is drawn on a page much wider than 2^23 units.
constexpr double max_xps_side = 1 << 22;

cairo_matrix_t to_cairo(const Affine& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.e, m.f);
    return c;
}

void check_size(double width, double height) {
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        throw ArgumentOutOfRange("The page size must be positive and finite.");
}

// A pattern shared by the open page and the calls kept to draw it again.
using SharedPattern = std::shared_ptr<cairo_pattern_t>;

// Scales every pixel of an image surface (premultiplied, so each channel) by `opacity`.
void fade(cairo_surface_t* image, double opacity) {
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr)
        return;
    const int stride = cairo_image_surface_get_stride(image), width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    for (int y = 0; y < height; ++y)
        for (unsigned char *b = data + std::ptrdiff_t(y) * stride, *end = b + std::ptrdiff_t(width) * 4;
             b < end; ++b)
            *b = static_cast<unsigned char>(std::lround(*b * opacity));
    cairo_surface_mark_dirty(image);
}

Pattern make_pattern(const Paint& paint) {
    cairo_pattern_t* p = nullptr;
    switch (paint.kind) {
    case Paint::Kind::Solid:
        return Pattern(cairo_pattern_create_rgba(paint.color.r, paint.color.g, paint.color.b, paint.color.a));
    case Paint::Kind::Linear:
        p = cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1);
        break;
    case Paint::Kind::Radial:
        p = cairo_pattern_create_radial(paint.x1, paint.y1, 0, paint.x0, paint.y0, paint.r1);
        break;
    case Paint::Kind::Image: {
        Surface image = decode_raster(paint.image);
        if (paint.opacity < 1)
            fade(image.get(), paint.opacity);
        p = cairo_pattern_create_for_surface(image.get());
        break;
    }
    }
    Pattern pattern(p);
    // In the order of Paint::Extend.
    constexpr cairo_extend_t extends[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_REPEAT, CAIRO_EXTEND_REFLECT,
                                          CAIRO_EXTEND_NONE};
    cairo_pattern_set_extend(p, extends[static_cast<int>(paint.extend)]);
    for (const GradientStop& s : paint.stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.offset, 0.0, 1.0), s.color.r, s.color.g, s.color.b,
                                          s.color.a);
    // A pattern matrix maps user space to pattern space: the inverse of the paint's own transform.
    cairo_matrix_t m = to_cairo(paint.transform);
    if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS)
        cairo_pattern_set_matrix(p, &m);
    return pattern;
}

// Sixteen random hexadecimal digits.
std::string random_marker() {
    std::random_device device;
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 4; ++i)
        for (unsigned v = device(), j = 0; j < 4; ++j, v >>= 4)
            out += hex[v & 15];
    return out;
}

SharedPattern shared_pattern(const Paint& paint) {
    return SharedPattern(make_pattern(paint).release(), cairo_pattern_destroy);
}

class CairoCanvas : public Canvas {
public:
    explicit CairoCanvas(const OutputSettings& settings) : m_settings(settings) {
        if (!(m_settings.dpi_x > 0 && m_settings.dpi_y > 0 && std::isfinite(m_settings.dpi_x) &&
              std::isfinite(m_settings.dpi_y)))
            throw ArgumentOutOfRange("The resolution must be positive and finite.");
    }

    void begin_page(double width, double height) override {
        check_size(width, height);
        if (m_cr)
            throw InvalidOperation("A page is already open: end it first.");
        if (m_settings.format == OutputFormat::Pdf) {
            if (width > max_pdf_side || height > max_pdf_side)
                throw ArgumentOutOfRange("A PDF page is at most 200 inches on each side.");
            // PDF pages are recorded and written out whole, so that the file can be made at any time.
            // The open page is drawn on a recording surface, whose context answers for its state; the file
            // is drawn from the calls kept (see PdfPage).
            cairo_rectangle_t extents{0, 0, width * 0.75, height * 0.75};
            m_page.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
            m_calls = std::make_shared<std::vector<Call>>();
            m_links.clear();
            m_drawings.clear();
        } else if (xps()) {
            if (width > max_xps_side || height > max_xps_side)
                throw ArgumentOutOfRange("An XPS page is at most 4194304 pixels on each side.");
            // XPS pages are kept likewise, in CSS pixels, the unit of XPS pages, and written through
            // cairo's SVG surface (see xps.h).
            cairo_rectangle_t extents{0, 0, width, height};
            m_page.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
            m_calls = std::make_shared<std::vector<Call>>();
            m_xps_drawings.clear();
        } else {
            m_page = raster_surface(width * m_settings.dpi_x / 96, height * m_settings.dpi_y / 96);
        }
        m_cr.reset(cairo_create(m_page.get()));
        m_page_width = width;
        m_page_height = height;
        double sx = pdf() ? 0.75 : xps() ? 1 : m_settings.dpi_x / 96;
        double sy = pdf() ? 0.75 : xps() ? 1 : m_settings.dpi_y / 96;
        draw([sx, sy, antialias = m_settings.antialias, bg = m_settings.background](cairo_t* cr) {
            cairo_scale(cr, sx, sy);
            cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
            if (bg.a > 0) {
                cairo_save(cr);
                cairo_set_source_rgba(cr, bg.r, bg.g, bg.b, bg.a);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        });
        cairo_matrix_t base;
        cairo_get_matrix(m_cr.get(), &base);
        m_base = {base.xx, base.yx, base.xy, base.yy, base.x0, base.y0};
        m_depth = 0;
    }

    void end_page() override {
        cairo_t* cr = page();
        check(cr);
        m_cr.reset();
        if (pdf()) {
            m_pdf_pages.push_back({m_page_width * 0.75, m_page_height * 0.75, std::move(m_calls),
                                   std::move(m_links), std::move(m_drawings)});
            m_links.clear();
            m_drawings.clear();
            m_page.reset();
            return;
        }
        if (xps()) {
            m_xps.push_back(open_xps_page());
            m_calls.reset();
            m_xps_drawings.clear();
        } else {
            m_outputs.push_back(encode_raster(m_page.get(), m_settings));
        }
        m_page.reset();
    }

    bool in_page() const override { return bool(m_cr); }

    std::vector<Bytes> finish() override {
        if (m_cr)
            end_page();
        if (m_settings.format == OutputFormat::Pdf || m_settings.format == OutputFormat::Xps) {
            std::vector<Bytes> files = snapshot();
            if (files.empty())
                throw InvalidOperation("The document has no page.");
            m_pdf_pages.clear();
            m_xps.clear();
            m_xps_parts = {};
            return files;
        }
        return std::move(m_outputs);
    }

    std::vector<Bytes> snapshot() override {
        if (m_settings.format == OutputFormat::Pdf) {
            std::vector<PdfPage> pages = m_pdf_pages;
            if (m_cr)
                pages.push_back({m_page_width * 0.75, m_page_height * 0.75, m_calls, m_links, m_drawings});
            if (pages.empty())
                return {};
            m_written = {};
            for (std::size_t i = 0; i < pages.size(); ++i) {
                for (const DrawnLinks& links : pages[i].links) {
                    const Rect& a = links.area; // points from the top left corner
                    m_written.links.push_back({i, a.x, pages[i].height - a.y - a.height, a.x + a.width,
                                               pages[i].height - a.y, links.pdf});
                }
                m_written.drawings.insert(m_written.drawings.end(), pages[i].drawings.begin(),
                                          pages[i].drawings.end());
            }
            return {write_pdf(pages)};
        }
        if (xps()) {
            std::vector<XpsPage> pages = m_xps;
            if (m_cr)
                pages.push_back(open_xps_page());
            if (pages.empty())
                return {};
            return {write_xps(pages, m_xps_parts)};
        }
        std::vector<Bytes> files = m_outputs;
        if (m_cr) {
            cairo_surface_flush(m_page.get());
            files.push_back(encode_raster(m_page.get(), m_settings));
        }
        return files;
    }

    PdfAdditions additions() const override { return m_written; }

    void save() override {
        draw(cairo_save);
        ++m_depth;
    }
    void restore() override {
        page();
        if (m_depth == 0)
            throw InvalidOperation("There is no saved graphic context to restore.");
        draw(cairo_restore);
        --m_depth;
    }
    void set_matrix(const Affine& m) override {
        page();
        cairo_matrix_t c = to_cairo(m), base = to_cairo(m_base);
        cairo_matrix_multiply(&c, &c, &base);
        check_invertible(c);
        draw([c](cairo_t* cr) { cairo_set_matrix(cr, &c); });
    }
    void transform(const Affine& m) override {
        page();
        cairo_matrix_t c = to_cairo(m);
        check_invertible(c);
        draw([c](cairo_t* cr) { cairo_transform(cr, &c); });
    }
    Affine matrix() const override {
        if (!m_cr)
            return {};
        cairo_matrix_t c, base = to_cairo(m_base);
        cairo_get_matrix(m_cr.get(), &c);
        cairo_matrix_invert(&base);
        cairo_matrix_multiply(&c, &c, &base);
        return {c.xx, c.yx, c.xy, c.yy, c.x0, c.y0};
    }

    void move_to(double x, double y) override {
        draw([x, y](cairo_t* cr) { cairo_move_to(cr, x, y); });
    }
    void line_to(double x, double y) override {
        draw([x, y](cairo_t* cr) { cairo_line_to(cr, x, y); });
    }
    void curve_to(double x1, double y1, double x2, double y2, double x3, double y3) override {
        draw([=](cairo_t* cr) { cairo_curve_to(cr, x1, y1, x2, y2, x3, y3); });
    }
    void close_path() override { draw(cairo_close_path); }
    void rectangle(const Rect& r) override {
        draw([r](cairo_t* cr) { cairo_rectangle(cr, r.x, r.y, r.width, r.height); });
    }

    void fill(const Paint& paint, bool even_odd) override {
        page();
        draw([p = shared_pattern(paint), even_odd](cairo_t* cr) {
            cairo_set_source(cr, p.get());
            cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
            check(cr);
        });
    }
    void stroke(const Paint& paint, const StrokeStyle& style) override {
        page();
        draw([p = shared_pattern(paint), style](cairo_t* cr) {
            cairo_set_source(cr, p.get());
            apply(cr, style);
            cairo_stroke(cr);
            check(cr);
        });
    }
    void fill_and_stroke(const Paint& fill, const Paint& stroke, const StrokeStyle& style,
                         bool even_odd) override {
        page();
        draw([f = shared_pattern(fill), s = shared_pattern(stroke), style, even_odd](cairo_t* cr) {
            cairo_set_source(cr, f.get());
            cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill_preserve(cr);
            cairo_set_source(cr, s.get());
            apply(cr, style);
            cairo_stroke(cr);
            check(cr);
        });
    }
    void clip(bool even_odd) override {
        draw([even_odd](cairo_t* cr) {
            cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_clip(cr);
        });
    }

    std::vector<GlyphPlacement> fill_text(std::string_view utf8, double x, double y, const TextStyle& style,
                                          const Paint& paint) override {
        // Laid out once, on the open page; the glyphs are shown in the font found for them there.
        TextRun run = layout_text(page(), utf8, x, y, style, m_settings.hinting);
        // Shown as text, so that PDF pages keep it as text in an embedded font.
        draw([font = page_font(), glyphs = std::move(run.glyphs), p = shared_pattern(paint)](cairo_t* cr) {
            cairo_set_scaled_font(cr, font.get());
            cairo_set_source(cr, p.get());
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
            check(cr);
        });
        return std::move(run.placed);
    }
    std::vector<GlyphPlacement> stroke_text(std::string_view utf8, double x, double y, const TextStyle& style,
                                            const Paint& paint, const StrokeStyle& stroke) override {
        TextRun run = layout_text(page(), utf8, x, y, style, m_settings.hinting);
        draw([font = page_font(), glyphs = std::move(run.glyphs), p = shared_pattern(paint),
              stroke](cairo_t* cr) {
            cairo_set_scaled_font(cr, font.get());
            // The outlines are stroked alone: a path being built stays for the call that paints it.
            std::unique_ptr<cairo_path_t, void (*)(cairo_path_t*)> pending(cairo_copy_path(cr),
                                                                           cairo_path_destroy);
            cairo_new_path(cr);
            cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
            cairo_set_source(cr, p.get());
            apply(cr, stroke);
            cairo_stroke(cr);
            cairo_append_path(cr, pending.get());
            check(cr);
        });
        return std::move(run.placed);
    }

    void draw_image(const Bytes& data, const Rect& r) override {
        page();
        if (!(r.width > 0 && r.height > 0))
            return;
        if (looks_like_svg(data)) {
            std::unique_ptr<HostedSvg> svg =
                host_load({reinterpret_cast<const char*>(data.data()), data.size()}, "", {});
            draw_svg(*svg, r);
            return;
        }
        std::shared_ptr<cairo_surface_t> image(decode_raster(data).release(), cairo_surface_destroy);
        if (pdf() && opaque(image.get())) {
            // PDF pages keep opaque images as JPEG at the quality asked for.
            auto* jpeg = new Bytes(encode_jpeg(image.get(), m_settings.jpeg_quality));
            cairo_surface_set_mime_data(
                image.get(), CAIRO_MIME_TYPE_JPEG, jpeg->data(), jpeg->size(),
                [](void* p) { delete static_cast<Bytes*>(p); }, jpeg);
        }
        draw([image, r](cairo_t* cr) {
            double w = cairo_image_surface_get_width(image.get()),
                   h = cairo_image_surface_get_height(image.get());
            cairo_save(cr);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_clip(cr);
            cairo_translate(cr, r.x, r.y);
            cairo_scale(cr, r.width / w, r.height / h);
            cairo_set_source_surface(cr, image.get(), 0, 0);
            // Padded, as the drawing engine draws a document's images: an image drawn larger than its pixels
            // keeps its edge pixels to the rectangle's edges rather than fading them out.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
            check(cr);
        });
    }

    void draw_svg(const SvgImage& image, const Rect& viewport) override {
        cairo_t* cr = page();
        // librsvg lays out the text of a document without hinting, whatever it is asked.
        if (m_settings.hinting)
            throw NotSupported("Font hinting is not applied to the text of SVG documents; set "
                               "TextOptions.UseHinting to false.");
        HostTarget target = target_of(cr);
        if (target.width <= 0 || target.height <= 0)
            return; // clipped away
        HostDrawing drawing = host_draw(static_cast<const HostedSvg&>(image), viewport, target);
        if (drawing.kind == HostDrawing::Kind::Svg && xps() && place_xps_drawing(drawing, target))
            return;
        if (drawing.kind == HostDrawing::Kind::Svg) {
            // cairo's SVG holds what the page's elements can't show: the drawing reaches it as pixels.
            drawing = host_draw(static_cast<const HostedSvg&>(image), viewport, raster_target(target));
            drawing.scale = xps_scale();
        }
        if (drawing.kind == HostDrawing::Kind::Pdf && pdf())
            place_pdf(std::move(drawing.data), target);
        else if (drawing.kind != HostDrawing::Kind::Pixels)
            throw InvalidOperation("The drawing host gave a broken answer.");
        else
            place_pixels(drawing, target);
        if (!drawing.links.empty())
            m_links.push_back(
                {{double(target.x), double(target.y), double(target.width), double(target.height)},
                 std::make_shared<const Bytes>(std::move(drawing.links))});
    }

private:
    using Call = std::function<void(cairo_t*)>;

    // Paints `surface` from (x, y) of the page's device space, scaled by `sx` x `sy`.
    static void paint_in_device_space(cairo_t* cr, cairo_surface_t* surface, double x, double y, double sx,
                                      double sy) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        check(cr);
    }

    // The host's pixels, `scale` to the unit, over the target.
    void place_pixels(const HostDrawing& drawing, const HostTarget& target) {
        const int scale = drawing.scale;
        std::shared_ptr<cairo_surface_t> layer(
            pixel_surface(drawing.data, target.width * scale, target.height * scale).release(),
            cairo_surface_destroy);
        draw([layer, x = target.x, y = target.y, scale](cairo_t* cr) {
            paint_in_device_space(cr, layer.get(), x, y, 1.0 / scale, 1.0 / scale);
        });
    }

    // The host's PDF over the target: a marker image stretched over it, which the drawing's page replaces
    // once the file is written.
    void place_pdf(Bytes pdf, const HostTarget& target) {
        std::string marker = "pexalo-drawing " + m_marker_prefix + " " + std::to_string(++m_marker_count);
        // The marker fills a recording of the target's size, which cairo writes as a form placed at the
        // page's own scale: the drawing takes that form's place.
        cairo_rectangle_t extents{0, 0, double(target.width), double(target.height)};
        std::shared_ptr<cairo_surface_t> frame(
            cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents), cairo_surface_destroy);
        Surface image = marker_image(marker);
        Context marking(cairo_create(frame.get()));
        cairo_scale(marking.get(), target.width, target.height);
        cairo_set_source_surface(marking.get(), image.get(), 0, 0);
        cairo_paint(marking.get());
        check(marking.get());
        marking.reset();
        draw([frame, target](cairo_t* cr) {
            paint_in_device_space(cr, frame.get(), target.x, target.y, 1, 1);
        });
        m_drawings.push_back({std::move(marker), std::make_shared<const Bytes>(std::move(pdf))});
    }

    // The links of a document drawn over `area` (points from the page's top left corner), in a PDF whose page
    // stands for that area.
    struct DrawnLinks {
        Rect area;
        std::shared_ptr<const Bytes> pdf;
    };

    // A PDF page is kept as the calls that drew it, and drawn again onto every file made of it. A page
    // recorded on a recording surface and painted from there would be copied by cairo, whose copy of the
    // tags that links leave there is broken (the copy crashes when it is freed); drawn again, the tags
    // reach the file's own surface.
    struct PdfPage {
        double width = 0, height = 0; // points
        std::shared_ptr<const std::vector<Call>> calls;
        std::vector<DrawnLinks> links;
        std::vector<PageDrawing> drawings;
    };

    bool pdf() const { return m_settings.format == OutputFormat::Pdf; }
    bool xps() const { return m_settings.format == OutputFormat::Xps; }
    // Pages kept as calls and drawn onto a vector surface when the file is made.
    bool vector() const { return pdf() || xps(); }

    // Pixels to a unit of an XPS page for what it can only hold as an image (cairo draws the operators SVG
    // lacks through images): the resolution asked for, in whole steps up to four times the pixels of CSS.
    int xps_scale() const {
        double dpi = std::max(m_settings.dpi_x, m_settings.dpi_y);
        return int(std::clamp(std::ceil(dpi / 96 - 1e-9), 1.0, 4.0));
    }

    // The open XPS page as XPS elements.
    XpsPage open_xps_page() {
        return xps_page(
            m_page_width, m_page_height, xps_scale(),
            [calls = m_calls](cairo_t* cr) {
                for (const Call& call : *calls)
                    call(cr);
            },
            m_xps_parts, m_xps_drawings);
    }

    // A target of the pixels of `target` at the page's resolution, in whole steps up to four to the unit.
    HostTarget raster_target(HostTarget target) const {
        const int scale = xps_scale();
        target.vector = target.svg = false;
        target.x *= scale, target.y *= scale, target.width *= scale, target.height *= scale;
        cairo_matrix_t up;
        cairo_matrix_init_scale(&up, scale, scale);
        cairo_matrix_multiply(&target.matrix, &target.matrix, &up);
        return target;
    }

    // cairo's SVG of a document's drawing, as XPS elements of its own, shown where the page paints an
    // image that stands for it (see XpsDrawing). False when the elements can't hold the drawing.
    bool place_xps_drawing(const HostDrawing& drawing, const HostTarget& target) {
        XpsDrawing made;
        try {
            made = svg_to_xps({reinterpret_cast<const char*>(drawing.data.data()), drawing.data.size()},
                              m_xps_parts);
        } catch (const InvalidOperation&) {
            return false;
        }
        Surface marker(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
        auto* uri = new std::string(xps_drawing_uri(m_xps_drawings.size()));
        if (cairo_surface_set_mime_data(
                marker.get(), CAIRO_MIME_TYPE_URI, reinterpret_cast<const unsigned char*>(uri->data()),
                uri->size(), [](void* p) { delete static_cast<std::string*>(p); },
                uri) != CAIRO_STATUS_SUCCESS) {
            delete uri;
            throw InvalidOperation("The drawing can't be placed on the page.");
        }
        std::shared_ptr<cairo_surface_t> square(marker.release(), cairo_surface_destroy);
        m_xps_drawings.push_back(std::move(made));
        draw([square, target](cairo_t* cr) {
            paint_in_device_space(cr, square.get(), target.x, target.y, target.width, target.height);
        });
        return true;
    }

    // Runs `call` on the open page and keeps it for the PDF file. A call that fails is not kept.
    template <class F> void draw(F&& call) {
        cairo_t* cr = page();
        call(cr);
        if (vector())
            m_calls->emplace_back(std::forward<F>(call));
    }

    // The font the open page's context holds, for the calls that show glyphs laid out in it.
    std::shared_ptr<cairo_scaled_font_t> page_font() {
        return {cairo_scaled_font_reference(cairo_get_scaled_font(m_cr.get())), cairo_scaled_font_destroy};
    }

    // A PDF file of the pages.
    Bytes write_pdf(const std::vector<PdfPage>& pages) {
        Bytes bytes;
        Surface pdf(cairo_pdf_surface_create_for_stream(append_bytes, &bytes, 1, 1));
        check_surface(pdf.get());
        cairo_pdf_surface_restrict_to_version(pdf.get(), CAIRO_PDF_VERSION_1_5);
        const PdfInfo& info = m_settings.pdf;
        auto set = [&](cairo_pdf_metadata_t key, const std::optional<std::string>& v) {
            if (v)
                cairo_pdf_surface_set_metadata(pdf.get(), key, v->c_str());
        };
        set(CAIRO_PDF_METADATA_TITLE, info.title);
        set(CAIRO_PDF_METADATA_AUTHOR, info.author);
        set(CAIRO_PDF_METADATA_SUBJECT, info.subject);
        set(CAIRO_PDF_METADATA_KEYWORDS, info.keywords);
        set(CAIRO_PDF_METADATA_CREATOR, info.creator);
        for (const PdfPage& page : pages) {
            cairo_pdf_surface_set_size(pdf.get(), page.width, page.height);
            Context cr(cairo_create(pdf.get()));
            for (const Call& call : *page.calls)
                call(cr.get());
            cairo_show_page(cr.get());
            check(cr.get());
        }
        cairo_surface_finish(pdf.get());
        check_surface(pdf.get());
        return bytes;
    }

    cairo_t* page() {
        if (!m_cr)
            throw InvalidOperation("No page is open: begin a page first.");
        return m_cr.get();
    }

    static void apply(cairo_t* cr, const StrokeStyle& style) {
        cairo_set_line_width(cr, std::max(0.0, style.width));
        static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                    CAIRO_LINE_CAP_SQUARE};
        static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                      CAIRO_LINE_JOIN_BEVEL};
        cairo_set_line_cap(cr, caps[std::clamp(style.cap, 0, 2)]);
        cairo_set_line_join(cr, joins[std::clamp(style.join, 0, 2)]);
        cairo_set_miter_limit(cr, std::max(1.0, style.miter_limit));
        std::vector<double> dashes;
        for (double d : style.dashes)
            if (std::isfinite(d) && d >= 0)
                dashes.push_back(d);
        bool any = std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; });
        cairo_set_dash(cr, any ? dashes.data() : nullptr, any ? int(dashes.size()) : 0, style.dash_offset);
    }

    // What of the page a document drawn now can reach: the clip's extents in device space, whole units.
    HostTarget target_of(cairo_t* cr) const {
        HostTarget target;
        target.vector = vector();
        target.svg = xps();
        cairo_get_matrix(cr, &target.matrix);
        target.antialias = cairo_get_antialias(cr);
        // the units of PDF pages are points, those of XPS pages CSS pixels
        const double unit = pdf() ? 72 : 96;
        if (target.vector)
            target.pixels_x = m_settings.dpi_x / unit, target.pixels_y = m_settings.dpi_y / unit;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_restore(cr);
        double page_w = m_page_width, page_h = m_page_height;
        if (pdf())
            page_w *= 0.75, page_h *= 0.75;
        else if (!xps())
            page_w = cairo_image_surface_get_width(m_page.get()),
            page_h = cairo_image_surface_get_height(m_page.get());
        x1 = std::max(0.0, std::floor(x1)), y1 = std::max(0.0, std::floor(y1));
        x2 = std::min(std::ceil(page_w), std::ceil(x2)), y2 = std::min(std::ceil(page_h), std::ceil(y2));
        if (!(x2 > x1 && y2 > y1))
            return target;
        target.x = int(x1), target.y = int(y1), target.width = int(x2 - x1), target.height = int(y2 - y1);
        return target;
    }

    static void check_invertible(const cairo_matrix_t& m) {
        cairo_matrix_t copy = m;
        if (cairo_matrix_invert(&copy) != CAIRO_STATUS_SUCCESS)
            throw ArgumentError("The matrix is not invertible.");
    }

    static void check(cairo_t* cr) {
        cairo_status_t status = cairo_status(cr);
        if (status != CAIRO_STATUS_SUCCESS)
            throw InvalidOperation(std::string("Drawing failed: ") + cairo_status_to_string(status));
    }
    static void check_surface(cairo_surface_t* s) {
        cairo_status_t status = cairo_surface_status(s);
        if (status != CAIRO_STATUS_SUCCESS)
            throw InvalidOperation(std::string("The output can't be written: ") +
                                   cairo_status_to_string(status));
    }

    OutputSettings m_settings;
    std::vector<PdfPage> m_pdf_pages;
    std::shared_ptr<std::vector<Call>> m_calls; // of the open PDF page
    std::vector<DrawnLinks> m_links;            // of the open PDF page
    std::vector<PageDrawing> m_drawings;        // of the open PDF page
    PdfAdditions m_written;                     // of the last PDF file made
    // What names this canvas's drawings apart from any other image of the file.
    std::string m_marker_prefix = random_marker();
    std::uint64_t m_marker_count = 0;
    Surface m_page;
    Context m_cr;
    Affine m_base;
    double m_page_width = 0, m_page_height = 0;
    int m_depth = 0;
    std::vector<Bytes> m_outputs;
    std::vector<XpsPage> m_xps;             // the ended pages
    std::vector<XpsDrawing> m_xps_drawings; // of the open XPS page
    XpsParts m_xps_parts;
};

class CairoRenderEngine : public RenderEngine {
public:
    CairoRenderEngine() { set_svg_pixbuf_loader(false); }
    std::unique_ptr<SvgImage> load_svg(std::string_view data, const std::string& base,
                                       const std::vector<std::string>& font_folders) override {
        return host_load(data, base, font_folders);
    }
    std::unique_ptr<SvgImage> load_svg_for_page(std::string_view data, const std::string& base,
                                                const std::vector<std::string>& font_folders,
                                                bool antialias) override {
        return host_load(data, base, font_folders,
                         antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }
    std::unique_ptr<Canvas> open(const OutputSettings& settings) override {
        return std::make_unique<CairoCanvas>(settings);
    }
    bool takes_for_svg(const Bytes& image) const override { return looks_like_svg(image); }
    Bytes png_of(const Bytes& image) override {
        Surface surface = decode_raster(image);
        return encode_raster(surface.get(), OutputSettings{});
    }
};

} // namespace
} // namespace pexalo::standin::render

#include "standin/runtime/engines.h"
PEXALO_ENGINE(render, pexalo::standin::render::RenderEngine, pexalo::standin::render::CairoRenderEngine)
