// Raster images to SVG: the colours are reduced to a palette, each colour's area is traced with potrace,
// and the areas are stacked from the most common colour up, each layer covering the ones after it, so
// that no seams open between neighbouring colours.
#pragma once

#include "standin/drawing/color.h"
#include "standin/engines/raster/raster_engine.h"
#include "standin/imagevectorization/tracing.h"
#include "standin/interop/streams.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pexalo::standin::vectorize {

// The values of StencilType and VectorizationProfile.
enum class StencilKind : std::int32_t { None = 0, MonoColor = 1, Auto = 2 };
enum class Profile : std::int32_t { Fidelity = 0, Compact = 1, Cartoon = 2 };

class StencilConfiguration : public Object {
public:
    const TypeInfo& type() const override;
    StencilKind kind = StencilKind::None;
    // The colour of a one-colour result; null is black.
    std::shared_ptr<drawing::Color> color;
};

class VectorizerConfiguration : public Object {
public:
    const TypeInfo& type() const override;

    // Null traces with potrace's own curves; a builder gets each outline as a polygon instead.
    std::shared_ptr<PathBuilder> path_builder;
    int colors_limit = 25;       // 1..256
    int image_size_limit = 2048; // the longer side in pixels; larger images are scaled down first
    float line_width = 0;        // an outline of each area in its own colour, covering anti-aliasing seams
    std::shared_ptr<drawing::Color> background_color;
    std::shared_ptr<StencilConfiguration> stencil = std::make_shared<StencilConfiguration>();
    Profile profile = Profile::Fidelity;
    // Limits of the result; 0 is none. A result over a limit is retraced with fewer colours and coarser
    // detail, and refused when even that is over.
    std::int64_t max_output_bytes = 0;
    int max_nodes = 0;
    int max_nodes_per_megapixel = 0;
};

// The SVG markup of the image.
std::string vectorize_image(const RasterImage& image, const VectorizerConfiguration& config);

} // namespace pexalo::standin::vectorize

namespace pexalo::standin::vectorize {

// The vectorizer: a configuration (never null: null stands for the defaults).
class ImageVectorizer : public Object {
public:
    const TypeInfo& type() const override;
    std::shared_ptr<VectorizerConfiguration> configuration = std::make_shared<VectorizerConfiguration>();
};

// The SVG markup of encoded image data (any format the raster engine reads); ArgumentException for data
// that is no image.
std::string vectorize_data(const std::vector<std::uint8_t>& data, const VectorizerConfiguration& config);

// All of an image stream; ArgumentException for a stream that can't be read or holds more than 1 GiB.
std::vector<std::uint8_t> read_image_stream(interop::Stream& stream);

} // namespace pexalo::standin::vectorize
