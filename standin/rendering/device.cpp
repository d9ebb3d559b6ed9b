#include "standin/rendering/device.h"

#include "standin/engines/pdf/pdf_engine.h"
#include "standin/rendering/engine_files.h"
#include "standin/rendering/for_drawing.h"
#include "standin/rendering/page_rules.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin_types/svg.drawing.h"
#include "standin_types/svg.rendering.h"

#include "bridge/abi/records.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace pexalo::standin::rendering {

namespace {

// Every device is a drawing factory too: the factory members make the same objects whatever object they
// are reached through.
const bool devices_are_factories = [] {
    TypeGraph::instance().add_interface(api::pexalo_ti_08A90ABA_Device(),
                                        api::pexalo_ti_B7FF4A9B_IDrawingFactory());
    return true;
}();

// A date of the document information as PDF writes it: D:YYYYMMDDHHmmSS, then Z for a UTC time (a time of no
// stated zone says none). Absent for the default value.
std::optional<std::string> pdf_date(const std::optional<std::int64_t>& value) {
    std::int64_t ticks = value ? std::int64_t(std::uint64_t(*value) & ClrDateTimeTicksMask) : 0;
    if (ticks == 0)
        return std::nullopt;
    using namespace std::chrono;
    // Ticks count 100 ns from 0001-01-01; the civil calendar of <chrono> counts days from 1970-01-01.
    constexpr std::int64_t days_before_epoch = 719162;
    std::int64_t seconds = ticks / ClrTicksPerSecond;
    year_month_day date{sys_days{days{seconds / 86400 - days_before_epoch}}};
    hh_mm_ss<std::chrono::seconds> time{std::chrono::seconds{seconds % 86400}};
    bool utc = (std::uint64_t(*value) >> ClrDateTimeKindShift) == 1;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "D:%04d%02u%02u%02ld%02ld%02lld%s", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                  long(time.minutes().count()), (long long)time.seconds().count(), utc ? "Z" : "");
    return std::string(buffer);
}

} // namespace

render::RenderEngine& render_engine() {
    return engine<render::RenderEngine>("render");
}

Device::Device(const TypeInfo& type, Kind kind, std::shared_ptr<RenderingOptions> options, OutputSink sink,
               const TypeInfo& context_type)
    : m_type(type), m_kind(kind), m_options(std::move(options)), m_sink(std::move(sink)),
      m_context(std::make_shared<GraphicContext>(context_type)) {}

void Device::dispose() {
    if (disposed())
        return;
    // The device is disposed even when the last document can't be written; the error still reaches the
    // caller.
    struct Mark {
        Device* self;
        ~Mark() { self->Object::dispose(); }
    } mark{this};
    if (m_canvas)
        end_document();
}

render::OutputFormat Device::format() const {
    switch (m_kind) {
    case Kind::Pdf:
        return render::OutputFormat::Pdf;
    case Kind::Xps:
        return render::OutputFormat::Xps;
    case Kind::Image:
        break;
    }
    return image_format(m_options->image_format);
}

void Device::open_canvas() {
    m_format = format();
    m_canvas = render_engine().open(m_options->settings(m_format));
    m_pages = 0;
}

void Device::begin_document(const std::string& name) {
    if (m_canvas)
        throw InvalidOperation("A document is already open on this device: end it first.");
    m_name = name.empty() ? "document" : name;
    open_canvas();
}

void Device::end_document() {
    if (!m_canvas)
        throw InvalidOperation("No document is open on this device.");
    std::unique_ptr<render::Canvas> canvas = std::move(m_canvas);
    m_saved.clear();
    std::vector<render::Bytes> files = finish_document(*canvas, *m_options, m_format);
    m_sink.write(files, m_format, m_name, OutputSink::Write::Final);
}

void Device::flush() {
    if (!m_canvas)
        return; // every document drawn has been written
    std::vector<render::Bytes> files = m_canvas->snapshot();
    if (files.empty())
        return; // no page yet: nothing to show
    m_sink.write(seal_files(std::move(files), m_canvas->additions(), *m_options, m_format), m_format, m_name,
                 OutputSink::Write::Partial);
}

void Device::abandon_document() {
    m_canvas.reset();
    m_saved.clear();
    m_sink.forget_partial();
}

void Device::begin_page(double width, double height) {
    if (!m_canvas)
        open_canvas(); // a page outside a document starts one
    m_canvas->begin_page(width, height);
    m_saved.clear();
    ++m_pages;
}

void Device::end_page() {
    if (!m_canvas || !m_canvas->in_page())
        throw InvalidOperation("No page is open on this device.");
    while (!m_saved.empty())
        restore_context();
    m_canvas->end_page();
}

render::Canvas& Device::canvas() {
    if (!m_canvas || !m_canvas->in_page())
        throw InvalidOperation("No page is open on this device: begin a page first.");
    return *m_canvas;
}

void Device::apply_matrix() {
    canvas().set_matrix(context_matrix(m_context->matrix.get()));
}

std::shared_ptr<GraphicContext> GraphicContext::clone() const {
    auto copy = std::make_shared<GraphicContext>(*this);
    copy->matrix = copy_matrix(matrix);
    return copy;
}

void Device::save_context() {
    canvas().save();
    m_saved.push_back(m_context->clone());
}

void Device::restore_context() {
    if (m_saved.empty())
        throw InvalidOperation("There is no saved graphic context to restore.");
    canvas().restore();
    // The device's context object stays the same object, so a context taken earlier sees the restore.
    *m_context = *m_saved.back();
    m_saved.pop_back();
}

void Device::fill(bool even_odd) {
    apply_matrix();
    canvas().fill(brush_paint(m_context->fill_brush.get(), m_context->fill), even_odd);
}

void Device::stroke() {
    apply_matrix();
    canvas().stroke(brush_paint(m_context->stroke_brush.get(), m_context->stroke), m_context->line);
}

void Device::fill_and_stroke(bool even_odd) {
    apply_matrix();
    canvas().fill_and_stroke(brush_paint(m_context->fill_brush.get(), m_context->fill),
                             brush_paint(m_context->stroke_brush.get(), m_context->stroke), m_context->line,
                             even_odd);
}

void Device::clip(bool even_odd) {
    apply_matrix();
    canvas().clip(even_odd);
}

namespace {

render::TextStyle text_style(const GraphicContext& gc) {
    render::TextStyle style = gc.text;
    style.bold = (gc.font_style & 1) != 0;
    style.italic = (gc.font_style & 2) != 0;
    if (gc.font)
        style.font = gc.font->shared_data();
    return style;
}

} // namespace

void Device::fill_text(const std::string& text, double x, double y) {
    apply_matrix();
    m_context->text_info = std::make_shared<TextInfo>(canvas().fill_text(
        text, x, y, text_style(*m_context), brush_paint(m_context->fill_brush.get(), m_context->fill)));
}

void Device::stroke_text(const std::string& text, double x, double y) {
    apply_matrix();
    m_context->text_info = std::make_shared<TextInfo>(
        canvas().stroke_text(text, x, y, text_style(*m_context),
                             brush_paint(m_context->stroke_brush.get(), m_context->stroke), m_context->line));
}

namespace {

// The document ready to draw. `whole`, for a raster page of the document's own size, says whether it is
// antialiased: the drawing engine then draws it as it reads it.
std::unique_ptr<render::SvgImage> image_for_drawing(const SvgSource& source, bool print, Tiles tiles,
                                                    std::optional<bool> whole) {
    std::optional<std::string> text = text_for_drawing(source.data, source.base, source.text, print, tiles);
    const std::string_view data = text ? *text : source.data;
    if (whole)
        return render_engine().load_svg_for_page(data, engine_base(source.base), source.font_folders, *whole);
    return render_engine().load_svg(data, engine_base(source.base), source.font_folders);
}

// Whether the drawing engine refused a document, as its error says, for a surface larger than it makes (a
// pattern's tile of more than 32767 pixels a side).
bool refused_for_size(const ManagedError& error) {
    return error.message().ends_with("rendering error: InvalidSize");
}

// Draws a document; where the engine refuses it for a pattern's tile larger than its surfaces, draws it with
// its tiles cut to what they paint, and then with its patterns disabled, so that the rest is drawn.
void draw_document(render::Canvas& canvas, std::unique_ptr<render::SvgImage>& image,
                   const render::Rect& viewport, const SvgSource& source, bool print,
                   std::optional<bool> whole) {
    for (Tiles tiles : {Tiles::Cut, Tiles::Disabled}) {
        try {
            canvas.draw_svg(*image, viewport);
            return;
        } catch (const ManagedError& error) {
            if (!refused_for_size(error))
                throw;
        }
        image = image_for_drawing(source, print, tiles, whole);
    }
    canvas.draw_svg(*image, viewport);
}

} // namespace

bool Device::draws_at_own_size() const {
    if (m_kind != Kind::Image || m_options->page_setup->at_page_priority == kCssPagePriority)
        return false;
    const PageBox box = m_options->page_setup->page_for(m_pages);
    const bool own_size = (box.width == 0 && box.height == 0) ||
                          (box.has_size() && m_options->page_setup->sizing == Sizing::FitContent);
    const RenderingOptions& o = *m_options;
    return own_size && box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0 &&
           o.dpi_x.value_or(96) == 96 && o.dpi_y.value_or(96) == 96 && !(o.text && o.text->use_hinting);
}

void Device::render_page(const SvgSource& source) {
    const bool print = m_options->css->media_type == kPrintMedia;
    const std::optional<bool> whole =
        draws_at_own_size() ? std::optional<bool>(m_options->use_antialiasing) : std::nullopt;
    std::unique_ptr<render::SvgImage> image = image_for_drawing(source, print, Tiles::AsTheyStand, whole);
    PageBox box = m_options->page_setup->page_for(m_pages);
    if (m_options->page_setup->at_page_priority == kCssPagePriority)
        box = with_page_rules(box, source.data, source.base, source.text, m_pages, print);
    const double dw = image->width(), dh = image->height();
    const Sizing sizing = m_options->page_setup->sizing;
    for (double margin : {box.left, box.top, box.right, box.bottom})
        if (!std::isfinite(margin) || margin < 0)
            throw ArgumentOutOfRange("Page margins must be finite and not negative.");

    // A page of 0 x 0 (a Page made without a size) has no size of its own; any other must be one.
    if (!box.has_size() && !(box.width == 0 && box.height == 0))
        throw ArgumentOutOfRange("The page size must be positive and finite.");
    if (!box.has_size() || sizing == Sizing::FitContent) {
        // The page takes the document's own size, margins around it.
        begin_page(dw + box.left + box.right, dh + box.top + box.bottom);
        draw_document(*m_canvas, image, {box.left, box.top, dw, dh}, source, print, whole);
        end_page();
        return;
    }
    const double cw = box.width - box.left - box.right, ch = box.height - box.top - box.bottom;
    if (!(cw > 0 && ch > 0))
        throw ArgumentOutOfRange("The page margins leave no room for the content.");
    begin_page(box.width, box.height);
    render::Canvas& c = *m_canvas;
    c.save();
    c.rectangle({box.left, box.top, cw, ch});
    c.clip(false);
    switch (sizing) {
    case Sizing::ScaleContent:
        // Stretched to the content box on both axes.
        c.transform({cw / dw, 0, 0, ch / dh, box.left, box.top});
        draw_document(c, image, {0, 0, dw, dh}, source, print, whole);
        break;
    case Sizing::Contain: {
        double s = std::min(cw / dw, ch / dh);
        draw_document(c, image, {box.left + (cw - dw * s) / 2, box.top + (ch - dh * s) / 2, dw * s, dh * s},
                      source, print, whole);
        break;
    }
    default: // Crop: natural size from the content box's corner, cut at its edges
        draw_document(c, image, {box.left, box.top, dw, dh}, source, print, whole);
        break;
    }
    c.restore();
    end_page();
}

std::vector<render::Bytes> finish_document(render::Canvas& canvas, const RenderingOptions& options,
                                           render::OutputFormat format) {
    std::vector<render::Bytes> files = canvas.finish();
    return seal_files(std::move(files), canvas.additions(), options, format);
}

std::vector<render::Bytes> seal_files(std::vector<render::Bytes> files, const render::PdfAdditions& additions,
                                      const RenderingOptions& options, render::OutputFormat format) {
    if (format != render::OutputFormat::Pdf)
        return files;
    pdf::Finish finish;
    const PdfDocumentInfo& info = *options.document_info;
    if (info.producer)
        finish.info.emplace_back("/Producer", *info.producer);
    // The drawing library takes its texts as C strings, which end at a NUL: such a text is written here.
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {{"/Title", &info.title},
                                                                               {"/Author", &info.author},
                                                                               {"/Subject", &info.subject},
                                                                               {"/Keywords", &info.keywords},
                                                                               {"/Creator", &info.creator}};
    for (const auto& [key, text] : texts)
        if (*text && (*text)->find('\0') != std::string::npos)
            finish.info.emplace_back(key, **text);
    for (const auto& [key, date] :
         {std::pair{"/CreationDate", &info.creation_date}, {"/ModDate", &info.modification_date}})
        if (auto text = pdf_date(*date))
            finish.info.emplace_back(key, *text);
    if (!options.encryption && finish.info.empty() && additions.links.empty() && additions.drawings.empty())
        return files;
    for (const render::PageLinks& l : additions.links)
        finish.links.push_back({l.page, l.x1, l.y1, l.x2, l.y2, l.pdf});
    for (const render::PageDrawing& d : additions.drawings)
        finish.drawings.push_back({d.marker, d.pdf});
    if (const auto& e = options.encryption) {
        finish.encryption = pdf::Encryption{e->user_password.value_or(""), e->owner_password.value_or(""),
                                            std::uint32_t(e->permissions), e->algorithm == 1};
    }
    files.front() = engine<pdf::PdfEngine>("pdf").finish(files.front(), finish);
    return files;
}

} // namespace pexalo::standin::rendering
