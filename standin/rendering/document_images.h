// Images of a document that the drawing engine would read wrong. librsvg reads a document's images through
// gdk-pixbuf, which has no WebP reader here and reads TIFF pixels with alpha already multiplied by it, which
// librsvg then multiplies again. Before such a document is drawn, those images are given to it as PNG.
#pragma once

#include <string>
#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may draw such a picture: it names an image or feImage element. A picture is told by its
// bytes, whatever its name or media type says (a WebP file named x.png, a data URL without a type).
bool may_have_images(std::string_view svg);

// Points each image and feImage element whose WebP or TIFF picture is readable (a data: URL, or a file the
// drawing engine would read, see engine_files.h) at a PNG of it instead.
// True when any changed.
bool images_for_drawing(dom::Document& document, const std::string& base);

} // namespace pexalo::standin::rendering
