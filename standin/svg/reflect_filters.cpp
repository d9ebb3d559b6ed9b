// The reflected properties of the filter primitive elements and their light sources, with the initial
// values of the Filter Effects standard. The one-or-two-number attributes (order, radius, stdDeviation,
// baseFrequency, kernelUnitLength) give one property per number.
#include "standin/svg/reflect.h"

namespace pexalo::standin::svg {
namespace {

// In these tables codes start at 1, which leaves 0 for a value the object model doesn't know;
// enum_out refuses to write 0. The pairs work both ways: "color-dodge" reads as 7, and setting 7
// writes "color-dodge". Changing a code changes the number callers see, while the order of the
// entries has no effect.
const std::vector<Keyword> kBlendMode = {
    {"normal", 1},     {"multiply", 2},    {"screen", 3},      {"darken", 4},
    {"lighten", 5},    {"overlay", 6},     {"color-dodge", 7}, {"color-burn", 8},
    {"hard-light", 9}, {"soft-light", 10}, {"difference", 11}, {"exclusion", 12},
    {"hue", 13},       {"saturation", 14}, {"color", 15},      {"luminosity", 16}};
// Keywords are compared exactly by enum_in, so the capitals count: "huerotate" is not "hueRotate"
// and makes the attribute invalid.
const std::vector<Keyword> kColorMatrix = {
    {"matrix", 1}, {"saturate", 2}, {"hueRotate", 3}, {"luminanceToAlpha", 4}};
// The "in" here is a compositing operator, unrelated to the "in" attribute that names an input.
const std::vector<Keyword> kComposite = {{"over", 1}, {"in", 2},  {"out", 3},
                                         {"atop", 4}, {"xor", 5}, {"arithmetic", 6}};
// "none" is a keyword with a code of its own, not the absence of a value: a missing edgeMode falls
// back to "duplicate", code 1.
const std::vector<Keyword> kEdgeMode = {{"duplicate", 1}, {"wrap", 2}, {"none", 3}};
const std::vector<Keyword> kChannel = {{"R", 1}, {"G", 2}, {"B", 3}, {"A", 4}};
const std::vector<Keyword> kMorphology = {{"erode", 1}, {"dilate", 2}};
const std::vector<Keyword> kTurbulence = {{"fractalNoise", 1}, {"turbulence", 2}};
// The default of a property is the fallback text in its row, not the first entry here: stitchTiles
// falls back to "noStitch", which is code 2.
const std::vector<Keyword> kStitch = {{"stitch", 1}, {"noStitch", 2}};

// Short names for the rows below. Reflected is filled by position and its axis stands before its
// keywords, so a row with keywords or a part must pass O to reach them, even though it holds no
// length.
constexpr Axis X = Axis::X, Y = Axis::Y, O = Axis::Other;

// The primitives: each has the standard attributes (x, y, width, height, result), most an "in" too.
struct Primitive {
    std::string_view klass;
    // When true, filter_rows adds an In1 property over the "in" attribute. A second input is not
    // covered by this flag; In2 has rows of its own in own_rows.
    bool takes_in;
};
// A class listed here gets the five standard rows. The light sources and the merge node are left
// out on purpose of that: they have no region or result, and their x and y, where present, are
// plain numbers from own_rows. The merge element takes no "in" itself, since its inputs are named
// by its merge nodes.
const Primitive kPrimitives[] = {
    {"SVGFEBlendElement", true},
    {"SVGFEColorMatrixElement", true},
    {"SVGFEComponentTransferElement", true},
    {"SVGFECompositeElement", true},
    {"SVGFEConvolveMatrixElement", true},
    {"SVGFEDiffuseLightingElement", true},
    {"SVGFEDisplacementMapElement", true},
    {"SVGFEDropShadowElement", true},
    {"SVGFEFloodElement", false},
    {"SVGFEGaussianBlurElement", true},
    {"SVGFEImageElement", false},
    {"SVGFEMergeElement", false},
    {"SVGFEMorphologyElement", true},
    {"SVGFEOffsetElement", true},
    {"SVGFESpecularLightingElement", true},
    {"SVGFETileElement", true},
    {"SVGFETurbulenceElement", false},
};

// The defaults are percentages, so they follow the reference size: x and width resolve along the
// horizontal axis, y and height along the vertical one. The views in a row don't own their text,
// so klass must refer to storage that outlives the rows; the callers here pass string literals.
std::vector<Reflected> standard_rows(std::string_view klass) {
    return {
        {klass, "X", "x", Kind::Length, "0%", X},
        {klass, "Y", "y", Kind::Length, "0%", Y},
        {klass, "Width", "width", Kind::Length, "100%", X},
        {klass, "Height", "height", Kind::Length, "100%", Y},
        {klass, "Result", "result", Kind::String, ""},
    };
}

// One of the one-or-two numbers of an attribute.
Reflected number_part(std::string_view klass, std::string_view property, std::string_view attribute,
                      std::string_view fallback, int part) {
    // Two rows share one attribute and differ in part, 0 for the first number and 1 for the
    // second. The fallback may be a single number, because part_in gives a lone number to both:
    // with "2" as the fallback of stdDeviation, StdDeviationX and StdDeviationY are both 2.
    return {klass, property, attribute, Kind::NumberPart, fallback, O, {}, part};
}
Reflected integer_part(std::string_view klass, std::string_view property, std::string_view attribute,
                       std::string_view fallback, int part) {
    // As with number_part, but read by whole numbers: an order of "5 3" gives OrderX 5 and OrderY
    // 3, and the fallback "3" gives 3 for each.
    return {klass, property, attribute, Kind::IntegerPart, fallback, O, {}, part};
}

// The properties of each class beyond the standard attributes and "in".
std::vector<Reflected> own_rows() {
    // A fallback is attribute text and must be readable by the row's kind; for an enumeration it
    // has to be one of the keywords in the same row. Attributes that share a name across classes
    // need their own tables: "type" takes kColorMatrix on the colour matrix and kTurbulence on the
    // turbulence element, and "operator" differs likewise between composite and morphology. The
    // merge node's In1 is written out here because that class isn't in kPrimitives.
    return {
        {"SVGFEBlendElement", "In2", "in2", Kind::String, ""},
        {"SVGFEBlendElement", "Mode", "mode", Kind::Enum, "normal", O, kBlendMode},
        {"SVGFEColorMatrixElement", "Type", "type", Kind::Enum, "matrix", O, kColorMatrix},
        {"SVGFEColorMatrixElement", "Values", "values", Kind::NumberList, ""},
        {"SVGFECompositeElement", "In2", "in2", Kind::String, ""},
        {"SVGFECompositeElement", "Operator", "operator", Kind::Enum, "over", O, kComposite},
        {"SVGFECompositeElement", "K1", "k1", Kind::Number, "0"},
        {"SVGFECompositeElement", "K2", "k2", Kind::Number, "0"},
        {"SVGFECompositeElement", "K3", "k3", Kind::Number, "0"},
        {"SVGFECompositeElement", "K4", "k4", Kind::Number, "0"},
        {"SVGFEImageElement", "Href", "href", Kind::Href, ""},
        {"SVGFEImageElement", "PreserveAspectRatio", "preserveAspectRatio", Kind::AspectRatio,
         "xMidYMid meet"},
        integer_part("SVGFEConvolveMatrixElement", "OrderX", "order", "3", 0),
        integer_part("SVGFEConvolveMatrixElement", "OrderY", "order", "3", 1),
        {"SVGFEConvolveMatrixElement", "KernelMatrix", "kernelMatrix", Kind::NumberList, ""},
        {"SVGFEConvolveMatrixElement", "Divisor", "divisor", Kind::Number, "1"},
        {"SVGFEConvolveMatrixElement", "Bias", "bias", Kind::Number, "0"},
        {"SVGFEConvolveMatrixElement", "TargetX", "targetX", Kind::Integer, "1"},
        {"SVGFEConvolveMatrixElement", "TargetY", "targetY", Kind::Integer, "1"},
        {"SVGFEConvolveMatrixElement", "EdgeMode", "edgeMode", Kind::Enum, "duplicate", O, kEdgeMode},
        number_part("SVGFEConvolveMatrixElement", "KernelUnitLengthX", "kernelUnitLength", "0", 0),
        number_part("SVGFEConvolveMatrixElement", "KernelUnitLengthY", "kernelUnitLength", "0", 1),
        {"SVGFEConvolveMatrixElement", "PreserveAlpha", "preserveAlpha", Kind::Boolean, "false"},
        {"SVGFEDisplacementMapElement", "In2", "in2", Kind::String, ""},
        {"SVGFEDisplacementMapElement", "Scale", "scale", Kind::Number, "0"},
        {"SVGFEDisplacementMapElement", "XChannelSelector", "xChannelSelector", Kind::Enum, "A", O, kChannel},
        {"SVGFEDisplacementMapElement", "YChannelSelector", "yChannelSelector", Kind::Enum, "A", O, kChannel},
        {"SVGFEMorphologyElement", "Operator", "operator", Kind::Enum, "erode", O, kMorphology},
        number_part("SVGFEMorphologyElement", "RadiusX", "radius", "0", 0),
        number_part("SVGFEMorphologyElement", "RadiusY", "radius", "0", 1),
        number_part("SVGFETurbulenceElement", "BaseFrequencyX", "baseFrequency", "0", 0),
        number_part("SVGFETurbulenceElement", "BaseFrequencyY", "baseFrequency", "0", 1),
        {"SVGFETurbulenceElement", "NumOctaves", "numOctaves", Kind::Integer, "1"},
        {"SVGFETurbulenceElement", "Seed", "seed", Kind::Number, "0"},
        {"SVGFETurbulenceElement", "StitchTiles", "stitchTiles", Kind::Enum, "noStitch", O, kStitch},
        {"SVGFETurbulenceElement", "Type", "type", Kind::Enum, "turbulence", O, kTurbulence},
        {"SVGFEDiffuseLightingElement", "SurfaceScale", "surfaceScale", Kind::Number, "1"},
        {"SVGFEDiffuseLightingElement", "DiffuseConstant", "diffuseConstant", Kind::Number, "1"},
        number_part("SVGFEDiffuseLightingElement", "KernelUnitLengthX", "kernelUnitLength", "0", 0),
        number_part("SVGFEDiffuseLightingElement", "KernelUnitLengthY", "kernelUnitLength", "0", 1),
        {"SVGFESpecularLightingElement", "SurfaceScale", "surfaceScale", Kind::Number, "1"},
        {"SVGFESpecularLightingElement", "SpecularConstant", "specularConstant", Kind::Number, "1"},
        {"SVGFESpecularLightingElement", "SpecularExponent", "specularExponent", Kind::Number, "1"},
        number_part("SVGFESpecularLightingElement", "KernelUnitLengthX", "kernelUnitLength", "0", 0),
        number_part("SVGFESpecularLightingElement", "KernelUnitLengthY", "kernelUnitLength", "0", 1),
        {"SVGFEDropShadowElement", "Dx", "dx", Kind::Number, "2"},
        {"SVGFEDropShadowElement", "Dy", "dy", Kind::Number, "2"},
        number_part("SVGFEDropShadowElement", "StdDeviationX", "stdDeviation", "2", 0),
        number_part("SVGFEDropShadowElement", "StdDeviationY", "stdDeviation", "2", 1),
        number_part("SVGFEGaussianBlurElement", "StdDeviationX", "stdDeviation", "0", 0),
        number_part("SVGFEGaussianBlurElement", "StdDeviationY", "stdDeviation", "0", 1),
        {"SVGFEOffsetElement", "Dx", "dx", Kind::Number, "0"},
        {"SVGFEOffsetElement", "Dy", "dy", Kind::Number, "0"},
        {"SVGFEDistantLightElement", "Azimuth", "azimuth", Kind::Number, "0"},
        {"SVGFEDistantLightElement", "Elevation", "elevation", Kind::Number, "0"},
        {"SVGFEPointLightElement", "X", "x", Kind::Number, "0"},
        {"SVGFEPointLightElement", "Y", "y", Kind::Number, "0"},
        {"SVGFEPointLightElement", "Z", "z", Kind::Number, "0"},
        {"SVGFESpotLightElement", "X", "x", Kind::Number, "0"},
        {"SVGFESpotLightElement", "Y", "y", Kind::Number, "0"},
        {"SVGFESpotLightElement", "Z", "z", Kind::Number, "0"},
        {"SVGFESpotLightElement", "PointsAtX", "pointsAtX", Kind::Number, "0"},
        {"SVGFESpotLightElement", "PointsAtY", "pointsAtY", Kind::Number, "0"},
        {"SVGFESpotLightElement", "PointsAtZ", "pointsAtZ", Kind::Number, "0"},
        {"SVGFESpotLightElement", "SpecularExponent", "specularExponent", Kind::Number, "1"},
        {"SVGFESpotLightElement", "LimitingConeAngle", "limitingConeAngle", Kind::Number, "0"},
        {"SVGFEMergeNodeElement", "In1", "in", Kind::String, ""},
    };
}

} // namespace

// Builds a new table on each call, with the keyword lists copied into the rows. Those lists are
// namespace-scope vectors filled at start-up, so a static initializer in another source file must
// not count on them being ready. The interface comes first with five rows of its own, then the 17
// primitives add 85 standard rows and 13 In1 rows, which makes 103 before own_rows is appended.
std::vector<Reflected> filter_rows() {
    std::vector<Reflected> rows = standard_rows("ISVGFilterPrimitiveStandardAttributes");
    for (const Primitive& primitive : kPrimitives) {
        for (const Reflected& row : standard_rows(primitive.klass))
            rows.push_back(row);
        // The managed name is In1 although the attribute is plain "in"; the name In2 pairs with
        // "in2".
        if (primitive.takes_in)
            rows.push_back({primitive.klass, "In1", "in", Kind::String, ""});
    }
    for (const Reflected& row : own_rows())
        rows.push_back(row);
    return rows;
}

} // namespace pexalo::standin::svg
