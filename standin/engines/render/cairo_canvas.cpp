// The canvas over cairo: raster pages encoded one by one, a PDF document, or XPS pages holding page images.
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

namespace pexalo::standin::render {
namespace {

// The largest PDF page: 200 inches on a side, in CSS pixels.
constexpr double max_pdf_side = 200 * 96;

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_matrix_t to_cairo(const Affine& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.e, m.f);
    return c;
}

void check_size(double width, double height) {
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        throw ArgumentOutOfRange("The page size must be positive and finite.");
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
        p = cairo_pattern_create_for_surface(image.get());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        break;
    }
    }
    Pattern pattern(p);
    for (const GradientStop& s : paint.stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.offset, 0.0, 1.0), s.color.r, s.color.g, s.color.b,
                                          s.color.a);
    // A pattern matrix maps user space to pattern space: the inverse of the paint's own transform.
    cairo_matrix_t m = to_cairo(paint.transform);
    if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS)
        cairo_pattern_set_matrix(p, &m);
    return pattern;
}

class CairoCanvas : public Canvas {
public:
    explicit CairoCanvas(const OutputSettings& settings) : m_settings(settings) {
        if (!(m_settings.dpi_x > 0 && m_settings.dpi_y > 0 && std::isfinite(m_settings.dpi_x) &&
              std::isfinite(m_settings.dpi_y)))
            throw ArgumentOutOfRange("The resolution must be positive and finite.");
        if (m_settings.format == OutputFormat::Pdf)
            open_pdf();
    }

    void begin_page(double width, double height) override {
        check_size(width, height);
        if (m_cr)
            throw InvalidOperation("A page is already open: end it first.");
        if (m_settings.format == OutputFormat::Pdf) {
            if (width > max_pdf_side || height > max_pdf_side)
                throw ArgumentOutOfRange("A PDF page is at most 200 inches on each side.");
            cairo_pdf_surface_set_size(m_pdf.get(), width * 0.75, height * 0.75);
            m_cr.reset(cairo_create(m_pdf.get()));
            cairo_scale(m_cr.get(), 0.75, 0.75);
        } else {
            m_page = raster_surface(width * m_settings.dpi_x / 96, height * m_settings.dpi_y / 96);
            m_cr.reset(cairo_create(m_page.get()));
            cairo_scale(m_cr.get(), m_settings.dpi_x / 96, m_settings.dpi_y / 96);
        }
        m_page_width = width;
        m_page_height = height;
        cairo_set_antialias(m_cr.get(),
                            m_settings.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_matrix_t base;
        cairo_get_matrix(m_cr.get(), &base);
        m_base = {base.xx, base.yx, base.xy, base.yy, base.x0, base.y0};
        const Rgba& bg = m_settings.background;
        if (bg.a > 0) {
            cairo_save(m_cr.get());
            cairo_set_source_rgba(m_cr.get(), bg.r, bg.g, bg.b, bg.a);
            cairo_paint(m_cr.get());
            cairo_restore(m_cr.get());
        }
        m_depth = 0;
    }

    void end_page() override {
        cairo_t* cr = page();
        check(cr);
        if (m_settings.format == OutputFormat::Pdf) {
            cairo_show_page(cr);
            m_cr.reset();
            ++m_pdf_pages;
            check_surface(m_pdf.get());
            return;
        }
        m_cr.reset();
        if (m_settings.format == OutputFormat::Xps) {
            OutputSettings png = m_settings;
            png.format = OutputFormat::Png;
            m_xps.push_back({m_page_width, m_page_height, encode_raster(m_page.get(), png)});
        } else {
            m_outputs.push_back(encode_raster(m_page.get(), m_settings));
        }
        m_page.reset();
    }

    bool in_page() const override { return bool(m_cr); }

    std::vector<Bytes> finish() override {
        if (m_cr)
            end_page();
        if (m_settings.format == OutputFormat::Pdf) {
            if (m_pdf_pages == 0)
                throw InvalidOperation("The document has no page.");
            cairo_surface_finish(m_pdf.get());
            check_surface(m_pdf.get());
            m_pdf.reset();
            m_outputs.push_back(std::move(m_pdf_bytes));
        } else if (m_settings.format == OutputFormat::Xps) {
            if (m_xps.empty())
                throw InvalidOperation("The document has no page.");
            m_outputs.push_back(write_xps(m_xps));
            m_xps.clear();
        }
        return std::move(m_outputs);
    }

    void save() override {
        cairo_save(page());
        ++m_depth;
    }
    void restore() override {
        if (m_depth == 0)
            throw InvalidOperation("There is no saved graphic context to restore.");
        cairo_restore(page());
        --m_depth;
    }
    void set_matrix(const Affine& m) override {
        cairo_matrix_t c = to_cairo(m), base = to_cairo(m_base);
        cairo_matrix_multiply(&c, &c, &base);
        check_invertible(c);
        cairo_set_matrix(page(), &c);
    }
    void transform(const Affine& m) override {
        cairo_matrix_t c = to_cairo(m);
        check_invertible(c);
        cairo_transform(page(), &c);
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

    void move_to(double x, double y) override { cairo_move_to(page(), x, y); }
    void line_to(double x, double y) override { cairo_line_to(page(), x, y); }
    void curve_to(double x1, double y1, double x2, double y2, double x3, double y3) override {
        cairo_curve_to(page(), x1, y1, x2, y2, x3, y3);
    }
    void close_path() override { cairo_close_path(page()); }
    void rectangle(const Rect& r) override { cairo_rectangle(page(), r.x, r.y, r.width, r.height); }
    void new_path() override { cairo_new_path(page()); }

    void fill(const Paint& paint, bool even_odd) override {
        cairo_t* cr = page();
        Pattern p = make_pattern(paint);
        cairo_set_source(cr, p.get());
        cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        check(cr);
    }
    void stroke(const Paint& paint, const StrokeStyle& style) override {
        cairo_t* cr = page();
        Pattern p = make_pattern(paint);
        cairo_set_source(cr, p.get());
        apply(style);
        cairo_stroke(cr);
        check(cr);
    }
    void fill_and_stroke(const Paint& fill, const Paint& stroke, const StrokeStyle& style,
                         bool even_odd) override {
        cairo_t* cr = page();
        Pattern f = make_pattern(fill), s = make_pattern(stroke);
        cairo_set_source(cr, f.get());
        cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill_preserve(cr);
        cairo_set_source(cr, s.get());
        apply(style);
        cairo_stroke(cr);
        check(cr);
    }
    void clip(bool even_odd) override {
        cairo_t* cr = page();
        cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
    }

    void fill_text(std::string_view utf8, double x, double y, const TextStyle& style,
                   const Paint& paint) override {
        cairo_t* cr = page();
        text_path(utf8, x, y, style);
        Pattern p = make_pattern(paint);
        cairo_set_source(cr, p.get());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        check(cr);
    }
    void stroke_text(std::string_view utf8, double x, double y, const TextStyle& style, const Paint& paint,
                     const StrokeStyle& stroke) override {
        cairo_t* cr = page();
        text_path(utf8, x, y, style);
        Pattern p = make_pattern(paint);
        cairo_set_source(cr, p.get());
        apply(stroke);
        cairo_stroke(cr);
        check(cr);
    }

    void draw_image(const Bytes& data, const Rect& r) override {
        cairo_t* cr = page();
        if (!(r.width > 0 && r.height > 0))
            return;
        if (looks_like_svg(data)) {
            std::unique_ptr<RsvgImage> svg =
                parse_svg({reinterpret_cast<const char*>(data.data()), data.size()}, "");
            draw_svg(*svg, r);
            return;
        }
        Surface image = decode_raster(data);
        if (m_settings.format == OutputFormat::Pdf && opaque(image.get())) {
            // PDF pages keep opaque images as JPEG at the quality asked for.
            auto* jpeg = new Bytes(encode_jpeg(image.get(), m_settings.jpeg_quality));
            cairo_surface_set_mime_data(
                image.get(), CAIRO_MIME_TYPE_JPEG, jpeg->data(), jpeg->size(),
                [](void* p) { delete static_cast<Bytes*>(p); }, jpeg);
        }
        double w = cairo_image_surface_get_width(image.get()),
               h = cairo_image_surface_get_height(image.get());
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, r.width / w, r.height / h);
        cairo_set_source_surface(cr, image.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        check(cr);
    }

    void draw_svg(const SvgImage& image, const Rect& viewport) override {
        cairo_t* cr = page();
        const auto& svg = static_cast<const RsvgImage&>(image);
        RsvgRectangle v{viewport.x, viewport.y, viewport.width, viewport.height};
        GError* error = nullptr;
        cairo_save(cr);
        gboolean ok = rsvg_handle_render_document(svg.handle(), cr, &v, &error);
        cairo_restore(cr);
        if (!ok)
            throw InvalidOperation("The SVG document can't be drawn: " + take_message(error));
        check(cr);
    }

private:
    void open_pdf() {
        m_pdf.reset(cairo_pdf_surface_create_for_stream(append_bytes, &m_pdf_bytes, 1, 1));
        check_surface(m_pdf.get());
        cairo_pdf_surface_restrict_to_version(m_pdf.get(), CAIRO_PDF_VERSION_1_5);
        const PdfInfo& info = m_settings.pdf;
        auto set = [&](cairo_pdf_metadata_t key, const std::optional<std::string>& v) {
            if (v)
                cairo_pdf_surface_set_metadata(m_pdf.get(), key, v->c_str());
        };
        set(CAIRO_PDF_METADATA_TITLE, info.title);
        set(CAIRO_PDF_METADATA_AUTHOR, info.author);
        set(CAIRO_PDF_METADATA_SUBJECT, info.subject);
        set(CAIRO_PDF_METADATA_KEYWORDS, info.keywords);
        set(CAIRO_PDF_METADATA_CREATOR, info.creator);
        set(CAIRO_PDF_METADATA_CREATE_DATE, info.creation_date);
        set(CAIRO_PDF_METADATA_MOD_DATE, info.modification_date);
    }

    cairo_t* page() {
        if (!m_cr)
            throw InvalidOperation("No page is open: begin a page first.");
        return m_cr.get();
    }

    void apply(const StrokeStyle& style) {
        cairo_t* cr = m_cr.get();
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

    void text_path(std::string_view utf8, double x, double y, const TextStyle& style) {
        cairo_t* cr = m_cr.get();
        std::string text(utf8);
        cairo_select_font_face(cr, style.family.c_str(),
                               style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, style.size > 0 ? style.size : 16);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, m_settings.hinting ? CAIRO_HINT_STYLE_DEFAULT
                                                                      : CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, m_settings.hinting ? CAIRO_HINT_METRICS_ON
                                                                        : CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        if (style.letter_spacing == 0) {
            cairo_move_to(cr, x, y);
            cairo_text_path(cr, text.c_str());
            return;
        }
        // Letter spacing: one character at a time, each advanced by its width and the spacing.
        double pen = x;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t len = 1;
            auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0xF0)
                len = 4;
            else if (c >= 0xE0)
                len = 3;
            else if (c >= 0xC0)
                len = 2;
            std::string ch = text.substr(i, len);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, ch.c_str(), &ext);
            cairo_move_to(cr, pen, y);
            cairo_text_path(cr, ch.c_str());
            pen += ext.x_advance + style.letter_spacing;
            i += len;
        }
    }

    static bool looks_like_svg(const Bytes& data) {
        std::string_view head(reinterpret_cast<const char*>(data.data()),
                              std::min<std::size_t>(data.size(), 512));
        return head.find("<svg") != std::string_view::npos;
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
    // The PDF surface writes what it still holds when it is destroyed, also unfinished: its bytes have to
    // outlive it.
    Bytes m_pdf_bytes;
    Surface m_pdf;
    int m_pdf_pages = 0;
    Surface m_page;
    Context m_cr;
    Affine m_base;
    double m_page_width = 0, m_page_height = 0;
    int m_depth = 0;
    std::vector<Bytes> m_outputs;
    std::vector<XpsPage> m_xps;
};

class CairoRenderEngine : public RenderEngine {
public:
    std::unique_ptr<SvgImage> load_svg(std::string_view data, const std::string& base) override {
        return parse_svg(data, base);
    }
    std::unique_ptr<Canvas> open(const OutputSettings& settings) override {
        return std::make_unique<CairoCanvas>(settings);
    }
};

} // namespace
} // namespace pexalo::standin::render

#include "standin/runtime/engines.h"
PEXALO_ENGINE(render, pexalo::standin::render::RenderEngine, pexalo::standin::render::CairoRenderEngine)
