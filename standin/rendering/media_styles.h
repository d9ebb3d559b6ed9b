// Style sheets for the media a document is drawn for. The drawing engine reads the rules of style elements
// but skips every @media and @supports rule in them, whatever the media, and imports a sheet whatever its
// @import asks; the cascade of the document's own computed style (standin/css) judges them all.
#pragma once

#include <string_view>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Whether the text holds `word` (lower case), in any case.
bool mentions(std::string_view text, std::string_view word);

// Whether the text may hold anything the drawing engine would read otherwise than the cascade: a rule or
// an @import with media, an @supports, or a media attribute. Most documents hold none.
bool may_have_media(std::string_view svg);

// Writes the document's style elements as the cascade reads them for the screen or for print: the rules of
// a matching @media and of an @supports whose condition holds in their place, those of other media or
// conditions left out, as are the imports and whole style elements meant for other media. The document's
// base is a file: URL where it names a local file, so that the sheets it links and imports are read as
// the engine reads them. True when anything changed.
bool styles_for_media(dom::Document& document, bool print);

} // namespace pexalo::standin::rendering
