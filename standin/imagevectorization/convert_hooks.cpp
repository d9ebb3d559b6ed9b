// Raster images converted to SVG files in one call: the vectorizer's markup, written whole or not at all.
#include "standin/dom/xml_io.h"
#include "standin/imagevectorization/vectorizer.h"
#include "standin/runtime/file_replacement.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_api/svg.converters/Converter.h"

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;
namespace hook = pexalo::hooks::svg_converters;

namespace {

// Turns an encoded image into SVG markup and puts it, after an XML declaration, in the output
// file. Both entry points collect the image bytes and meet in convert, which refuses an empty
// output path before the tracing starts and uses default settings when no configuration is given.
// The file is replaced only after the markup is complete, so an image that can't be decoded leaves
// an earlier output untouched.
void convert(ClrHandle configuration, const std::vector<std::uint8_t>& image, const PyStringArg* output) {
    std::string path = py::read_string(*output, "outputPath");
    if (path.empty())
        throw ArgumentError("The output path is empty. (Parameter 'outputPath')");
    auto given = unwrap_or_null<VectorizerConfiguration>(configuration);
    std::string markup = vectorize_data(image, given ? *given : VectorizerConfiguration());
    replace_file(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + markup + "\n");
}

} // namespace

void hook::Converter_call_000_ConvertImageToSVG(ClrHandle configuration, const PyStringArg* image_file,
                                                const PyStringArg* output_path) {
    // The image is read before convert looks at the output path, so an unreadable image is
    // reported first.
    std::string bytes = dom::read_file(py::read_string(*image_file, "imageFile"));
    convert(configuration, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), output_path);
}
void hook::Converter_call_001_ConvertImageToSVG(ClrHandle configuration, const VariantArg* image_stream,
                                                const PyStringArg* output_path) {
    std::shared_ptr<interop::Stream> s = image_stream ? interop::stream_argument(*image_stream) : nullptr;
    if (!s)
        throw_null("imageStream");
    convert(configuration, read_image_stream(*s), output_path);
}
