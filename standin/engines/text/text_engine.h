// The text engine: measures a run of text in a font, over Pango and the system's fonts. Plain C++ types
// only.
#pragma once

#include <string>
#include <vector>

namespace pexalo::standin::text {

struct Font {
    std::string family = "sans-serif"; // a CSS font-family list
    double size_px = 16;
    int weight = 400; // CSS weights
    bool italic = false;
    std::vector<std::string> folders; // of fonts found besides the system's
};

struct Extents {
    double advance = 0; // the width the run takes along its baseline
    double ascent = 0;  // above the baseline
    double descent = 0; // below it
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual Extents measure(const std::string& utf8, const Font& font) const = 0;
};

} // namespace pexalo::standin::text
