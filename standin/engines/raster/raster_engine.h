// Decoding of raster images (PNG, JPEG, GIF, BMP, TIFF, WebP and whatever else the system's image
// loaders read) into plain pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pexalo::standin {

struct RasterImage {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) RGBA, four bytes a pixel, rows without padding.
    std::vector<std::uint8_t> rgba;
};

class RasterEngine {
public:
    virtual ~RasterEngine() = default;
    // ArgumentException for data that is no readable image; images of more than `max_pixels` pixels are
    // refused before their pixels are decoded.
    virtual RasterImage decode(const std::uint8_t* data, std::size_t size, std::int64_t max_pixels) = 0;
};

} // namespace pexalo::standin
