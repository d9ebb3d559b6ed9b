// Devices: the image, PDF and XPS outputs driven through the drawing protocol, and the graphic context
// they draw with. A device writes one output per document, when the document ends; disposing the device
// ends an open document, and every later call is refused.
#pragma once

#include "standin/drawing/fonts.h"
#include "standin/engines/render/render_engine.h"
#include "standin/rendering/glyphs.h"
#include "standin/rendering/options.h"
#include "standin/rendering/output.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::rendering {

class GraphicContext : public Object {
public:
    explicit GraphicContext(const TypeInfo& type) : m_type(&type) {}
    const TypeInfo& type() const override { return *m_type; }
    // A copy whose matrix is its own.
    std::shared_ptr<GraphicContext> clone() const;

    // Brushes and the matrix are drawing value objects, held as they were given; no brush paints black.
    std::shared_ptr<Object> fill_brush, stroke_brush, matrix;
    render::Paint fill{render::Paint::Kind::Solid, {0, 0, 0, 1}};
    render::Paint stroke{render::Paint::Kind::Solid, {0, 0, 0, 1}};
    render::StrokeStyle line;
    render::TextStyle text;
    std::int32_t font_style = 0; // WebFontStyle flags: 1 bold, 2 italic
    // The font text is drawn in; without one, the system's sans-serif in the font style.
    std::shared_ptr<drawing::TrueTypeFont> font;
    // The glyphs of the text drawn last with this context; null before any.
    std::shared_ptr<TextInfo> text_info;
    std::weak_ptr<Object> current_element;

private:
    const TypeInfo* m_type;
};

// An SVG document ready to draw: its text, the base its references resolve against, and a name for
// stream providers.
struct SvgSource {
    std::string data;
    std::string base;
    std::string name = "document";
    // Whether `data` is text already (a Python str, as UTF-8), read whatever encoding its declaration names.
    bool text = false;
    // The folders of the fonts settings of the document's configuration.
    std::vector<std::string> font_folders;
};

class Device : public Object {
public:
    enum class Kind { Image, Pdf, Xps };

    Device(const TypeInfo& type, Kind kind, std::shared_ptr<RenderingOptions> options, OutputSink sink,
           const TypeInfo& context_type);
    const TypeInfo& type() const override { return m_type; }
    void dispose() override;

    const std::shared_ptr<RenderingOptions>& options() const { return m_options; }
    const std::shared_ptr<GraphicContext>& context() const { return m_context; }

    // The drawing protocol.
    void begin_document(const std::string& name);
    void end_document();
    // Drops an open document without writing anything.
    void abandon_document();
    bool in_document() const { return bool(m_canvas); }
    void begin_page(double width, double height);
    void end_page();
    void save_context();
    void restore_context();
    // Writes the open document as drawn so far, a complete output in place of any written before.
    void flush();
    render::Canvas& canvas(); // the open page's canvas
    void apply_matrix();

    void fill(bool even_odd);
    void stroke();
    void fill_and_stroke(bool even_odd);
    void clip(bool even_odd);
    void fill_text(const std::string& text, double x, double y);
    void stroke_text(const std::string& text, double x, double y);

    // Draws a whole document on a page of its own, laid out as the options' page set-up says.
    void render_page(const SvgSource& source);

private:
    render::OutputFormat format() const;
    void open_canvas();
    // Whether the next page is a raster page of its document's own size at 96 pixels to the inch.
    bool draws_at_own_size() const;

    const TypeInfo& m_type;
    Kind m_kind;
    std::shared_ptr<RenderingOptions> m_options;
    OutputSink m_sink;
    std::shared_ptr<GraphicContext> m_context;
    std::vector<std::shared_ptr<GraphicContext>> m_saved;
    std::unique_ptr<render::Canvas> m_canvas;
    render::OutputFormat m_format = render::OutputFormat::Png;
    std::string m_name = "document";
    int m_pages = 0;
};

render::RenderEngine& render_engine();

// The paint of a drawing brush (`fallback` for none), the affine form of a drawing matrix (identity for
// none), and a copy of a matrix.
render::Paint brush_paint(const Object* brush, const render::Paint& fallback);
render::Affine context_matrix(const Object* matrix);
std::shared_ptr<Object> copy_matrix(const std::shared_ptr<Object>& matrix);

// Ends a document and hands back the engine's files, sealed (see seal_files).
std::vector<render::Bytes> finish_document(render::Canvas& canvas, const RenderingOptions& options,
                                           render::OutputFormat format);
// The engine's files as written out: a PDF file with its documents' drawings, links, producer and
// encryption applied.
std::vector<render::Bytes> seal_files(std::vector<render::Bytes> files, const render::PdfAdditions& additions,
                                      const RenderingOptions& options, render::OutputFormat format);

} // namespace pexalo::standin::rendering
