// Images of a document that the drawing engine would read wrong. librsvg reads a document's images through
// gdk-pixbuf, which has no WebP reader here and reads TIFF pixels with alpha already multiplied by it, which
// librsvg then multiplies again. Before such a document is drawn, those images are given to it as PNG.
// SVG images it reads without the limits of the object model's parser: one that the parser refuses is
// drawn as nothing, as a picture the engine can't read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text may draw such a picture: it names an image or feImage element. A picture is told by its
// bytes, whatever its name or media type says (a WebP file named x.png, a data URL without a type).
bool may_have_images(std::string_view svg);

// Whether the text may refer to another document: an href or a url() that is no fragment of its own.
bool may_refer_to_other_documents(std::string_view svg);

// Points each reference to another document that the drawing engine would read (a use element, a paint
// server, a filter, clip path, mask or marker, or a template of a gradient or pattern, named by an
// attribute or the url() of a style element, given as a data: URL or a file it reads) at nothing where the
// object model refuses that document for a limit of its parser. True when any changed.
bool documents_for_drawing(dom::Document& document, const std::string& base);

// The SVG images that an SVG image holds as data: URLs, which the drawing engine reads with it (it reads
// no file for them, the image having no base).
std::vector<std::string> svg_images_inside(dom::Document& image);

// Points each image and feImage element whose WebP or TIFF picture is readable (a data: URL, or a file the
// drawing engine would read, see engine_files.h) at a PNG of it instead, and each whose SVG image the
// parser refuses (see refuse_past_the_limits) at nothing. True when any changed.
bool images_for_drawing(dom::Document& document, const std::string& base);

} // namespace pexalo::standin::rendering
