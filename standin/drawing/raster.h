// Raster images for the drawing objects and the vectorizer, decoded by the raster engine on first use.
#pragma once

#include "standin/engines/raster/raster_engine.h"

#include <cstdint>
#include <vector>

namespace pexalo::standin::drawing {

// The most pixels an image may have (a 16384 x 16384 picture).
inline constexpr std::int64_t kMaxRasterPixels = std::int64_t(16384) * 16384;

RasterImage decode_raster(const std::vector<std::uint8_t>& data, std::int64_t max_pixels = kMaxRasterPixels);

struct RasterSize {
    int width, height;
};
RasterSize raster_size(const std::vector<std::uint8_t>& data);

} // namespace pexalo::standin::drawing
