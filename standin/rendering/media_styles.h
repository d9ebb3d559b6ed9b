// Style sheets for the media a document is drawn for. The drawing engine reads the rules of style elements
// but skips every @media and @supports rule in them, whatever the media, and imports a sheet whatever its
// @import asks; the cascade of the document's own computed style (standin/css) judges them all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::rendering {

// Whether the text holds `word` (lower case), in any case.
bool mentions(std::string_view text, std::string_view word);

// The SVG text with its style elements written as the cascade reads them for the screen or for print: the
// rules of a matching @media and of an @supports in their place, those of other media left out, as are the
// imports and whole style elements meant for other media. Nothing when the text has no such rule, or is no
// document the parser reads (the drawing engine then reports it).
std::optional<std::string> styles_for_media(std::string_view svg, const std::string& base, bool print);

} // namespace pexalo::standin::rendering
