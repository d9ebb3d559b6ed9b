/*
 * Turns a member of a builder enumeration, given as its number, into the keyword that goes into
 * the SVG or CSS text. A lookup has three steps: the Kw picks a row of one constant table by
 * position, the row confirms that it carries that same Kw, and the member's number less the row's
 * first value picks the word. The table is built once, on first use, and is not changed
 * afterwards, so the strings handed out stay valid. Two orders have to be kept by hand: the rows
 * follow Kw, and the words in a row follow the members' values.
 */
#include "standin/builder/keywords.h"

#include "standin/runtime/errors.h"

#include <vector>

namespace pexalo::standin::builder {

namespace {

// One row of the table. Words are stored densely: the member with value v is words[v - first], so
// a row fits only an enumeration whose values run on without gaps. A filler word put in for a gap
// would be accepted by keyword() as if it were a member.
struct Enumeration {
    // Repeats the position the row should have in the table, which lets entry() notice a row that
    // sits in the wrong place.
    Kw id;
    // Used in the message of the out-of-range error. It points at a string literal, so the row
    // owns nothing here.
    const char* name;
    // Zero in every row but LengthType, whose members start at 1.
    std::int32_t first; // the value of the first member
    // The order is what gives a word its meaning: a word inserted in the middle moves every later
    // member of the row to another keyword, and the check in entry() looks at the row's id only,
    // so it would not notice.
    std::vector<std::string> words;
};

// Rows stand in the order of the Kw enumerators, because a Kw is used directly as the row index. A
// new enumeration therefore goes into the same place in both lists.
const std::vector<Enumeration>& table() {
    // A function-local static is constructed on the first call, even when several threads arrive
    // at once, and does not depend on the order in which other source files initialise their
    // globals. Since it is const and never rebuilt, references into it can be kept by callers.
    static const std::vector<Enumeration> enumerations = {
        {Kw::AlignmentBaseline,
         "AlignmentBaseline",
         0,
         {"baseline", "text-bottom", "middle", "central", "text-top", "ideographic", "alphabetic",
          "mathematical"}},
        // NONE writes the angle as a plain number, which the grammar reads as degrees.
        {Kw::AngleUnits, "AngleUnits", 0, {"deg", "grad", "rad", ""}},
        {Kw::AnimationFill, "AnimationFill", 0, {"freeze", "remove"}},
        {Kw::AspectRatioAlign,
         "AspectRatioAlign",
         0,
         {"none", "xMinYMin", "xMidYMin", "xMaxYMin", "xMinYMid", "xMidYMid", "xMaxYMid", "xMinYMax",
          "xMidYMax", "xMaxYMax"}},
        {Kw::AspectRatioScaling, "AspectRatioScaling", 0, {"meet", "slice"}},
        {Kw::BaseLineShift, "BaseLineShift", 0, {"sub", "super", "top", "center", "bottom"}},
        {Kw::BlendMode,
         "BlendMode",
         0,
         {"normal", "multiply", "screen", "overlay", "darken", "lighten", "color-dodge", "color-burn",
          "hard-light", "soft-light", "difference", "exclusion", "hue", "saturation", "color", "luminosity"}},
        {Kw::CalcMode, "CalcMode", 0, {"discrete", "linear", "paced", "spline"}},
        {Kw::ChannelSelector, "ChannelSelector", 0, {"R", "G", "B", "A"}},
        {Kw::ClipRule, "ClipRule", 0, {"nonzero", "evenodd"}},
        {Kw::ColorInterpolation, "ColorInterpolation", 0, {"auto", "sRGB", "linearRGB"}},
        {Kw::ColorMatrixOperation,
         "ColorMatrixOperation",
         0,
         {"matrix", "saturate", "hueRotate", "luminanceToAlpha"}},
        {Kw::ColorRendering, "ColorRendering", 0, {"auto", "optimizeSpeed", "optimizeQuality"}},
        {Kw::ComponentTransferType,
         "ComponentTransferType",
         0,
         {"identity", "table", "discrete", "linear", "gamma"}},
        {Kw::CompositeOperator, "CompositeOperator", 0, {"over", "in", "out", "atop", "xor", "arithmetic"}},
        {Kw::CompositingOperator, "CompositingOperator", 0, {"add", "subtract", "intersect", "exclude"}},
        {Kw::CoordinateUnits, "CoordinateUnits", 0, {"userSpaceOnUse", "objectBoundingBox"}},
        {Kw::Cursor,
         "Cursor",
         0,
         {"auto",        "default",    "none",       "context-menu", "help",        "pointer",
          "progress",    "wait",       "cell",       "crosshair",    "text",        "vertical-text",
          "alias",       "copy",       "move",       "no-drop",      "not-allowed", "grab",
          "grabbing",    "e-resize",   "n-resize",   "ne-resize",    "nw-resize",   "s-resize",
          "se-resize",   "sw-resize",  "w-resize",   "ew-resize",    "ns-resize",   "nesw-resize",
          "nwse-resize", "col-resize", "row-resize", "all-scroll",   "zoom-in",     "zoom-out"}},
        {Kw::Dash, "Dash", 0, {"none"}},
        {Kw::DisplayType,
         "DisplayType",
         0,
         {"inline", "block", "list-item", "inline-block", "table", "inline-table", "table-row-group",
          "table-header-group", "table-footer-group", "table-row", "table-column-group", "table-column",
          "table-cell", "table-caption", "none", "flex", "inline-flex", "grid", "inline-grid"}},
        {Kw::DominantBaseline,
         "DominantBaseline",
         0,
         {"auto", "text-bottom", "alphabetic", "ideographic", "middle", "central", "mathematical", "hanging",
          "text-top"}},
        {Kw::Dur, "Dur", 0, {"media", "indefinite"}},
        {Kw::EdgeMode, "EdgeMode", 0, {"duplicate", "wrap", "none"}},
        {Kw::FillRule, "FillRule", 0, {"nonzero", "evenodd"}},
        {Kw::FilterInput,
         "FilterInput",
         0,
         {"SourceGraphic", "SourceAlpha", "BackgroundImage", "BackgroundAlpha", "FillPaint", "StrokePaint"}},
        {Kw::FontSize,
         "FontSize",
         0,
         {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "larger", "smaller",
          "inherit"}},
        {Kw::FontStretch,
         "FontStretch",
         0,
         {"normal", "ultra-condensed", "extra-condensed", "condensed", "semi-condensed", "semi-expanded",
          "expanded", "extra-expanded", "ultra-expanded"}},
        {Kw::FontStyle, "FontStyle", 0, {"normal", "italic", "oblique"}},
        {Kw::FontWeight,
         "FontWeight",
         0,
         {"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700", "800",
          "900"}},
        {Kw::GeometryBox,
         "GeometryBox",
         0,
         {"margin-box", "border-box", "padding-box", "content-box", "fill-box", "stroke-box", "view-box"}},
        {Kw::HorizontalEdge, "HorizontalEdge", 0, {"left", "right"}},
        {Kw::HorizontalPosition, "HorizontalPosition", 0, {"left", "center", "right"}},
        {Kw::ImageRendering, "ImageRendering", 0, {"auto", "optimizeSpeed", "optimizeQuality"}},
        {Kw::IndefiniteRepeat, "IndefiniteRepeat", 0, {"indefinite"}},
        {Kw::Kerning, "Kerning", 0, {"auto", "normal", "none"}},
        {Kw::LengthAdjust, "LengthAdjust", 0, {"spacing", "spacingAndGlyphs"}},
        {Kw::LengthType, "LengthType", 1, {"", "%", "em", "ex", "px", "cm", "mm", "in", "pt", "pc"}},
        {Kw::MarkerPos, "MarkerPos", 0, {"none"}},
        {Kw::MarkerUnits, "MarkerUnits", 0, {"strokeWidth", "userSpaceOnUse"}},
        {Kw::Media, "Media", 0, {"media"}},
        {Kw::MorphologyOperator, "MorphologyOperator", 0, {"erode", "dilate"}},
        {Kw::Orient, "Orient", 0, {"auto", "auto-start-reverse"}},
        {Kw::Overflow, "Overflow", 0, {"visible", "hidden", "scroll"}},
        {Kw::Paint, "Paint", 0, {"none", "context-fill", "context-stroke"}},
        {Kw::PaintOrder,
         "PaintOrder",
         0,
         {"normal", "fill", "stroke", "markers", "fill stroke", "fill markers", "stroke fill",
          "stroke markers", "markers fill", "markers stroke", "fill stroke markers", "fill markers stroke",
          "stroke fill markers", "stroke markers fill", "markers fill stroke", "markers stroke fill"}},
        {Kw::PointerEvents,
         "PointerEvents",
         0,
         {"bounding-box", "visiblePainted", "visibleFill", "visibleStroke", "visible", "painted", "fill",
          "stroke", "all", "none"}},
        // NONE is the empty policy, which leaves the choice to the user agent's default.
        {Kw::ReferrerPolicy,
         "ReferrerPolicy",
         0,
         {"", "no-referrer", "no-referrer-when-downgrade", "same-origin", "origin", "strict-origin",
          "origin-when-cross-origin", "strict-origin-when-cross-origin", "unsafe-url"}},
        {Kw::RepeatStyle,
         "RepeatStyle",
         0,
         {"repeat-x", "repeat-y", "repeat", "space", "round", "no-repeat"}},
        {Kw::Restart, "Restart", 0, {"always", "whenNotActive", "never"}},
        {Kw::Rotate, "Rotate", 0, {"auto", "auto-reverse"}},
        {Kw::ShapeRendering,
         "ShapeRendering",
         0,
         {"auto", "optimizeSpeed", "crispEdges", "geometricPrecision"}},
        {Kw::Spacing, "Spacing", 0, {"normal"}},
        {Kw::SpreadMethod, "SpreadMethod", 0, {"pad", "reflect", "repeat"}},
        {Kw::StitchTiles, "StitchTiles", 0, {"stitch", "noStitch"}},
        {Kw::StopUnitType, "StopUnitType", 0, {"", "%"}},
        {Kw::StrokeLineCap, "StrokeLineCap", 0, {"butt", "round", "square"}},
        {Kw::StrokeLineJoin, "StrokeLineJoin", 0, {"miter", "miter-clip", "round", "bevel", "arcs"}},
        {Kw::Target, "Target", 0, {"_self", "_parent", "_top", "_blank"}},
        {Kw::TextAnchor, "TextAnchor", 0, {"start", "middle", "end"}},
        {Kw::TextDirection, "TextDirection", 0, {"ltr", "rtl", "inherit"}},
        {Kw::TextOrientation, "TextOrientation", 0, {"mixed", "upright", "sideways"}},
        {Kw::TextOverflow, "TextOverflow", 0, {"clip", "ellipsis"}},
        {Kw::TextPathMethod, "TextPathMethod", 0, {"align", "stretch"}},
        {Kw::TextPathSpacing, "TextPathSpacing", 0, {"auto", "exact"}},
        {Kw::TextRendering,
         "TextRendering",
         0,
         {"auto", "optimizeSpeed", "optimizeLegibility", "geometricPrecision"}},
        {Kw::TransformationType, "TransformationType", 0, {"translate", "scale", "rotate", "skewX", "skewY"}},
        {Kw::TurbulenceType, "TurbulenceType", 0, {"fractalNoise", "turbulence"}},
        {Kw::UnicodeBidi,
         "UnicodeBidi",
         0,
         {"normal", "embed", "isolate", "bidi-override", "isolate-override", "plaintext"}},
        {Kw::VerticalEdge, "VerticalEdge", 0, {"top", "bottom"}},
        {Kw::VerticalPosition, "VerticalPosition", 0, {"top", "center", "bottom"}},
        {Kw::Visibility, "Visibility", 0, {"visible", "hidden", "collapse"}},
        {Kw::WhiteSpace,
         "WhiteSpace",
         0,
         {"normal", "pre", "nowrap", "pre-wrap", "break-spaces", "pre-line"}},
        {Kw::WritingMode, "WritingMode", 0, {"horizontal-tb", "vertical-rl", "vertical-lr"}},
        {Kw::XLinkShow, "XLinkShow", 0, {"new", "replace", "embed", "other", "none"}},
        {Kw::XmlSpace, "XmlSpace", 0, {"default", "preserve"}},
        {Kw::ZoomAndPan, "ZoomAndPan", 0, {"disable", "magnify"}},
    };
    return enumerations;
}

// Finds the row of an enumeration by position instead of searching, then verifies it. For example,
// Kw::AngleUnits has the value 1 and must find its own id in the second row.
const Enumeration& entry(Kw id) {
    // at() checks the bound, so a Kw added to the header beyond the last row raises
    // std::out_of_range here instead of reading past the table.
    const Enumeration& e = table().at(static_cast<std::size_t>(id));
    // Catches a row that was swapped, left out or inserted out of order. Without it the lookup
    // would quietly return a word of a neighbouring enumeration. Only the row being asked for is
    // checked, so a misplaced row shows up when it is first used.
    if (e.id != id)
        throw InvalidOperation("the keyword table is out of order");
    return e;
}

} // namespace

// The value is the member's number, not the meaning of its word: FontWeight 4 gives "100", while
// 400 is refused because that row has 13 words. The result is a reference into the static table,
// so it costs no copy and outlives the call.
const std::string& keyword(Kw enumeration, std::int32_t value) {
    const Enumeration& e = entry(enumeration);
    // Widened to 64 bits before subtracting, since the smallest 32-bit value less a first of 1
    // would overflow. With LengthType, whose first is 1, the value 5 gives index 4, which is "px".
    std::int64_t index = std::int64_t{value} - e.first;
    // Both ends are needed because the number comes from the caller. For LengthType's ten words, 0
    // gives index -1 and 11 gives index 10, and both are refused; 1 to 10 pass.
    if (index < 0 || index >= static_cast<std::int64_t>(e.words.size()))
        throw ArgumentOutOfRange(std::to_string(value) + " is not a member of " + e.name);
    // The index is known to be in range here, so the unchecked subscript and the conversion to an
    // unsigned type lose nothing.
    return e.words[static_cast<std::size_t>(index)];
}

} // namespace pexalo::standin::builder
