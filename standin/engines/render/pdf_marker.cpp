// The stand-in image of a document's drawing on a PDF page. cairo writes the page, and the drawing, a PDF of
// its own from the drawing host, can't be drawn into it by cairo; so the page shows a one-pixel image where
// the drawing goes, in the place, transformation and clip that the drawing has, and the PDF engine puts
// the drawing's page in the place of the form that frames that image (an image fills the unit square of
// its space, as a form whose matrix maps its box onto that square does).
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

namespace pexalo::standin::render {

Surface marker_image(const std::string& marker) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        throw InvalidOperation("The drawing can't be placed on the page.");
    Bytes jpeg = encode_jpeg(image.get(), 50);
    // A comment segment right after the start of the image: cairo writes a JPEG's bytes as they are.
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || marker.size() > 1000)
        throw InvalidOperation("The drawing can't be placed on the page.");
    const std::size_t length = marker.size() + 2;
    Bytes comment{0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)};
    comment.insert(comment.end(), marker.begin(), marker.end());
    jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
    auto* kept = new Bytes(std::move(jpeg));
    cairo_status_t status = cairo_surface_set_mime_data(
        image.get(), CAIRO_MIME_TYPE_JPEG, kept->data(), kept->size(),
        [](void* p) { delete static_cast<Bytes*>(p); }, kept);
    if (status != CAIRO_STATUS_SUCCESS) {
        delete kept;
        throw InvalidOperation("The drawing can't be placed on the page.");
    }
    return image;
}

} // namespace pexalo::standin::render
