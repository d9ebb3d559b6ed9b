// The render path: markup read by the XML engine with a document's limits and written again, as a document
// is serialised for drawing, then measured and drawn onto a PNG page, a PDF page and an XPS page through
// the drawing engine, whose drawing host runs librsvg. Whatever the input, this process sees a page or a
// managed error: the host may die on a document, but never takes the caller with it. Pages are at most 256
// units a side, the document scaled to fit, so that an input costs milliseconds.
#include "standin/engines/render/render_engine.h"
#include "standin/engines/xml/xml_engine.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <deque>

extern "C" void* pexalo_engine_render();
extern "C" void* pexalo_engine_xml();

namespace {

using namespace pexalo::standin;

// Writes the parsed document again, event by event.
class Copy : public xml::XmlSink {
public:
    explicit Copy(xml::XmlWriter& out) : m_out(out) {}
    void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                 std::string_view subset) override {
        m_out.doctype(name, public_id, system_id, subset);
    }
    void start_element(std::string_view ns, std::string_view prefix, std::string_view local,
                       const std::vector<xml::XmlAttribute>& attributes) override {
        (void)ns;
        m_names.push_back(qualified(prefix, local));
        m_out.start_element(m_names.back());
        for (const xml::XmlAttribute& a : attributes)
            m_out.attribute(qualified(a.prefix, a.local_name), std::string(a.value));
    }
    void end_element() override {
        m_out.end_element();
        m_names.pop_back();
    }
    void text(std::string_view data) override { m_out.text(std::string(data)); }
    void cdata(std::string_view data) override { m_out.cdata(data); }
    void comment(std::string_view data) override { m_out.comment(std::string(data)); }
    void processing_instruction(std::string_view target, std::string_view data) override {
        m_out.processing_instruction(std::string(target), std::string(data));
    }
    void start_entity(std::string_view) override {} // its replacement follows as events
    void end_entity() override {}
    void declaration(std::string_view, std::string_view, int) override {}

private:
    static std::string qualified(std::string_view prefix, std::string_view local) {
        return prefix.empty() ? std::string(local) : std::string(prefix) + ":" + std::string(local);
    }
    xml::XmlWriter& m_out;
    std::deque<std::string> m_names; // the writer keeps a reference to each open element's name
};

void draw(render::RenderEngine& engine, const render::SvgImage& image, render::OutputFormat format) {
    render::OutputSettings settings;
    settings.format = format;
    std::unique_ptr<render::Canvas> canvas = engine.open(settings);
    const double w = image.width(), h = image.height();
    const double scale = std::min({1.0, 256 / w, 256 / h});
    const double pw = std::max(1.0, std::ceil(w * scale)), ph = std::max(1.0, std::ceil(h * scale));
    canvas->begin_page(pw, ph);
    canvas->draw_svg(image, {0, 0, w * scale, h * scale});
    std::vector<render::Bytes> files = canvas->finish();
    if (files.size() != 1)
        pexalo::fuzz::fail("one page gives one file");
    const render::Bytes& file = files.front();
    std::string_view magic = format == render::OutputFormat::Pdf   ? "%PDF-"
                             : format == render::OutputFormat::Xps ? "PK\x03\x04"
                                                                   : "\x89PNG\r\n\x1a\n";
    if (pexalo::fuzz::text_of(file.data(), file.size()).substr(0, magic.size()) != magic)
        pexalo::fuzz::fail("the file is of its format");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& xml_engine = *static_cast<xml::XmlEngine*>(pexalo_engine_xml());
    auto& engine = *static_cast<render::RenderEngine*>(pexalo_engine_render());
    std::string markup;
    try {
        std::unique_ptr<xml::XmlWriter> writer = xml_engine.writer(false, "1.0", -1, nullptr);
        Copy copy(*writer);
        xml_engine.parse(pexalo::fuzz::text_of(data, size), copy, {});
        markup = writer->finish();
    } catch (const ManagedError&) {
        return 0; // not a document
    }
    std::unique_ptr<render::SvgImage> image;
    try {
        image = engine.load_svg(markup, "", {});
    } catch (const ManagedError& e) {
        if (e.type_name() != "FormatException")
            pexalo::fuzz::fail("a document that can't be read is a FormatException", e.what());
        return 0;
    }
    if (!(image->width() > 0 && image->height() > 0 && std::isfinite(image->width()) &&
          std::isfinite(image->height())))
        pexalo::fuzz::fail("a document read has a size");
    for (render::OutputFormat format :
         {render::OutputFormat::Png, render::OutputFormat::Pdf, render::OutputFormat::Xps}) {
        try {
            draw(engine, *image, format);
        } catch (const ManagedError&) {
        }
    }
    return 0;
}
