// The reflection table: every animated property of the element classes and the interfaces they share,
// with its attribute, kind, value when absent and keywords. The defaults are the initial values of the
// SVG and Filter Effects standards.
#include "standin/svg/reflect.h"

namespace pexalo::standin::svg {
namespace {

// The numbers are the SVG DOM's codes for these values, where 0 means unknown, so the list starts
// at 1. Of the rows below that use the list, four fall back to userSpaceOnUse (1) and four to
// objectBoundingBox (2), so the default belongs to the row and not to the list.
const std::vector<Keyword> kUnits = {{"userSpaceOnUse", 1}, {"objectBoundingBox", 2}};
// What a gradient does past its ends. At position 1.25, pad paints the colour of 1, reflect that
// of 0.75 and repeat that of 0.25.
const std::vector<Keyword> kSpread = {{"pad", 1}, {"reflect", 2}, {"repeat", 3}};
// Kept apart from kUnits although both begin with userSpaceOnUse as 1: code 2 is strokeWidth here
// and objectBoundingBox there, and neither attribute accepts the other's second keyword.
const std::vector<Keyword> kMarkerUnits = {{"userSpaceOnUse", 1}, {"strokeWidth", 2}};
// Says how text is fitted to textLength. For text 100 units long and a textLength of 120, spacing
// only widens the gaps, while spacingAndGlyphs stretches the glyphs by 1.2 as well.
const std::vector<Keyword> kLengthAdjust = {{"spacing", 1}, {"spacingAndGlyphs", 2}};
// The "method" row falls back to align, which is code 1.
const std::vector<Keyword> kTextPathMethod = {{"align", 1}, {"stretch", 2}};
// The "spacing" row falls back to exact, the second entry, so a missing attribute corresponds to
// code 2 and not to the first code in the list.
const std::vector<Keyword> kTextPathSpacing = {{"auto", 1}, {"exact", 2}};
// The type chooses which of its sibling rows matter: table and discrete use TableValues, linear
// uses Slope and Intercept, gamma uses Amplitude, Exponent and Offset.
const std::vector<Keyword> kTransferType = {
    {"identity", 1}, {"table", 2}, {"discrete", 3}, {"linear", 4}, {"gamma", 5}};

// Short names that keep the rows on one line. X marks lengths measured across, Y lengths measured
// down and O those with no direction, such as a circle's radius. SVG needs the difference for
// percentages: in a viewport of 400 by 300, 10% is 40 across, 30 down and about 35.36 otherwise.
// Enum rows give O only to reach the keyword field behind it.
constexpr Axis X = Axis::X, Y = Axis::Y, O = Axis::Other;

// The properties that every class listing one of these interfaces has, under the interface's name.
std::vector<Reflected> shared_rows() {
    // Each row reads class, property, attribute, kind, fallback, axis, keywords, and trailing
    // fields may be left out. Two properties can read one attribute: Points and AnimatedPoints
    // both read "points", and only the kind tells them apart.
    return {
        {"ISVGTests", "RequiredFeatures", "requiredFeatures", Kind::StringList},
        {"ISVGTests", "RequiredExtensions", "requiredExtensions", Kind::StringList},
        {"ISVGTests", "SystemLanguage", "systemLanguage", Kind::CommaList},
        {"ISVGURIReference", "Href", "href", Kind::Href},
        {"ISVGFitToViewBox", "ViewBox", "viewBox", Kind::Rect},
        {"ISVGFitToViewBox", "PreserveAspectRatio", "preserveAspectRatio", Kind::AspectRatio,
         "xMidYMid meet"},
        {"ISVGAnimatedPoints", "Points", "points", Kind::PointList},
        {"ISVGAnimatedPoints", "AnimatedPoints", "points", Kind::AnimPointList},
        {"ISVGAnimatedPathData", "PathSegList", "d", Kind::PathSegList},
        {"ISVGAnimatedPathData", "AnimatedPathSegList", "d", Kind::AnimPathSegList},
    };
}

// Rows of the interfaces above that these classes declare again as their own properties.
struct Alias {
    // All three fields have the same type and are filled by position, so two swapped names still
    // compile and then match no shared row. The views point at string literals, which live as long
    // as the program.
    std::string_view klass, property, iface;
};
// An entry holds only names; attribute, kind and fallback come from the shared row it matches, so
// a change in shared_rows() reaches the classes listed here as well. A class takes just the
// properties it needs: SVGImageElement lists PreserveAspectRatio but not ViewBox.
const Alias kAliases[] = {
    {"SVGAElement", "Href", "ISVGURIReference"},
    {"SVGAnimationElement", "RequiredFeatures", "ISVGTests"},
    {"SVGAnimationElement", "RequiredExtensions", "ISVGTests"},
    {"SVGAnimationElement", "SystemLanguage", "ISVGTests"},
    {"SVGCursorElement", "Href", "ISVGURIReference"},
    {"SVGCursorElement", "RequiredFeatures", "ISVGTests"},
    {"SVGCursorElement", "RequiredExtensions", "ISVGTests"},
    {"SVGCursorElement", "SystemLanguage", "ISVGTests"},
    {"SVGFilterElement", "Href", "ISVGURIReference"},
    {"SVGGradientElement", "Href", "ISVGURIReference"},
    {"SVGGraphicsElement", "RequiredFeatures", "ISVGTests"},
    {"SVGGraphicsElement", "RequiredExtensions", "ISVGTests"},
    {"SVGGraphicsElement", "SystemLanguage", "ISVGTests"},
    {"SVGImageElement", "PreserveAspectRatio", "ISVGFitToViewBox"},
    {"SVGImageElement", "Href", "ISVGURIReference"},
    {"SVGMPathElement", "Href", "ISVGURIReference"},
    {"SVGMarkerElement", "ViewBox", "ISVGFitToViewBox"},
    {"SVGMarkerElement", "PreserveAspectRatio", "ISVGFitToViewBox"},
    {"SVGMaskElement", "RequiredFeatures", "ISVGTests"},
    {"SVGMaskElement", "RequiredExtensions", "ISVGTests"},
    {"SVGMaskElement", "SystemLanguage", "ISVGTests"},
    {"SVGPathElement", "PathSegList", "ISVGAnimatedPathData"},
    {"SVGPathElement", "AnimatedPathSegList", "ISVGAnimatedPathData"},
    {"SVGPatternElement", "Href", "ISVGURIReference"},
    {"SVGPatternElement", "RequiredFeatures", "ISVGTests"},
    {"SVGPatternElement", "RequiredExtensions", "ISVGTests"},
    {"SVGPatternElement", "SystemLanguage", "ISVGTests"},
    {"SVGPatternElement", "ViewBox", "ISVGFitToViewBox"},
    {"SVGPatternElement", "PreserveAspectRatio", "ISVGFitToViewBox"},
    {"SVGPolygonElement", "Points", "ISVGAnimatedPoints"},
    {"SVGPolygonElement", "AnimatedPoints", "ISVGAnimatedPoints"},
    {"SVGPolylineElement", "Points", "ISVGAnimatedPoints"},
    {"SVGPolylineElement", "AnimatedPoints", "ISVGAnimatedPoints"},
    {"SVGSVGElement", "ViewBox", "ISVGFitToViewBox"},
    {"SVGSVGElement", "PreserveAspectRatio", "ISVGFitToViewBox"},
    {"SVGScriptElement", "Href", "ISVGURIReference"},
    {"SVGSymbolElement", "ViewBox", "ISVGFitToViewBox"},
    {"SVGSymbolElement", "PreserveAspectRatio", "ISVGFitToViewBox"},
    {"SVGTextPathElement", "Href", "ISVGURIReference"},
    {"SVGUseElement", "Href", "ISVGURIReference"},
    {"SVGViewElement", "ViewBox", "ISVGFitToViewBox"},
    {"SVGViewElement", "PreserveAspectRatio", "ISVGFitToViewBox"},
};

// Rows that belong to one class, with common properties on the base class: the gradient units sit
// on SVGGradientElement and are not repeated for the linear and radial classes. Filter and mask
// regions start at -10% and span 120%, which leaves a margin on each side: for a bounding box from
// 50 to 150 the region runs from 40 to 160. A fallback that starts with "=" names another
// attribute instead of giving a value.
std::vector<Reflected> element_rows() {
    return {
        {"SVGElement", "ClassName", "class", Kind::String},
        {"SVGAElement", "Target", "target", Kind::String},
        {"SVGCircleElement", "Cx", "cx", Kind::Length, "0", X},
        {"SVGCircleElement", "Cy", "cy", Kind::Length, "0", Y},
        {"SVGCircleElement", "R", "r", Kind::Length, "0", O},
        {"SVGClipPathElement", "ClipPathUnits", "clipPathUnits", Kind::Enum, "userSpaceOnUse", O, kUnits},
        {"SVGClipPathElement", "Transform", "transform", Kind::TransformList},
        {"SVGComponentTransferFunctionElement", "Type", "type", Kind::Enum, "identity", O, kTransferType},
        {"SVGComponentTransferFunctionElement", "TableValues", "tableValues", Kind::NumberList},
        {"SVGComponentTransferFunctionElement", "Slope", "slope", Kind::Number, "1"},
        {"SVGComponentTransferFunctionElement", "Intercept", "intercept", Kind::Number, "0"},
        {"SVGComponentTransferFunctionElement", "Amplitude", "amplitude", Kind::Number, "1"},
        {"SVGComponentTransferFunctionElement", "Exponent", "exponent", Kind::Number, "1"},
        {"SVGComponentTransferFunctionElement", "Offset", "offset", Kind::Number, "0"},
        {"SVGCursorElement", "X", "x", Kind::Length, "0", X},
        {"SVGCursorElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGEllipseElement", "Cx", "cx", Kind::Length, "0", X},
        {"SVGEllipseElement", "Cy", "cy", Kind::Length, "0", Y},
        {"SVGEllipseElement", "Rx", "rx", Kind::Length, "0", X},
        {"SVGEllipseElement", "Ry", "ry", Kind::Length, "0", Y},
        {"SVGFilterElement", "FilterUnits", "filterUnits", Kind::Enum, "objectBoundingBox", O, kUnits},
        {"SVGFilterElement", "PrimitiveUnits", "primitiveUnits", Kind::Enum, "userSpaceOnUse", O, kUnits},
        {"SVGFilterElement", "X", "x", Kind::Length, "-10%", X},
        {"SVGFilterElement", "Y", "y", Kind::Length, "-10%", Y},
        {"SVGFilterElement", "Width", "width", Kind::Length, "120%", X},
        {"SVGFilterElement", "Height", "height", Kind::Length, "120%", Y},
        {"SVGForeignObjectElement", "X", "x", Kind::Length, "0", X},
        {"SVGForeignObjectElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGForeignObjectElement", "Width", "width", Kind::Length, "0", X},
        {"SVGForeignObjectElement", "Height", "height", Kind::Length, "0", Y},
        {"SVGGeometryElement", "PathLength", "pathLength", Kind::Number, "0"},
        {"SVGGradientElement", "GradientUnits", "gradientUnits", Kind::Enum, "objectBoundingBox", O, kUnits},
        {"SVGGradientElement", "GradientTransform", "gradientTransform", Kind::TransformList},
        {"SVGGradientElement", "SpreadMethod", "spreadMethod", Kind::Enum, "pad", O, kSpread},
        {"SVGGraphicsElement", "Transform", "transform", Kind::TransformList},
        {"SVGImageElement", "X", "x", Kind::Length, "0", X},
        {"SVGImageElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGImageElement", "Width", "width", Kind::Length, "0", X},
        {"SVGImageElement", "Height", "height", Kind::Length, "0", Y},
        {"SVGLineElement", "X1", "x1", Kind::Length, "0", X},
        {"SVGLineElement", "Y1", "y1", Kind::Length, "0", Y},
        {"SVGLineElement", "X2", "x2", Kind::Length, "0", X},
        {"SVGLineElement", "Y2", "y2", Kind::Length, "0", Y},
        {"SVGLinearGradientElement", "X1", "x1", Kind::Length, "0%", X},
        {"SVGLinearGradientElement", "Y1", "y1", Kind::Length, "0%", Y},
        {"SVGLinearGradientElement", "X2", "x2", Kind::Length, "100%", X},
        {"SVGLinearGradientElement", "Y2", "y2", Kind::Length, "0%", Y},
        {"SVGMarkerElement", "RefX", "refX", Kind::Length, "0", X},
        {"SVGMarkerElement", "RefY", "refY", Kind::Length, "0", Y},
        {"SVGMarkerElement", "MarkerUnits", "markerUnits", Kind::Enum, "strokeWidth", O, kMarkerUnits},
        {"SVGMarkerElement", "MarkerWidth", "markerWidth", Kind::Length, "3", X},
        {"SVGMarkerElement", "MarkerHeight", "markerHeight", Kind::Length, "3", Y},
        {"SVGMarkerElement", "OrientType", "orient", Kind::OrientType},
        {"SVGMarkerElement", "OrientAngle", "orient", Kind::OrientAngle},
        {"SVGMaskElement", "MaskUnits", "maskUnits", Kind::Enum, "objectBoundingBox", O, kUnits},
        {"SVGMaskElement", "MaskContentUnits", "maskContentUnits", Kind::Enum, "userSpaceOnUse", O, kUnits},
        {"SVGMaskElement", "X", "x", Kind::Length, "-10%", X},
        {"SVGMaskElement", "Y", "y", Kind::Length, "-10%", Y},
        {"SVGMaskElement", "Width", "width", Kind::Length, "120%", X},
        {"SVGMaskElement", "Height", "height", Kind::Length, "120%", Y},
        {"SVGPatternElement", "PatternUnits", "patternUnits", Kind::Enum, "objectBoundingBox", O, kUnits},
        {"SVGPatternElement", "PatternContentUnits", "patternContentUnits", Kind::Enum, "userSpaceOnUse", O,
         kUnits},
        {"SVGPatternElement", "PatternTransform", "patternTransform", Kind::TransformList},
        {"SVGPatternElement", "X", "x", Kind::Length, "0", X},
        {"SVGPatternElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGPatternElement", "Width", "width", Kind::Length, "0", X},
        {"SVGPatternElement", "Height", "height", Kind::Length, "0", Y},
        {"SVGRadialGradientElement", "Cx", "cx", Kind::Length, "50%", X},
        {"SVGRadialGradientElement", "Cy", "cy", Kind::Length, "50%", Y},
        {"SVGRadialGradientElement", "R", "r", Kind::Length, "50%", O},
        // The focus defaults to the centre (the "cx" or "cy" attribute), looked up by the cell.
        {"SVGRadialGradientElement", "Fx", "fx", Kind::Length, "=cx", X},
        {"SVGRadialGradientElement", "Fy", "fy", Kind::Length, "=cy", Y},
        {"SVGRadialGradientElement", "Fr", "fr", Kind::Length, "0%", O},
        {"SVGRectElement", "X", "x", Kind::Length, "0", X},
        {"SVGRectElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGRectElement", "Width", "width", Kind::Length, "0", X},
        {"SVGRectElement", "Height", "height", Kind::Length, "0", Y},
        {"SVGRectElement", "Rx", "rx", Kind::Length, "0", X},
        {"SVGRectElement", "Ry", "ry", Kind::Length, "0", Y},
        {"SVGSVGElement", "X", "x", Kind::Length, "0", X},
        {"SVGSVGElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGSVGElement", "Width", "width", Kind::Length, "100%", X},
        {"SVGSVGElement", "Height", "height", Kind::Length, "100%", Y},
        {"SVGStopElement", "Offset", "offset", Kind::Number, "0"},
        {"SVGTextContentElement", "TextLength", "textLength", Kind::Length, "0", X},
        {"SVGTextContentElement", "LengthAdjust", "lengthAdjust", Kind::Enum, "spacing", O, kLengthAdjust},
        {"SVGTextPathElement", "StartOffset", "startOffset", Kind::Length, "0", X},
        {"SVGTextPathElement", "Method", "method", Kind::Enum, "align", O, kTextPathMethod},
        {"SVGTextPathElement", "Spacing", "spacing", Kind::Enum, "exact", O, kTextPathSpacing},
        {"SVGTextPositioningElement", "X", "x", Kind::LengthList, "", X},
        {"SVGTextPositioningElement", "Y", "y", Kind::LengthList, "", Y},
        {"SVGTextPositioningElement", "Dx", "dx", Kind::LengthList, "", X},
        {"SVGTextPositioningElement", "Dy", "dy", Kind::LengthList, "", Y},
        {"SVGTextPositioningElement", "Rotate", "rotate", Kind::NumberList},
        {"SVGUseElement", "X", "x", Kind::Length, "0", X},
        {"SVGUseElement", "Y", "y", Kind::Length, "0", Y},
        {"SVGUseElement", "Width", "width", Kind::Length, "0", X},
        {"SVGUseElement", "Height", "height", Kind::Length, "0", Y},
        {"SVGViewElement", "ViewTarget", "viewTarget", Kind::StringList},
    };
}

} // namespace

// Declared outside the unnamed namespace because the definition is in another source file; inside
// it, this would declare a different function, local to this file.
std::vector<Reflected> filter_rows(); // reflect_filters.cpp

// Joins the groups in a fixed order: shared interface rows, their copies for the aliased classes,
// element rows, then filter rows. Nothing is sorted and duplicates are not removed, so a class and
// property pair must be listed in one group only.
const std::vector<Reflected>& reflection_table() {
    // Built by the lambda on the first call and kept until the program ends. The language makes
    // this initialisation run once even when several threads call at the same time.
    static const std::vector<Reflected> table = [] {
        // The interface rows stay in the result under the interface's own name, beside the copies
        // made below.
        std::vector<Reflected> rows = shared_rows();
        // A second copy to search while rows grows. Looping over rows itself would break, because
        // push_back may move its storage and leave the loop's iterators and the row reference
        // dangling.
        std::vector<Reflected> shared = rows;
        // Compares each alias with every shared row. The 42 aliases match one row each, so the 10
        // shared rows become 52. An alias that matches nothing adds no row and raises no error.
        for (const Alias& alias : kAliases)
            for (const Reflected& row : shared)
                if (row.klass == alias.iface && row.property == alias.property) {
                    // Copied because the same shared row serves several aliases and must keep its
                    // interface name for the next match.
                    Reflected copy = row;
                    // Only the class changes. For SVGAElement and Href, the ISVGURIReference row
                    // keeps the attribute "href" and Kind::Href.
                    copy.klass = alias.klass;
                    // Goes into rows and not into shared, so a copy is never matched by a later
                    // alias.
                    rows.push_back(copy);
                }
        // The vector returned by the call is a temporary that the range-for keeps alive until the
        // loop ends; push_back copies each row out before then.
        for (Reflected& row : element_rows())
            rows.push_back(row);
        // Filter rows are added as they come, after the alias step, so aliases cannot refer to
        // them.
        for (Reflected& row : filter_rows())
            rows.push_back(row);
        // Ends the only stage in which the table can change; from here on it is const.
        return rows;
    }();
    // Returned by reference without a copy. The table never grows again, so references to its rows
    // stay valid for the rest of the program.
    return table;
}

} // namespace pexalo::standin::svg
