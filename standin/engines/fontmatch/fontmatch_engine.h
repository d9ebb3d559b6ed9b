// Font matching: which font file of the system, or of given folders, best fits a family, style, weight
// and width and has a glyph for a character. Plain C++ types only; fontconfig is loaded on first use.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::fonts {

enum class Slant { Normal, Italic, Oblique };

struct FontRequest {
    std::vector<std::string> families; // in order of preference; none asks for the system's sans-serif
    Slant slant = Slant::Normal;
    int weight = 400;                 // CSS weights, 1 to 1000
    double stretch = 1;               // width as a fraction of the normal width
    std::vector<std::string> folders; // searched besides the system's fonts
};

struct FontLocation {
    std::string path;
    int index = 0; // the face within a font collection
};

class FontMatchEngine {
public:
    virtual ~FontMatchEngine() = default;
    // The best fitting font that has a glyph for `code_point`, or nothing when no font has one.
    virtual std::optional<FontLocation> match(const FontRequest& request, char32_t code_point) = 0;
};

} // namespace pexalo::standin::fonts
