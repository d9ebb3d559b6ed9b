// Raster images for the drawing objects and the vectorizer, decoded by the raster engine on first use.
#pragma once

#include "standin/engines/raster/raster_engine.h"

#include <cstdint>
#include <vector>

namespace pexalo::standin::drawing {

// The most pixels an image may have (an 8192 x 8192 picture): larger ones are refused before they are
// decoded, so that a small file that claims a huge picture costs nothing.
inline constexpr std::int64_t kMaxRasterPixels = std::int64_t(8192) * 8192;

RasterImage decode_raster(const std::vector<std::uint8_t>& data, std::int64_t max_pixels = kMaxRasterPixels);

struct RasterSize {
    int width, height;
};
RasterSize raster_size(const std::vector<std::uint8_t>& data);

} // namespace pexalo::standin::drawing
