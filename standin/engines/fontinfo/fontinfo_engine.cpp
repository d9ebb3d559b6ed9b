/*
 * Reads the names, style and metrics of a font held in memory through FreeType. Each call starts
 * its own library and opens the first face, so no state is shared between calls. Names come from
 * the font's naming table, converted to UTF-8, with FreeType's own family and style names filling
 * in for an empty family or subfamily. The full name has no such substitute and may stay empty.
 */
#include "standin/engines/fontinfo/fontinfo_engine.h"

#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <cmath>

namespace pexalo::standin {
namespace {

// A name from the font's naming table: the Windows Unicode record (UTF-16BE) when there is one, else a
// Macintosh Roman one taken as ASCII.
std::string sfnt_name(FT_Face face, FT_UShort id) {
    std::string mac;
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id)
            continue;
        // The first matching Windows record returns at once, wherever it stands in the table; a
        // Macintosh one is only kept in mac, since a Windows record may still follow.
        if (name.platform_id == TT_PLATFORM_MICROSOFT && name.encoding_id == TT_MS_ID_UNICODE_CS) {
            std::string out;
            // The string is counted in bytes and has no terminator; a lone last byte is left out.
            for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
                char32_t cp = char32_t(name.string[k]) << 8 | name.string[k + 1];
                // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra step of k passes over the low half.
                if (cp >= 0xD800 && cp < 0xDC00 && k + 3 < name.string_len) {
                    char32_t low = char32_t(name.string[k + 2]) << 8 | name.string[k + 3];
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    k += 2;
                }
                if (cp < 0x80) {
                    out += char(cp);
                } else if (cp < 0x800) {
                    // For example, U+00E9 becomes the bytes C3 A9.
                    out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)),
                        out += char(0x80 | (cp & 0x3F));
                } else {
                    out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F));
                    out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
                }
            }
            return out;
        }
        // Bytes from 0x80 up become '?', which keeps the result valid UTF-8.
        if (name.platform_id == TT_PLATFORM_MACINTOSH && mac.empty())
            for (FT_UInt k = 0; k < name.string_len; ++k)
                mac += name.string[k] < 0x80 ? char(name.string[k]) : '?';
    }
    return mac;
}

class FreeTypeInfo : public FontInfoEngine {
public:
    FontFacts read(const std::uint8_t* data, std::size_t size) override {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            throw InvalidOperation("The font library could not start.");
        // Frees on every way out, the throws below included. The face has to go before the library
        // that owns it, and it stays null when opening failed.
        struct Done {
            FT_Library library;
            FT_Face face = nullptr;
            ~Done() {
                if (face != nullptr)
                    FT_Done_Face(face);
                FT_Done_FreeType(library);
            }
        } done{library};
        // FreeType reads from the caller's buffer without copying it, so data must stay valid
        // until the face is closed at the end of this call.
        if (size == 0 || FT_New_Memory_Face(library, data, FT_Long(size), 0, &done.face) != 0)
            throw ArgumentError("The data is no font that can be read.");
        FT_Face face = done.face;
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
            throw ArgumentError("The font is not scalable.");
        FontFacts facts;
        facts.family = sfnt_name(face, TT_NAME_ID_FONT_FAMILY);
        facts.subfamily = sfnt_name(face, TT_NAME_ID_FONT_SUBFAMILY);
        facts.full_name = sfnt_name(face, TT_NAME_ID_FULL_NAME);
        if (facts.family.empty() && face->family_name != nullptr)
            facts.family = face->family_name;
        if (facts.subfamily.empty() && face->style_name != nullptr)
            facts.subfamily = face->style_name;
        facts.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        facts.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        facts.ascender = face->ascender;
        // FreeType gives the descender as a signed height, usually negative: -512 is returned as
        // 512.
        facts.descender = std::fabs(double(face->descender));
        facts.units_per_em = face->units_per_EM;
        return facts;
    }
};

} // namespace
} // namespace pexalo::standin

PEXALO_ENGINE(fontinfo, pexalo::standin::FontInfoEngine, pexalo::standin::FreeTypeInfo)
