// The SVG text handed to the drawing engine: the source's own text, or, where the engine would read part
// of it otherwise than the object model and the cascade, that text with those parts written as they read
// them (style sheets for the media, WebP and TIFF images, values in error, drop shadows, uses and clipping
// paths whose transform has no inverse, clipping paths clipped themselves, references to entities whose
// declarations are not read), and its patterns' tiles where the engine can't draw them. A document
// is parsed for this at most once, and only when a look at its text says that a pass may change it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::standin::rendering {

// How the patterns of a document are drawn: as they stand, with their tiles cut to what they paint, or
// disabled (see pattern_tiles.h).
enum class Tiles { AsTheyStand, Cut, Disabled };

// The text to draw in place of `svg` (characters already when `text`, see SvgSource); nothing when it is
// drawn as it is (no pass changed it, or it is no document the parser reads, which the drawing engine then
// reports).
std::optional<std::string> text_for_drawing(std::string_view svg, const std::string& base, bool text,
                                            bool print, Tiles tiles = Tiles::AsTheyStand);

// Refuses an SVG text that the object model refuses for a limit of its parser, as text_for_drawing does,
// with FormatError "The SVG document can't be read: " and the parser's reason: for SVG bytes that go to
// the drawing engine by another way (an image drawn on a device, an SVG image inside a document). So are
// the SVG images that it holds as data: URLs, which the engine reads with it, to a depth of 16.
void refuse_past_the_limits(std::string_view svg);

} // namespace pexalo::standin::rendering
