// Font matching over fontconfig: the system's configuration, with the folders of a request added as
// application fonts.
#include "standin/engines/fontmatch/folder_fonts.h"
#include "standin/engines/fontmatch/fontmatch_engine.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/numeric.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace pexalo::standin::fonts {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using FontSet = std::unique_ptr<FcFontSet, FontSetFree>;

// The pointer is good only as long as the string lives; FcPatternAddString copies the text, so a
// temporary will do.
const FcChar8* text(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

int fc_slant(Slant slant) {
    switch (slant) {
    case Slant::Italic:
        return FC_SLANT_ITALIC;
    case Slant::Oblique:
        return FC_SLANT_OBLIQUE;
    case Slant::Normal:
        break;
    }
    return FC_SLANT_ROMAN;
}

// Builds the pattern that match sorts the fonts by. Families are added in the caller's order,
// which fontconfig takes as the order of preference.
Pattern request_pattern(FcConfig* config, const FontRequest& request) {
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        throw InvalidOperation("Out of memory while matching a font.");
    FcPattern* p = pattern.get();
    if (request.families.empty())
        FcPatternAddString(p, FC_FAMILY, text("sans-serif"));
    for (const std::string& family : request.families)
        FcPatternAddString(p, FC_FAMILY, text(family));
    FcPatternAddInteger(p, FC_SLANT, fc_slant(request.slant));
    // Fontconfig has its own weight scale, on which CSS 400 is 80 and 700 is 200.
    FcPatternAddDouble(p, FC_WEIGHT, FcWeightFromOpenTypeDouble(request.weight));
    // Fontconfig's widths are percentages of the normal width, so a stretch of 0.75 asks for 75.
    FcPatternAddInteger(p, FC_WIDTH,
                        rounded_within(request.stretch * 100, 0, std::numeric_limits<int>::max()));
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Both substitutions must come before sorting: the configuration's rules first, such as family
    // aliases, then defaults for what is still unset.
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return pattern;
}

class FontconfigEngine : public FontMatchEngine {
public:
    std::optional<FontLocation> match(const FontRequest& request, char32_t code_point) override {
        // Held for the whole call, because folder_config keeps one cached configuration and
        // destroys it when a request with other folders arrives. The config pointer used below
        // would otherwise dangle.
        std::lock_guard<std::mutex> lock(m_mutex);
        FcConfig* config = folder_config(request.folders);
        Pattern pattern = request_pattern(config, request);
        FcResult result = FcResultNoMatch;
        // The fonts from the best fit down; the first with a glyph for the character wins.
        FontSet sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
        if (!sorted)
            return std::nullopt;
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* font = sorted->fonts[i];
            FcCharSet* chars = nullptr;
            FcChar8* file = nullptr;
            // A font without a character set or a file path is passed over, like one that lacks
            // the glyph.
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch ||
                !FcCharSetHasChar(chars, FcChar32(code_point)) ||
                FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            // The character set and the path belong to the font's pattern, which goes with the
            // sorted set on return, so the path is copied into the result here.
            FontLocation found{reinterpret_cast<const char*>(file), 0};
            // When the pattern has no index, found.index keeps its 0.
            FcPatternGetInteger(font, FC_INDEX, 0, &found.index);
            return found;
        }
        return std::nullopt;
    }

private:
    std::mutex m_mutex;
};

} // namespace
} // namespace pexalo::standin::fonts

#include "standin/runtime/engines.h"
PEXALO_ENGINE(fontmatch, pexalo::standin::fonts::FontMatchEngine, pexalo::standin::fonts::FontconfigEngine)
