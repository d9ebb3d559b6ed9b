// Runs of text: laid out into glyphs with cairo, in the system's fonts or in a font file's own data.
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <algorithm>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace pexalo::standin::render {
namespace {

FT_Library ft_library() {
    // Kept for the life of the process: cairo may hold faces made from it in its caches until exit.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            throw InvalidOperation("The font library can't be started.");
        return made;
    }();
    return library;
}

// What a cairo face made from font data keeps alive: the data and the FreeType face over it.
struct FaceData {
    std::shared_ptr<const Bytes> bytes;
    FT_Face face;
};
const cairo_user_data_key_t face_data_key{};

void release_face(void* p) {
    auto* data = static_cast<FaceData*>(p);
    FT_Done_Face(data->face);
    delete data;
}

struct FontFaceFree {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceFree>;

FontFace face_from_data(const std::shared_ptr<const Bytes>& bytes, bool bold, bool italic) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(ft_library(), bytes->data(), FT_Long(bytes->size()), 0, &face) != 0)
        throw ArgumentError("The font's data can't be read.");
    FontFace made(cairo_ft_font_face_create_for_ft_face(face, 0));
    auto* data = new FaceData{bytes, face};
    if (cairo_font_face_set_user_data(made.get(), &face_data_key, data, release_face) !=
        CAIRO_STATUS_SUCCESS) {
        made.reset();
        release_face(data);
        throw InvalidOperation("The font can't be used for drawing.");
    }
    // Bold and italic text in a font that is neither is made from the font's own outlines.
    unsigned synthesize = 0;
    if (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD))
        synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC))
        synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    cairo_ft_font_face_set_synthesize(made.get(), synthesize);
    return made;
}

void set_font(cairo_t* cr, const TextStyle& style, bool hinting, FontFace& keep) {
    if (style.font) {
        keep = face_from_data(style.font, style.bold, style.italic);
        cairo_set_font_face(cr, keep.get());
    } else {
        cairo_select_font_face(cr, style.family.c_str(),
                               style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    // A size of 0 is laid out at 1 and then scaled to nothing (cairo refuses a font of size 0).
    cairo_set_font_size(cr, style.size > 0 ? style.size : 1);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, hinting ? CAIRO_HINT_STYLE_DEFAULT : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, hinting ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    // Glyphs take their antialiasing from the font options, not from the context's: text follows the
    // page's setting as shapes do.
    cairo_font_options_set_antialias(options, cairo_get_antialias(cr));
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

struct GlyphsFree {
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    ~GlyphsFree() {
        cairo_glyph_free(glyphs);
        cairo_text_cluster_free(clusters);
    }
};

} // namespace

TextRun layout_text(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
                    bool hinting) {
    // cairo reads text only up to a NUL; a NUL has no glyph, so the text around it is laid out whole.
    std::string utf8(text);
    utf8.erase(std::remove(utf8.begin(), utf8.end(), '\0'), utf8.end());
    FontFace face; // the context holds the face from here on
    set_font(cr, style, hinting, face);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation(std::string("The font can't be used for drawing: ") +
                               cairo_status_to_string(cairo_scaled_font_status(font)));
    GlyphsFree run;
    int glyph_count = 0, cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    cairo_status_t status =
        cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), int(utf8.size()), &run.glyphs, &glyph_count,
                                         &run.clusters, &cluster_count, &flags);
    if (status != CAIRO_STATUS_SUCCESS)
        throw FormatError(std::string("The text can't be laid out: ") + cairo_status_to_string(status));

    // At size 0 nothing is drawn: every glyph stands at the origin with no advance.
    const double scale = style.size > 0 ? 1 : 0;
    if (scale == 0)
        for (int k = 0; k < glyph_count; ++k)
            run.glyphs[k].x = x, run.glyphs[k].y = y;

    // Clusters run forward through the text; letter spacing follows each character.
    TextRun out;
    std::vector<GlyphPlacement>& placed = out.placed;
    placed.reserve(std::size_t(glyph_count));
    std::size_t byte = 0;
    int g = 0;
    for (int k = 0; k < cluster_count; ++k) {
        const cairo_text_cluster_t& cluster = run.clusters[k];
        std::string part(utf8.substr(byte, std::size_t(cluster.num_bytes)));
        byte += std::size_t(cluster.num_bytes);
        for (int j = 0; j < cluster.num_glyphs && g < glyph_count; ++j, ++g) {
            cairo_glyph_t& glyph = run.glyphs[g];
            glyph.x += k * style.letter_spacing;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
            placed.push_back(
                {std::uint32_t(glyph.index), extents.x_advance * scale, glyph.x - x, j == 0 ? part : ""});
        }
    }
    if (scale != 0)
        out.glyphs.assign(run.glyphs, run.glyphs + glyph_count);
    return out;
}

} // namespace pexalo::standin::render
