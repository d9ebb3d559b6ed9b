// The text engine over Pango, laid out at 96 dots per inch so that font sizes are in px.
#include "standin/engines/fontmatch/pango_font_folders.h"
#include "standin/engines/text/text_engine.h"

#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

namespace pexalo::standin::text {
namespace {

// Pango keeps sizes as integers in 1024ths and fails on sizes beyond two million pixels; FreeType fails well
// before that. Unhinted metrics scale with the size, so text is laid out at a size within these bounds and
// its extents scaled to the size asked for.
constexpr double kMinLayoutSize = 1, kMaxLayoutSize = 1000;
// Pango needs tens of bytes for each byte of text it lays out, and GLib aborts the process when it can't
// allocate them; so long text is laid out in pieces of at most this many bytes, cut after a space where there
// is one, and measures as its pieces put end to end.
constexpr std::size_t kMaxPiece = 64 * 1024;

// Where the first piece of `text` ends.
std::size_t piece_end(std::string_view text) {
    if (text.size() <= kMaxPiece)
        return text.size();
    std::size_t space = text.rfind(' ', kMaxPiece - 1);
    if (space != std::string_view::npos && space >= kMaxPiece / 2)
        return space + 1;
    std::size_t cut = kMaxPiece;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return cut;
}

class PangoTextEngine : public TextEngine {
public:
    Extents measure(const std::string& utf8, const Font& font) const override {
        if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr))
            throw ArgumentError("The text is not valid UTF-8.");
        if (!(font.size_px > 0))
            return {};
        Font bounded = font;
        bounded.size_px = std::clamp(font.size_px, kMinLayoutSize, kMaxLayoutSize);
        Extents e;
        for (std::string_view rest = utf8; !rest.empty();) {
            const std::size_t end = piece_end(rest);
            const Extents piece = measure_bounded(rest.substr(0, end), bounded);
            e.advance += piece.advance;
            e.ascent = std::max(e.ascent, piece.ascent);
            e.descent = std::max(e.descent, piece.descent);
            rest.remove_prefix(end);
        }
        const double scale = font.size_px / bounded.size_px;
        e.advance *= scale, e.ascent *= scale, e.descent *= scale;
        return e;
    }

private:
    static Extents measure_bounded(std::string_view utf8, const Font& font) {
        fonts::FontFolderScope folders(font.folders);
        PangoFontMap* map = pango_cairo_font_map_get_default();
        std::unique_ptr<PangoContext, void (*)(PangoContext*)> context(
            pango_font_map_create_context(map), [](PangoContext* c) { g_object_unref(c); });
        pango_cairo_context_set_resolution(context.get(), 96);
        // Unhinted metrics at unrounded positions: a length scales with the font size.
        pango_context_set_round_glyph_positions(context.get(), FALSE);
        std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)> options(
            cairo_font_options_create(), cairo_font_options_destroy);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context.get(), options.get());
        std::unique_ptr<PangoLayout, void (*)(PangoLayout*)> layout(
            pango_layout_new(context.get()), [](PangoLayout* l) { g_object_unref(l); });
        std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> desc(
            pango_font_description_new(), pango_font_description_free);
        pango_font_description_set_family(desc.get(), font.family.c_str());
        pango_font_description_set_absolute_size(desc.get(), font.size_px * PANGO_SCALE);
        pango_font_description_set_weight(desc.get(), static_cast<PangoWeight>(font.weight));
        pango_font_description_set_style(desc.get(), font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout.get(), desc.get());
        pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        Extents e;
        e.advance = double(logical.width) / PANGO_SCALE;
        double baseline = double(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
        e.ascent = baseline - double(logical.y) / PANGO_SCALE;
        e.descent = double(logical.y + logical.height) / PANGO_SCALE - baseline;
        return e;
    }
};

} // namespace
} // namespace pexalo::standin::text

PEXALO_ENGINE(text, pexalo::standin::text::TextEngine, pexalo::standin::text::PangoTextEngine)
