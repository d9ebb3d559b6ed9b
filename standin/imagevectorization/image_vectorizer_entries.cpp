// The image vectorizer: an image by path or stream in, a new SVG document out.
#include "standin/dom/xml_io.h"
#include "standin/drawing/raster.h"
#include "standin/imagevectorization/vectorizer.h"
#include "standin/interop/streams.h"
#include "standin/runtime/entry_macros.h"
#include "standin/runtime/pyvalue.h"
#include "standin/url/url.h"
#include "standin_api/svg.imagevectorization/ImageVectorizer.h"

namespace pexalo::standin::vectorize {

// Exposes the vectorizer as C functions and supplies the two helpers, for reading a stream and for
// turning bytes into markup, that the converter uses as well. A Vectorize call gathers the encoded
// bytes, traces them under the vectorizer's configuration and parses the markup into a new
// document. The configuration is dereferenced there without a test, so neither the second
// constructor nor the setter stores a null one.
const TypeInfo& ImageVectorizer::type() const {
    return api::pexalo_ti_68C1E25F_ImageVectorizer();
}

// Expects the encoded bytes of an image, not pixels: decoding is the first step here, so callers
// pass on what they read unchanged.
std::string vectorize_data(const std::vector<std::uint8_t>& data, const VectorizerConfiguration& config) {
    return vectorize_image(drawing::decode_raster(data), config);
}

// Reads from the stream's current position without rewinding it, so bytes consumed earlier are not
// part of the image. A stream already at its end gives an empty vector, not an error here.
std::vector<std::uint8_t> read_image_stream(interop::Stream& stream) {
    if (!stream.can_read())
        throw ArgumentError("The stream can't be read. (Parameter 'imageStream')");
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    // Encoded images beyond 1 GiB are refused rather than read into memory.
    constexpr std::size_t kLimit = std::size_t(1) << 30;
    while (true) {
        std::int32_t n = stream.read(buffer, sizeof buffer);
        // A short read is no sign of the end; only a count of 0 or less stops the loop.
        if (n <= 0)
            return data;
        data.insert(data.end(), buffer, buffer + n);
        // The test follows the append, so the data can exceed the limit by at most one buffer,
        // 65536 bytes, before the throw. Exactly 1 GiB, 1073741824 bytes, is still accepted.
        if (data.size() > kLimit)
            throw ArgumentError("The image stream holds more than 1 GiB. (Parameter 'imageStream')");
    }
}

namespace {

std::shared_ptr<ImageVectorizer> vectorizer(ClrHandle h) {
    return unwrap<ImageVectorizer>(h);
}

ClrHandle document(const std::vector<std::uint8_t>& data, const ImageVectorizer& v, const std::string& base) {
    std::string markup = vectorize_data(data, *v.configuration);
    return make_handle(dom::parse_document(markup, base));
}

} // namespace
} // namespace pexalo::standin::vectorize

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;

extern "C" {

ClrHandle pxs_68C1E25F_ImageVectorizer_ctor_000_ImageVectorizer() {
    return H_ENTRY("ImageVectorizer.ctor", make_handle(std::make_shared<ImageVectorizer>()));
}
ClrHandle pxs_68C1E25F_ImageVectorizer_ctor_001_ImageVectorizer(ClrHandle configuration) {
    return H_ENTRY("ImageVectorizer.ctor", [&] {
        auto v = std::make_shared<ImageVectorizer>();
        // A null handle keeps the configuration the new vectorizer already has. A given one is
        // shared, not copied, so changing it later affects the next Vectorize call.
        if (auto c = unwrap_or_null<VectorizerConfiguration>(configuration))
            v->configuration = c;
        return make_handle(v);
    }());
}
ClrHandle pxs_68C1E25F_ImageVectorizer_call_000_Vectorize(ClrHandle h, const PyStringArg* path) {
    return H_ENTRY("ImageVectorizer.Vectorize", [&] {
        auto v = vectorizer(h);
        std::string file = py::read_string(*path, "imageFile");
        std::string bytes = dom::read_file(file);
        return document(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), *v, url::file_url(file));
    }());
}
ClrHandle pxs_68C1E25F_ImageVectorizer_call_001_Vectorize(ClrHandle h, const VariantArg* stream) {
    return H_ENTRY("ImageVectorizer.Vectorize", [&] {
        auto v = vectorizer(h);
        std::shared_ptr<interop::Stream> s = stream ? interop::stream_argument(*stream) : nullptr;
        if (!s)
            throw_null("imageStream");
        // A stream has no address of its own, so the document gets about:blank as its base, where
        // the path overload passes the file's URL.
        return document(read_image_stream(*s), *v, "about:blank");
    }());
}
ClrHandle pxs_68C1E25F_ImageVectorizer_get_Configuration(ClrHandle h) {
    return H_ENTRY("ImageVectorizer.Configuration", make_handle(vectorizer(h)->configuration));
}
void pxs_68C1E25F_ImageVectorizer_set_Configuration(ClrHandle h, ClrHandle c) {
    guarded("ImageVectorizer.Configuration", [&] {
        auto config = unwrap_or_null<VectorizerConfiguration>(c);
        // Null means a fresh set of defaults, which keeps the pointer valid for document.
        vectorizer(h)->configuration = config ? config : std::make_shared<VectorizerConfiguration>();
    });
}

} // extern "C"
