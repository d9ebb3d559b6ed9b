// The text engine over Pango, laid out at 96 dots per inch so that font sizes are in px.
#include "standin/engines/fontmatch/pango_font_folders.h"
#include "standin/engines/text/text_engine.h"

#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <pango/pangocairo.h>

#include <memory>

namespace pexalo::standin::text {
namespace {

class PangoTextEngine : public TextEngine {
public:
    Extents measure(const std::string& utf8, const Font& font) const override {
        if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr))
            throw ArgumentError("The text is not valid UTF-8.");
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
