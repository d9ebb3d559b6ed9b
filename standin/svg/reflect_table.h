// The reflection table: every animated property of the element classes, of the interfaces they share and of
// the filter primitives, with its attribute, kind, value when absent and keywords. The defaults are the
// initial values of the SVG and Filter Effects standards; the one-or-two-number attributes (order, radius,
// stdDeviation, baseFrequency, kernelUnitLength) give one property per number.
//
// PEXALO_SVG_REFLECTED(ROW) calls ROW(module, class, property, row...) once for each property: `module` names
// the class's hook namespace (svg, filters, paths) and `row...` are the fields of its Reflected row after the
// class and property (reflect.h). Its entry points are made from it (reflect_hooks.cpp), so a row whose class
// or property the description lacks does not compile.
#pragma once

#include "standin/svg/reflect.h"

#include <vector>

namespace pexalo::standin::svg::reflection {

// Being inline, this is one object shared by every source file that includes the header. Eight
// rows use it: the clip path, primitive, mask content and pattern content units fall back to
// userSpaceOnUse (1), while the filter, gradient, mask and pattern units fall back to
// objectBoundingBox (2). The fallback is therefore written in each row, and the order of the list
// says nothing about defaults.
inline const std::vector<Keyword> kUnits = {{"userSpaceOnUse", 1}, {"objectBoundingBox", 2}};
// Used by SpreadMethod on SVGGradientElement, whose fallback pad is code 1. The row sits on the
// base class, so the linear and radial gradient classes have none of their own. The codes match
// the SVG DOM's spread method constants and must not be renumbered.
inline const std::vector<Keyword> kSpread = {{"pad", 1}, {"reflect", 2}, {"repeat", 3}};
// Only MarkerUnits uses this list, and its fallback is strokeWidth, code 2. The fallback for the
// marker's width and height is "3", so under that default, with a stroke 2 units wide, the marker
// measures 6 by 6 units; under userSpaceOnUse it would measure 3 by 3.
inline const std::vector<Keyword> kMarkerUnits = {{"userSpaceOnUse", 1}, {"strokeWidth", 2}};
// Used by LengthAdjust on SVGTextContentElement, next to TextLength. The fallback is spacing, code
// 1, which leaves the shape of the glyphs alone and adjusts only the gaps between them.
inline const std::vector<Keyword> kLengthAdjust = {{"spacing", 1}, {"spacingAndGlyphs", 2}};
// Used by the Method row of SVGTextPathElement, with align (1) as the fallback. Align turns each
// glyph to follow the path without bending it, while stretch lets the outline bend along the path.
inline const std::vector<Keyword> kTextPathMethod = {{"align", 1}, {"stretch", 2}};
// Used by the Spacing row of SVGTextPathElement. The fallback is exact, so an absent attribute
// stands for code 2; putting exact first in the list would not change that, because the row names
// its fallback by keyword.
inline const std::vector<Keyword> kTextPathSpacing = {{"auto", 1}, {"exact", 2}};
// Used by Type on SVGComponentTransferFunctionElement. The fallbacks of its sibling rows also
// leave a colour unchanged: linear with slope 1 and intercept 0 turns 0.4 into 1 * 0.4 + 0 = 0.4,
// and gamma with amplitude 1, exponent 1 and offset 0 turns it into 1 * 0.4^1 + 0 = 0.4. Changing
// one of those numbers would alter a function that names a type but leaves out its parameters.
inline const std::vector<Keyword> kTransferType = {
    {"identity", 1}, {"table", 2}, {"discrete", 3}, {"linear", 4}, {"gamma", 5}};
// Used by Mode on SVGFEBlendElement, with normal (1) as the fallback. The codes run from 1 to 16
// without a gap and follow the constants of the Filter Effects standard, so a keyword cannot be
// moved to another number without changing what callers receive. The hyphens in names such as
// "color-dodge" are part of the attribute value.
inline const std::vector<Keyword> kBlendMode = {
    {"normal", 1},     {"multiply", 2},    {"screen", 3},      {"darken", 4},
    {"lighten", 5},    {"overlay", 6},     {"color-dodge", 7}, {"color-burn", 8},
    {"hard-light", 9}, {"soft-light", 10}, {"difference", 11}, {"exclusion", 12},
    {"hue", 13},       {"saturation", 14}, {"color", 15},      {"luminosity", 16}};
// Used by Type on SVGFEColorMatrixElement, with matrix (1) as the fallback. The type decides how
// the Values row is to be understood: matrix takes 20 numbers, saturate and hueRotate take one,
// and luminanceToAlpha takes none. The Values row itself is a plain number list and carries no
// expected length.
inline const std::vector<Keyword> kColorMatrix = {
    {"matrix", 1}, {"saturate", 2}, {"hueRotate", 3}, {"luminanceToAlpha", 4}};
// "lighter" has no code of its own: it reads as unknown.
inline const std::vector<Keyword> kComposite = {{"over", 1}, {"in", 2},      {"out", 3},       {"atop", 4},
                                                {"xor", 5},  {"lighter", 0}, {"arithmetic", 6}};
// Used by EdgeMode on SVGFEConvolveMatrixElement, with duplicate (1) as the fallback. It governs
// the pixels that the kernel needs beyond the edge of the image: with a kernel 3 wide centred on
// column 0, column -1 is read as column 0 under duplicate, as the last column under wrap and as
// transparent black under none.
inline const std::vector<Keyword> kEdgeMode = {{"duplicate", 1}, {"wrap", 2}, {"none", 3}};
// Shared by the XChannelSelector and YChannelSelector rows of SVGFEDisplacementMapElement. Both
// fall back to "A", the last entry, so an absent selector stands for code 4. The keywords are
// capital letters, and SVG compares such attribute values with regard to case, so "r" is not the
// same as "R".
inline const std::vector<Keyword> kChannel = {{"R", 1}, {"G", 2}, {"B", 3}, {"A", 4}};
// Used by the "operator" attribute of SVGFEMorphologyElement. SVGFECompositeElement has an
// attribute of the same name with another list, where code 1 is over and not erode. This is why
// the keywords hang on the row: an attribute name alone does not settle what a code means.
inline const std::vector<Keyword> kMorphology = {{"erode", 1}, {"dilate", 2}};
// Used by Type on SVGFETurbulenceElement, whose fallback turbulence is the second entry, code 2.
// Three classes in the table have an attribute called "type", each with its own list: code 2 is
// table for a transfer function, saturate for a colour matrix and turbulence here.
inline const std::vector<Keyword> kTurbulence = {{"fractalNoise", 1}, {"turbulence", 2}};
// Used by StitchTiles on SVGFETurbulenceElement. The fallback is noStitch, code 2, so this
// attribute is another one whose default is not the first keyword.
inline const std::vector<Keyword> kStitch = {{"stitch", 1}, {"noStitch", 2}};

// The rows write these names and the keyword lists without a qualifier, so code that uses the row
// fields as values must have the reflection namespace in scope. The letters also appear as
// property names: in ROW(svg, SVGRectElement, X, "x", Kind::Length, "0", X) the first X is only a
// token naming the property, while the last is this constant. A macro called X, Y or O defined
// earlier would break both. Unlike the inline lists above, each source file gets its own copy of
// these constants, which does no harm for plain values.
constexpr Axis X = Axis::X, Y = Axis::Y, O = Axis::Other;

} // namespace pexalo::standin::svg::reflection

// The properties that several classes share, each under the name of its interface and again under the names
// of the classes that declare it as their own.
#define PEXALO_SVG_REQUIRED_FEATURES(ROW, MODULE, CLASS)                                                     \
    ROW(MODULE, CLASS, RequiredFeatures, "requiredFeatures", Kind::StringList)
// Expanded next to the features and language macros for ISVGTests and for the five classes that
// declare these properties themselves: SVGAnimationElement, SVGCursorElement, SVGGraphicsElement,
// SVGMaskElement and SVGPatternElement. The row stops after the kind, so the fallback and later
// fields take whatever defaults Reflected gives them.
#define PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, MODULE, CLASS)                                                   \
    ROW(MODULE, CLASS, RequiredExtensions, "requiredExtensions", Kind::StringList)
// The kind differs from that of its two companions because SVG separates the languages with
// commas, as in "en, fr", while required extensions are separated by spaces. Giving this row
// StringList would use the wrong separator rule for the attribute.
#define PEXALO_SVG_SYSTEM_LANGUAGE(ROW, MODULE, CLASS)                                                       \
    ROW(MODULE, CLASS, SystemLanguage, "systemLanguage", Kind::CommaList)
// Expanded for ISVGURIReference and ten classes, all in the svg module. SVGFEImageElement also has
// an Href property, but its row is written out further down because it belongs to the filters
// module and states a fallback. A change to the attribute or kind here therefore has to be
// repeated there.
#define PEXALO_SVG_HREF(ROW, MODULE, CLASS) ROW(MODULE, CLASS, Href, "href", Kind::Href)
// Separate from the aspect ratio macro because the two do not always go together: SVGImageElement
// declares PreserveAspectRatio but has no ViewBox. No fallback is given, so the row itself offers
// no rectangle to use when the attribute is absent.
#define PEXALO_SVG_VIEW_BOX(ROW, MODULE, CLASS) ROW(MODULE, CLASS, ViewBox, "viewBox", Kind::Rect)
// The fallback scales evenly until the whole view box fits, then centres it. A view box of 100 by
// 50 in an area of 200 by 200 allows scales of 2 and 4; the smaller one, 2, gives 200 by 100, with
// 50 units left free above and below. The same string is written again in the SVGFEImageElement
// row, so the two must be changed together.
#define PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, MODULE, CLASS)                                                 \
    ROW(MODULE, CLASS, PreserveAspectRatio, "preserveAspectRatio", Kind::AspectRatio, "xMidYMid meet")
// Expanded for ISVGAnimatedPoints, SVGPolygonElement and SVGPolylineElement, each time together
// with the animated macro below.
#define PEXALO_SVG_POINTS(ROW, MODULE, CLASS) ROW(MODULE, CLASS, Points, "points", Kind::PointList)
// Reads the same "points" attribute as the macro above. Only the property name and the kind
// differ, so the kind must stay AnimPointList: with PointList the two rows could no longer be told
// apart by anything but their name.
#define PEXALO_SVG_ANIMATED_POINTS(ROW, MODULE, CLASS)                                                       \
    ROW(MODULE, CLASS, AnimatedPoints, "points", Kind::AnimPointList)
// This property is the reason for the MODULE argument. It is expanded with paths for
// ISVGAnimatedPathData but with svg for SVGPathElement, so the module cannot be fixed inside the
// macro or worked out from the property. A wrong module would name the class in a hook namespace
// that is not its own.
#define PEXALO_SVG_PATH_SEG_LIST(ROW, MODULE, CLASS) ROW(MODULE, CLASS, PathSegList, "d", Kind::PathSegList)
// The animated partner of the row above, reading the same "d" attribute with a kind of its own. It
// takes the same module as its partner in both places: paths for the interface and svg for the
// class.
#define PEXALO_SVG_ANIMATED_PATH_SEG_LIST(ROW, MODULE, CLASS)                                                \
    ROW(MODULE, CLASS, AnimatedPathSegList, "d", Kind::AnimPathSegList)

// The standard attributes of a filter primitive (x, y, width, height, result), and with them "in".
#define PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, CLASS)                                                           \
    ROW(filters, CLASS, X, "x", Kind::Length, "0%", X)                                                       \
    ROW(filters, CLASS, Y, "y", Kind::Length, "0%", Y)                                                       \
    ROW(filters, CLASS, Width, "width", Kind::Length, "100%", X)                                             \
    ROW(filters, CLASS, Height, "height", Kind::Length, "100%", Y)                                           \
    ROW(filters, CLASS, Result, "result", Kind::String, "")
// Thirteen primitives use this macro. SVGFEFloodElement, SVGFEImageElement, SVGFEMergeElement and
// SVGFETurbulenceElement take only the standard attributes, since they have no "in" of their own;
// a merge gets its inputs from its SVGFEMergeNodeElement children, which have their own In1 row at
// the end of the table. The property is called In1 although the attribute is "in". Primitives with
// a second input add an In2 row separately. Do not expand both macros for one class: this one
// already includes the five standard rows, which would then appear twice.
#define PEXALO_SVG_PRIMITIVE_IN(ROW, CLASS)                                                                  \
    PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, CLASS)                                                               \
    ROW(filters, CLASS, In1, "in", Kind::String, "")

// The two numbers of a one-or-two-number attribute as the properties <PROPERTY>X and <PROPERTY>Y.
#define PEXALO_SVG_NUMBER_PAIR(ROW, CLASS, PROPERTY, ATTRIBUTE, FALLBACK)                                    \
    ROW(filters, CLASS, PROPERTY##X, ATTRIBUTE, Kind::NumberPart, FALLBACK, O, {}, 0)                        \
    ROW(filters, CLASS, PROPERTY##Y, ATTRIBUTE, Kind::NumberPart, FALLBACK, O, {}, 1)
// Pasting X and Y onto the name turns Order into OrderX and OrderY, both reading "order", with
// index 0 or 1 picking the number. The empty braces fill the keyword field so that the index lands
// in its place. One fallback serves both halves, so an absent order gives a 3 by 3 kernel. The
// TargetX and TargetY rows use the same indexes with Derived::HalfOrder: by the standard the
// target is half the order rounded down, so 3 gives 1, which equals their fallback, and 5 gives 2.
#define PEXALO_SVG_INTEGER_PAIR(ROW, CLASS, PROPERTY, ATTRIBUTE, FALLBACK)                                   \
    ROW(filters, CLASS, PROPERTY##X, ATTRIBUTE, Kind::IntegerPart, FALLBACK, O, {}, 0)                       \
    ROW(filters, CLASS, PROPERTY##Y, ATTRIBUTE, Kind::IntegerPart, FALLBACK, O, {}, 1)

// ROW must accept a variable number of arguments: a row may stop after its kind or run on through
// fallback, axis, keywords, index and Derived. Nothing stands between the rows, so ROW has to
// supply any comma or semicolon itself. Every line but the last ends in a backslash, and notes
// inside must be block comments, because a line comment would swallow all the rows joined after
// it. Derived marks defaults that depend on other attributes: by the standard, an absent divisor
// is the sum of the kernel, 9 for nine ones, or 1 if the sum is 0.
#define PEXALO_SVG_REFLECTED(ROW)                                                                            \
    PEXALO_SVG_REQUIRED_FEATURES(ROW, svg, ISVGTests)                                                        \
    PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, svg, ISVGTests)                                                      \
    PEXALO_SVG_SYSTEM_LANGUAGE(ROW, svg, ISVGTests)                                                          \
    PEXALO_SVG_HREF(ROW, svg, ISVGURIReference)                                                              \
    PEXALO_SVG_VIEW_BOX(ROW, svg, ISVGFitToViewBox)                                                          \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, ISVGFitToViewBox)                                             \
    PEXALO_SVG_POINTS(ROW, svg, ISVGAnimatedPoints)                                                          \
    PEXALO_SVG_ANIMATED_POINTS(ROW, svg, ISVGAnimatedPoints)                                                 \
    PEXALO_SVG_PATH_SEG_LIST(ROW, paths, ISVGAnimatedPathData)                                               \
    PEXALO_SVG_ANIMATED_PATH_SEG_LIST(ROW, paths, ISVGAnimatedPathData)                                      \
    PEXALO_SVG_HREF(ROW, svg, SVGAElement)                                                                   \
    PEXALO_SVG_REQUIRED_FEATURES(ROW, svg, SVGAnimationElement)                                              \
    PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, svg, SVGAnimationElement)                                            \
    PEXALO_SVG_SYSTEM_LANGUAGE(ROW, svg, SVGAnimationElement)                                                \
    PEXALO_SVG_HREF(ROW, svg, SVGCursorElement)                                                              \
    PEXALO_SVG_REQUIRED_FEATURES(ROW, svg, SVGCursorElement)                                                 \
    PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, svg, SVGCursorElement)                                               \
    PEXALO_SVG_SYSTEM_LANGUAGE(ROW, svg, SVGCursorElement)                                                   \
    PEXALO_SVG_HREF(ROW, svg, SVGFilterElement)                                                              \
    PEXALO_SVG_HREF(ROW, svg, SVGGradientElement)                                                            \
    PEXALO_SVG_REQUIRED_FEATURES(ROW, svg, SVGGraphicsElement)                                               \
    PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, svg, SVGGraphicsElement)                                             \
    PEXALO_SVG_SYSTEM_LANGUAGE(ROW, svg, SVGGraphicsElement)                                                 \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, SVGImageElement)                                              \
    PEXALO_SVG_HREF(ROW, svg, SVGImageElement)                                                               \
    PEXALO_SVG_HREF(ROW, svg, SVGMPathElement)                                                               \
    PEXALO_SVG_VIEW_BOX(ROW, svg, SVGMarkerElement)                                                          \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, SVGMarkerElement)                                             \
    PEXALO_SVG_REQUIRED_FEATURES(ROW, svg, SVGMaskElement)                                                   \
    PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, svg, SVGMaskElement)                                                 \
    PEXALO_SVG_SYSTEM_LANGUAGE(ROW, svg, SVGMaskElement)                                                     \
    PEXALO_SVG_PATH_SEG_LIST(ROW, svg, SVGPathElement)                                                       \
    PEXALO_SVG_ANIMATED_PATH_SEG_LIST(ROW, svg, SVGPathElement)                                              \
    PEXALO_SVG_HREF(ROW, svg, SVGPatternElement)                                                             \
    PEXALO_SVG_REQUIRED_FEATURES(ROW, svg, SVGPatternElement)                                                \
    PEXALO_SVG_REQUIRED_EXTENSIONS(ROW, svg, SVGPatternElement)                                              \
    PEXALO_SVG_SYSTEM_LANGUAGE(ROW, svg, SVGPatternElement)                                                  \
    PEXALO_SVG_VIEW_BOX(ROW, svg, SVGPatternElement)                                                         \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, SVGPatternElement)                                            \
    PEXALO_SVG_POINTS(ROW, svg, SVGPolygonElement)                                                           \
    PEXALO_SVG_ANIMATED_POINTS(ROW, svg, SVGPolygonElement)                                                  \
    PEXALO_SVG_POINTS(ROW, svg, SVGPolylineElement)                                                          \
    PEXALO_SVG_ANIMATED_POINTS(ROW, svg, SVGPolylineElement)                                                 \
    PEXALO_SVG_VIEW_BOX(ROW, svg, SVGSVGElement)                                                             \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, SVGSVGElement)                                                \
    PEXALO_SVG_HREF(ROW, svg, SVGScriptElement)                                                              \
    PEXALO_SVG_VIEW_BOX(ROW, svg, SVGSymbolElement)                                                          \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, SVGSymbolElement)                                             \
    PEXALO_SVG_HREF(ROW, svg, SVGTextPathElement)                                                            \
    PEXALO_SVG_HREF(ROW, svg, SVGUseElement)                                                                 \
    PEXALO_SVG_VIEW_BOX(ROW, svg, SVGViewElement)                                                            \
    PEXALO_SVG_PRESERVE_ASPECT_RATIO(ROW, svg, SVGViewElement)                                               \
    ROW(svg, SVGElement, ClassName, "class", Kind::String)                                                   \
    ROW(svg, SVGAElement, Target, "target", Kind::String)                                                    \
    ROW(svg, SVGCircleElement, Cx, "cx", Kind::Length, "0", X)                                               \
    ROW(svg, SVGCircleElement, Cy, "cy", Kind::Length, "0", Y)                                               \
    ROW(svg, SVGCircleElement, R, "r", Kind::Length, "0", O)                                                 \
    ROW(svg, SVGClipPathElement, ClipPathUnits, "clipPathUnits", Kind::Enum, "userSpaceOnUse", O, kUnits)    \
    ROW(svg, SVGClipPathElement, Transform, "transform", Kind::TransformList)                                \
    ROW(svg, SVGComponentTransferFunctionElement, Type, "type", Kind::Enum, "identity", O, kTransferType)    \
    ROW(svg, SVGComponentTransferFunctionElement, TableValues, "tableValues", Kind::NumberList)              \
    ROW(svg, SVGComponentTransferFunctionElement, Slope, "slope", Kind::Number, "1")                         \
    ROW(svg, SVGComponentTransferFunctionElement, Intercept, "intercept", Kind::Number, "0")                 \
    ROW(svg, SVGComponentTransferFunctionElement, Amplitude, "amplitude", Kind::Number, "1")                 \
    ROW(svg, SVGComponentTransferFunctionElement, Exponent, "exponent", Kind::Number, "1")                   \
    ROW(svg, SVGComponentTransferFunctionElement, Offset, "offset", Kind::Number, "0")                       \
    ROW(svg, SVGCursorElement, X, "x", Kind::Length, "0", X)                                                 \
    ROW(svg, SVGCursorElement, Y, "y", Kind::Length, "0", Y)                                                 \
    ROW(svg, SVGEllipseElement, Cx, "cx", Kind::Length, "0", X)                                              \
    ROW(svg, SVGEllipseElement, Cy, "cy", Kind::Length, "0", Y)                                              \
    ROW(svg, SVGEllipseElement, Rx, "rx", Kind::Length, "0", X)                                              \
    ROW(svg, SVGEllipseElement, Ry, "ry", Kind::Length, "0", Y)                                              \
    ROW(svg, SVGFilterElement, FilterUnits, "filterUnits", Kind::Enum, "objectBoundingBox", O, kUnits)       \
    ROW(svg, SVGFilterElement, PrimitiveUnits, "primitiveUnits", Kind::Enum, "userSpaceOnUse", O, kUnits)    \
    ROW(svg, SVGFilterElement, X, "x", Kind::Length, "-10%", X)                                              \
    ROW(svg, SVGFilterElement, Y, "y", Kind::Length, "-10%", Y)                                              \
    ROW(svg, SVGFilterElement, Width, "width", Kind::Length, "120%", X)                                      \
    ROW(svg, SVGFilterElement, Height, "height", Kind::Length, "120%", Y)                                    \
    ROW(svg, SVGForeignObjectElement, X, "x", Kind::Length, "0", X)                                          \
    ROW(svg, SVGForeignObjectElement, Y, "y", Kind::Length, "0", Y)                                          \
    ROW(svg, SVGForeignObjectElement, Width, "width", Kind::Length, "0", X)                                  \
    ROW(svg, SVGForeignObjectElement, Height, "height", Kind::Length, "0", Y)                                \
    ROW(svg, SVGGeometryElement, PathLength, "pathLength", Kind::Number, "0")                                \
    ROW(svg, SVGGradientElement, GradientUnits, "gradientUnits", Kind::Enum, "objectBoundingBox", O, kUnits) \
    ROW(svg, SVGGradientElement, GradientTransform, "gradientTransform", Kind::TransformList)                \
    ROW(svg, SVGGradientElement, SpreadMethod, "spreadMethod", Kind::Enum, "pad", O, kSpread)                \
    ROW(svg, SVGGraphicsElement, Transform, "transform", Kind::TransformList)                                \
    ROW(svg, SVGImageElement, X, "x", Kind::Length, "0", X)                                                  \
    ROW(svg, SVGImageElement, Y, "y", Kind::Length, "0", Y)                                                  \
    ROW(svg, SVGImageElement, Width, "width", Kind::Length, "0", X)                                          \
    ROW(svg, SVGImageElement, Height, "height", Kind::Length, "0", Y)                                        \
    ROW(svg, SVGLineElement, X1, "x1", Kind::Length, "0", X)                                                 \
    ROW(svg, SVGLineElement, Y1, "y1", Kind::Length, "0", Y)                                                 \
    ROW(svg, SVGLineElement, X2, "x2", Kind::Length, "0", X)                                                 \
    ROW(svg, SVGLineElement, Y2, "y2", Kind::Length, "0", Y)                                                 \
    ROW(svg, SVGLinearGradientElement, X1, "x1", Kind::Length, "0%", X)                                      \
    ROW(svg, SVGLinearGradientElement, Y1, "y1", Kind::Length, "0%", Y)                                      \
    ROW(svg, SVGLinearGradientElement, X2, "x2", Kind::Length, "100%", X)                                    \
    ROW(svg, SVGLinearGradientElement, Y2, "y2", Kind::Length, "0%", Y)                                      \
    ROW(svg, SVGMarkerElement, RefX, "refX", Kind::Length, "0", X)                                           \
    ROW(svg, SVGMarkerElement, RefY, "refY", Kind::Length, "0", Y)                                           \
    ROW(svg, SVGMarkerElement, MarkerUnits, "markerUnits", Kind::Enum, "strokeWidth", O, kMarkerUnits)       \
    ROW(svg, SVGMarkerElement, MarkerWidth, "markerWidth", Kind::Length, "3", X)                             \
    ROW(svg, SVGMarkerElement, MarkerHeight, "markerHeight", Kind::Length, "3", Y)                           \
    ROW(svg, SVGMarkerElement, OrientType, "orient", Kind::OrientType, "0")                                  \
    ROW(svg, SVGMarkerElement, OrientAngle, "orient", Kind::OrientAngle, "0")                                \
    ROW(svg, SVGMaskElement, MaskUnits, "maskUnits", Kind::Enum, "objectBoundingBox", O, kUnits)             \
    ROW(svg, SVGMaskElement, MaskContentUnits, "maskContentUnits", Kind::Enum, "userSpaceOnUse", O, kUnits)  \
    ROW(svg, SVGMaskElement, X, "x", Kind::Length, "-10%", X)                                                \
    ROW(svg, SVGMaskElement, Y, "y", Kind::Length, "-10%", Y)                                                \
    ROW(svg, SVGMaskElement, Width, "width", Kind::Length, "120%", X)                                        \
    ROW(svg, SVGMaskElement, Height, "height", Kind::Length, "120%", Y)                                      \
    ROW(svg, SVGPatternElement, PatternUnits, "patternUnits", Kind::Enum, "objectBoundingBox", O, kUnits)    \
    ROW(svg, SVGPatternElement, PatternContentUnits, "patternContentUnits", Kind::Enum, "userSpaceOnUse", O, \
        kUnits)                                                                                              \
    ROW(svg, SVGPatternElement, PatternTransform, "patternTransform", Kind::TransformList)                   \
    ROW(svg, SVGPatternElement, X, "x", Kind::Length, "0", X)                                                \
    ROW(svg, SVGPatternElement, Y, "y", Kind::Length, "0", Y)                                                \
    ROW(svg, SVGPatternElement, Width, "width", Kind::Length, "0", X)                                        \
    ROW(svg, SVGPatternElement, Height, "height", Kind::Length, "0", Y)                                      \
    ROW(svg, SVGRadialGradientElement, Cx, "cx", Kind::Length, "50%", X)                                     \
    ROW(svg, SVGRadialGradientElement, Cy, "cy", Kind::Length, "50%", Y)                                     \
    ROW(svg, SVGRadialGradientElement, R, "r", Kind::Length, "50%", O)                                       \
    /* The focus defaults to the centre (the "cx" or "cy" attribute). */                                     \
    ROW(svg, SVGRadialGradientElement, Fx, "fx", Kind::Length, "50%", X, {}, 0, Derived::Centre)             \
    ROW(svg, SVGRadialGradientElement, Fy, "fy", Kind::Length, "50%", Y, {}, 0, Derived::Centre)             \
    ROW(svg, SVGRadialGradientElement, Fr, "fr", Kind::Length, "0%", O)                                      \
    ROW(svg, SVGRectElement, X, "x", Kind::Length, "0", X)                                                   \
    ROW(svg, SVGRectElement, Y, "y", Kind::Length, "0", Y)                                                   \
    ROW(svg, SVGRectElement, Width, "width", Kind::Length, "0", X)                                           \
    ROW(svg, SVGRectElement, Height, "height", Kind::Length, "0", Y)                                         \
    ROW(svg, SVGRectElement, Rx, "rx", Kind::Length, "0", X)                                                 \
    ROW(svg, SVGRectElement, Ry, "ry", Kind::Length, "0", Y)                                                 \
    ROW(svg, SVGSVGElement, X, "x", Kind::Length, "0", X)                                                    \
    ROW(svg, SVGSVGElement, Y, "y", Kind::Length, "0", Y)                                                    \
    ROW(svg, SVGSVGElement, Width, "width", Kind::Length, "100%", X)                                         \
    ROW(svg, SVGSVGElement, Height, "height", Kind::Length, "100%", Y)                                       \
    ROW(svg, SVGStopElement, Offset, "offset", Kind::Number, "0")                                            \
    ROW(svg, SVGTextContentElement, TextLength, "textLength", Kind::Length, "0", X)                          \
    ROW(svg, SVGTextContentElement, LengthAdjust, "lengthAdjust", Kind::Enum, "spacing", O, kLengthAdjust)   \
    ROW(svg, SVGTextPathElement, StartOffset, "startOffset", Kind::Length, "0", X)                           \
    ROW(svg, SVGTextPathElement, Method, "method", Kind::Enum, "align", O, kTextPathMethod)                  \
    ROW(svg, SVGTextPathElement, Spacing, "spacing", Kind::Enum, "exact", O, kTextPathSpacing)               \
    ROW(svg, SVGTextPositioningElement, X, "x", Kind::LengthList, "", X)                                     \
    ROW(svg, SVGTextPositioningElement, Y, "y", Kind::LengthList, "", Y)                                     \
    ROW(svg, SVGTextPositioningElement, Dx, "dx", Kind::LengthList, "", X)                                   \
    ROW(svg, SVGTextPositioningElement, Dy, "dy", Kind::LengthList, "", Y)                                   \
    ROW(svg, SVGTextPositioningElement, Rotate, "rotate", Kind::NumberList)                                  \
    ROW(svg, SVGUseElement, X, "x", Kind::Length, "0", X)                                                    \
    ROW(svg, SVGUseElement, Y, "y", Kind::Length, "0", Y)                                                    \
    ROW(svg, SVGUseElement, Width, "width", Kind::Length, "0", X)                                            \
    ROW(svg, SVGUseElement, Height, "height", Kind::Length, "0", Y)                                          \
    ROW(svg, SVGViewElement, ViewTarget, "viewTarget", Kind::StringList)                                     \
    PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, ISVGFilterPrimitiveStandardAttributes)                               \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEBlendElement)                                                          \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEColorMatrixElement)                                                    \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEComponentTransferElement)                                              \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFECompositeElement)                                                      \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEConvolveMatrixElement)                                                 \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEDiffuseLightingElement)                                                \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEDisplacementMapElement)                                                \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEDropShadowElement)                                                     \
    PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, SVGFEFloodElement)                                                   \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEGaussianBlurElement)                                                   \
    PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, SVGFEImageElement)                                                   \
    PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, SVGFEMergeElement)                                                   \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEMorphologyElement)                                                     \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFEOffsetElement)                                                         \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFESpecularLightingElement)                                               \
    PEXALO_SVG_PRIMITIVE_IN(ROW, SVGFETileElement)                                                           \
    PEXALO_SVG_STANDARD_ATTRIBUTES(ROW, SVGFETurbulenceElement)                                              \
    ROW(filters, SVGFEBlendElement, In2, "in2", Kind::String, "")                                            \
    ROW(filters, SVGFEBlendElement, Mode, "mode", Kind::Enum, "normal", O, kBlendMode)                       \
    ROW(filters, SVGFEColorMatrixElement, Type, "type", Kind::Enum, "matrix", O, kColorMatrix)               \
    ROW(filters, SVGFEColorMatrixElement, Values, "values", Kind::NumberList, "")                            \
    ROW(filters, SVGFECompositeElement, In2, "in2", Kind::String, "")                                        \
    ROW(filters, SVGFECompositeElement, Operator, "operator", Kind::Enum, "over", O, kComposite)             \
    ROW(filters, SVGFECompositeElement, K1, "k1", Kind::Number, "0")                                         \
    ROW(filters, SVGFECompositeElement, K2, "k2", Kind::Number, "0")                                         \
    ROW(filters, SVGFECompositeElement, K3, "k3", Kind::Number, "0")                                         \
    ROW(filters, SVGFECompositeElement, K4, "k4", Kind::Number, "0")                                         \
    ROW(filters, SVGFEImageElement, Href, "href", Kind::Href, "")                                            \
    ROW(filters, SVGFEImageElement, PreserveAspectRatio, "preserveAspectRatio", Kind::AspectRatio,           \
        "xMidYMid meet")                                                                                     \
    PEXALO_SVG_INTEGER_PAIR(ROW, SVGFEConvolveMatrixElement, Order, "order", "3")                            \
    ROW(filters, SVGFEConvolveMatrixElement, KernelMatrix, "kernelMatrix", Kind::NumberList, "")             \
    ROW(filters, SVGFEConvolveMatrixElement, Divisor, "divisor", Kind::Number, "1", O, {}, 0,                \
        Derived::KernelSum)                                                                                  \
    ROW(filters, SVGFEConvolveMatrixElement, Bias, "bias", Kind::Number, "0")                                \
    ROW(filters, SVGFEConvolveMatrixElement, TargetX, "targetX", Kind::Integer, "1", O, {}, 0,               \
        Derived::HalfOrder)                                                                                  \
    ROW(filters, SVGFEConvolveMatrixElement, TargetY, "targetY", Kind::Integer, "1", O, {}, 1,               \
        Derived::HalfOrder)                                                                                  \
    ROW(filters, SVGFEConvolveMatrixElement, EdgeMode, "edgeMode", Kind::Enum, "duplicate", O, kEdgeMode)    \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFEConvolveMatrixElement, KernelUnitLength, "kernelUnitLength", "0")       \
    ROW(filters, SVGFEConvolveMatrixElement, PreserveAlpha, "preserveAlpha", Kind::Boolean, "false")         \
    ROW(filters, SVGFEDisplacementMapElement, In2, "in2", Kind::String, "")                                  \
    ROW(filters, SVGFEDisplacementMapElement, Scale, "scale", Kind::Number, "0")                             \
    ROW(filters, SVGFEDisplacementMapElement, XChannelSelector, "xChannelSelector", Kind::Enum, "A", O,      \
        kChannel)                                                                                            \
    ROW(filters, SVGFEDisplacementMapElement, YChannelSelector, "yChannelSelector", Kind::Enum, "A", O,      \
        kChannel)                                                                                            \
    ROW(filters, SVGFEMorphologyElement, Operator, "operator", Kind::Enum, "erode", O, kMorphology)          \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFEMorphologyElement, Radius, "radius", "0")                               \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFETurbulenceElement, BaseFrequency, "baseFrequency", "0")                 \
    ROW(filters, SVGFETurbulenceElement, NumOctaves, "numOctaves", Kind::Integer, "1")                       \
    ROW(filters, SVGFETurbulenceElement, Seed, "seed", Kind::Number, "0")                                    \
    ROW(filters, SVGFETurbulenceElement, StitchTiles, "stitchTiles", Kind::Enum, "noStitch", O, kStitch)     \
    ROW(filters, SVGFETurbulenceElement, Type, "type", Kind::Enum, "turbulence", O, kTurbulence)             \
    ROW(filters, SVGFEDiffuseLightingElement, SurfaceScale, "surfaceScale", Kind::Number, "1")               \
    ROW(filters, SVGFEDiffuseLightingElement, DiffuseConstant, "diffuseConstant", Kind::Number, "1")         \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFEDiffuseLightingElement, KernelUnitLength, "kernelUnitLength", "0")      \
    ROW(filters, SVGFESpecularLightingElement, SurfaceScale, "surfaceScale", Kind::Number, "1")              \
    ROW(filters, SVGFESpecularLightingElement, SpecularConstant, "specularConstant", Kind::Number, "1")      \
    ROW(filters, SVGFESpecularLightingElement, SpecularExponent, "specularExponent", Kind::Number, "1")      \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFESpecularLightingElement, KernelUnitLength, "kernelUnitLength", "0")     \
    ROW(filters, SVGFEDropShadowElement, Dx, "dx", Kind::Number, "2")                                        \
    ROW(filters, SVGFEDropShadowElement, Dy, "dy", Kind::Number, "2")                                        \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFEDropShadowElement, StdDeviation, "stdDeviation", "2")                   \
    PEXALO_SVG_NUMBER_PAIR(ROW, SVGFEGaussianBlurElement, StdDeviation, "stdDeviation", "0")                 \
    ROW(filters, SVGFEOffsetElement, Dx, "dx", Kind::Number, "0")                                            \
    ROW(filters, SVGFEOffsetElement, Dy, "dy", Kind::Number, "0")                                            \
    ROW(filters, SVGFEDistantLightElement, Azimuth, "azimuth", Kind::Number, "0")                            \
    ROW(filters, SVGFEDistantLightElement, Elevation, "elevation", Kind::Number, "0")                        \
    ROW(filters, SVGFEPointLightElement, X, "x", Kind::Number, "0")                                          \
    ROW(filters, SVGFEPointLightElement, Y, "y", Kind::Number, "0")                                          \
    ROW(filters, SVGFEPointLightElement, Z, "z", Kind::Number, "0")                                          \
    ROW(filters, SVGFESpotLightElement, X, "x", Kind::Number, "0")                                           \
    ROW(filters, SVGFESpotLightElement, Y, "y", Kind::Number, "0")                                           \
    ROW(filters, SVGFESpotLightElement, Z, "z", Kind::Number, "0")                                           \
    ROW(filters, SVGFESpotLightElement, PointsAtX, "pointsAtX", Kind::Number, "0")                           \
    ROW(filters, SVGFESpotLightElement, PointsAtY, "pointsAtY", Kind::Number, "0")                           \
    ROW(filters, SVGFESpotLightElement, PointsAtZ, "pointsAtZ", Kind::Number, "0")                           \
    ROW(filters, SVGFESpotLightElement, SpecularExponent, "specularExponent", Kind::Number, "1")             \
    ROW(filters, SVGFESpotLightElement, LimitingConeAngle, "limitingConeAngle", Kind::Number, "0")           \
    ROW(filters, SVGFEMergeNodeElement, In1, "in", Kind::String, "")
