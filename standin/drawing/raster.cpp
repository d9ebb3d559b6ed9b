#include "standin/drawing/raster.h"

#include "standin/runtime/engines.h"

namespace pexalo::standin::drawing {

RasterImage decode_raster(const std::vector<std::uint8_t>& data, std::int64_t max_pixels) {
    return engine<RasterEngine>("raster").decode(data.data(), data.size(), max_pixels);
}

RasterSize raster_size(const std::vector<std::uint8_t>& data) {
    RasterImage image = decode_raster(data);
    return {image.width, image.height};
}

} // namespace pexalo::standin::drawing
