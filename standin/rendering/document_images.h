// Images of a document that the drawing engine would read wrong. librsvg reads a document's images through
// gdk-pixbuf, which has no WebP reader here and reads TIFF pixels with alpha already multiplied by it, which
// librsvg then multiplies again. Before such a document is drawn, those images are given to it as PNG.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::rendering {

// The SVG text with each image and feImage element whose WebP or TIFF picture is readable (a data: URL,
// or a file the drawing engine would read: below the base's folder) pointing at a PNG of it instead.
// Nothing when no reference may name such a picture (the text names neither "webp" nor "tif"), none is
// found, or the text is no document the parser reads.
std::optional<std::string> images_for_drawing(std::string_view svg, const std::string& base);

} // namespace pexalo::standin::rendering
