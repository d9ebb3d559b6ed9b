// The image vectorizer: an image by path or stream in, a new SVG document out.
#include "standin/dom/xml_io.h"
#include "standin/drawing/raster.h"
#include "standin/imagevectorization/vectorizer.h"
#include "standin/interop/streams.h"
#include "standin/runtime/pyvalue.h"
#include "standin/url/url.h"
#include "standin_api/svg.imagevectorization/ImageVectorizer.h"

namespace pexalo::standin::vectorize {

namespace {

// Offers the vectorizer's constructors, conversions and configuration property as hooks that work
// on a shared object behind a handle. Both conversions reduce their input to a byte vector and a
// base address, then go through document, which traces the bytes and parses the resulting markup.
Held<ImageVectorizer> vectorizer(ClrHandle h) {
    return unwrap<ImageVectorizer>(h);
}

// Needs a non-null configuration in v, which it dereferences. The markup is parsed in memory, with
// no file in between.
ClrHandle document(const std::vector<std::uint8_t>& data, const ImageVectorizer& v, const std::string& base) {
    std::string markup = vectorize_data(data, *v.configuration);
    return make_handle(dom::parse_document(markup, base));
}

} // namespace
} // namespace pexalo::standin::vectorize

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;
namespace hook = pexalo::hooks::svg_imagevectorization;

ClrHandle hook::ImageVectorizer_ctor_000_ImageVectorizer() {
    return make_handle(std::make_shared<ImageVectorizer>());
}
ClrHandle hook::ImageVectorizer_ctor_001_ImageVectorizer(ClrHandle configuration) {
    auto v = std::make_shared<ImageVectorizer>();
    // Replaces the initial configuration only when one is given, so null is a valid argument.
    if (auto c = unwrap_or_null<VectorizerConfiguration>(configuration))
        v->configuration = c;
    return make_handle(v);
}
ClrHandle hook::ImageVectorizer_call_000_Vectorize(ClrHandle self, const PyStringArg* image_file) {
    auto v = vectorizer(self);
    std::string file = py::read_string(*image_file, "imageFile");
    std::string bytes = dom::read_file(file);
    // The path serves twice: to load the bytes and, as a file URL, as the new document's base.
    return document(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), *v, url::file_url(file));
}
ClrHandle hook::ImageVectorizer_call_001_Vectorize(ClrHandle self, const VariantArg* image_stream) {
    auto v = vectorizer(self);
    std::shared_ptr<interop::Stream> s = image_stream ? interop::stream_argument(*image_stream) : nullptr;
    // A null argument and one that yields no stream end in the same error, before
    // read_image_stream dereferences the pointer.
    if (!s)
        throw_null("imageStream");
    return document(read_image_stream(*s), *v, "about:blank");
}
ClrHandle hook::ImageVectorizer_get_Configuration(ClrHandle self) {
    return make_handle(vectorizer(self)->configuration);
}
void hook::ImageVectorizer_set_Configuration(ClrHandle self, ClrHandle value) {
    auto config = unwrap_or_null<VectorizerConfiguration>(value);
    // The vectorizer drops its old configuration object, so later changes to that one no longer
    // affect it.
    vectorizer(self)->configuration = config ? config : std::make_shared<VectorizerConfiguration>();
}
