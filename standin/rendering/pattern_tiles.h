// Pattern tiles larger than the drawing engine's surfaces. The engine draws a pattern's tile whole onto a
// surface of its own, at the density of the page, and refuses the whole document for a tile of more than
// 32767 pixels a side. What a tile shows lies within the bounding boxes of the elements it paints (for a
// stroke, as far as the stroke reaches): where that lies within one tile along an axis, the tile is cut to
// it along that axis, with a margin, and its content is kept where it was; the pattern then paints what it
// painted at any density. A document that the engine refuses so is drawn again with its tiles cut, and,
// should the engine refuse it still, with its patterns disabled (their fallback colour, else nothing), so
// that the rest of it is drawn in any case.
#pragma once

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::rendering {

// Cuts the tile of each pattern to what it paints where that is less than the tile. True when anything
// changed.
bool cut_pattern_tiles(dom::Document& document);

// Disables every pattern. True when there is any.
bool disable_patterns(dom::Document& document);

} // namespace pexalo::standin::rendering
