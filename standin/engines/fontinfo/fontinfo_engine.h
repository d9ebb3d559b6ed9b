// What a font file says about itself: its names, style and vertical metrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pexalo::standin {

struct FontFacts {
    std::string family, subfamily, full_name; // UTF-8
    bool bold = false, italic = false;
    double ascender = 0, descender = 0; // font units, descender below the baseline as a positive number
    double units_per_em = 0;
};

class FontInfoEngine {
public:
    virtual ~FontInfoEngine() = default;
    // ArgumentException for data that is no scalable font.
    virtual FontFacts read(const std::uint8_t* data, std::size_t size) = 0;
};

} // namespace pexalo::standin
