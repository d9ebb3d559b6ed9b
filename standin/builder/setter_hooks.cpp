// The element-specific setters of the element builders: one line each, naming the entry, the attribute
// it sets and how its arguments are written. A setter formats first and changes the builder last, so a
// value without a text form leaves the builder as it was.
#include "standin/builder/arguments.h"
#include "standin/builder/data_uri.h"
#include "standin/builder/element_builder.h"
#include "standin/builder/fluent.h"
#include "standin/builder/keywords.h"
#include "standin/builder/text.h"

#include "standin_api/svg.builder/SVGAElementBuilder.h"
#include "standin_api/svg.builder/SVGAnimateMotionElementBuilder.h"
#include "standin_api/svg.builder/SVGAnimateTransformElementBuilder.h"
#include "standin_api/svg.builder/SVGCircleElementBuilder.h"
#include "standin_api/svg.builder/SVGClipPathElementBuilder.h"
#include "standin_api/svg.builder/SVGEllipseElementBuilder.h"
#include "standin_api/svg.builder/SVGFEBlendElementBuilder.h"
#include "standin_api/svg.builder/SVGFEColorMatrixElementBuilder.h"
#include "standin_api/svg.builder/SVGFECompositeElementBuilder.h"
#include "standin_api/svg.builder/SVGFEConvolveMatrixElementBuilder.h"
#include "standin_api/svg.builder/SVGFEDiffuseLightingElementBuilder.h"
#include "standin_api/svg.builder/SVGFEDisplacementMapElementBuilder.h"
#include "standin_api/svg.builder/SVGFEDistantLightElementBuilder.h"
#include "standin_api/svg.builder/SVGFEDropShadowElementBuilder.h"
#include "standin_api/svg.builder/SVGFEGaussianBlurElementBuilder.h"
#include "standin_api/svg.builder/SVGFEImageElementBuilder.h"
#include "standin_api/svg.builder/SVGFEMorphologyElementBuilder.h"
#include "standin_api/svg.builder/SVGFEOffsetElementBuilder.h"
#include "standin_api/svg.builder/SVGFEPointLightElementBuilder.h"
#include "standin_api/svg.builder/SVGFESpecularLightingElementBuilder.h"
#include "standin_api/svg.builder/SVGFESpotLightElementBuilder.h"
#include "standin_api/svg.builder/SVGFETurbulenceElementBuilder.h"
#include "standin_api/svg.builder/SVGFilterElementBuilder.h"
#include "standin_api/svg.builder/SVGImageElementBuilder.h"
#include "standin_api/svg.builder/SVGLineElementBuilder.h"
#include "standin_api/svg.builder/SVGLinearGradientElementBuilder.h"
#include "standin_api/svg.builder/SVGMarkerElementBuilder.h"
#include "standin_api/svg.builder/SVGMaskElementBuilder.h"
#include "standin_api/svg.builder/SVGPatternElementBuilder.h"
#include "standin_api/svg.builder/SVGRadialGradientElementBuilder.h"
#include "standin_api/svg.builder/SVGRectElementBuilder.h"
#include "standin_api/svg.builder/SVGSVGElementBuilder.h"
#include "standin_api/svg.builder/SVGScriptElementBuilder.h"
#include "standin_api/svg.builder/SVGSetElementBuilder.h"
#include "standin_api/svg.builder/SVGStopElementBuilder.h"
#include "standin_api/svg.builder/SVGStyleElementBuilder.h"
#include "standin_api/svg.builder/SVGSymbolElementBuilder.h"
#include "standin_api/svg.builder/SVGTextPathElementBuilder.h"
#include "standin_api/svg.builder/SVGUseElementBuilder.h"
#include "standin_api/svg.builder/SVGViewElementBuilder.h"

using namespace pexalo::standin::api;

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

namespace {

// Used by each setter that writes a single attribute. The call make() is an argument of set, so
// C++ finishes it before set is entered; an exception from formatting therefore leaves the lambda
// without set having run. The result of fluent is handed back as the result of the entry.
template <class Make> ClrHandle set_attribute(ClrHandle self, const char* name, Make&& make) {
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) { b.set(name, make()); });
}

// Turns the "no list" result of read_doubles into a refusal that names the parameter. An empty
// list is not refused here and comes back as an empty vector. The code relies on throw_null never
// returning, since the last line dereferences the optional.
std::vector<double> doubles(const VariantArg* arg, const char* parameter) {
    std::optional<std::vector<double>> values = read_doubles(arg);
    if (!values)
        throw_null(parameter);
    return *values;
}

// Progress values, each a fraction of the motion path between 0 and 1, joined by ';'.
std::string progress_values(const VariantArg* arg, const char* parameter) {
    // For 0, 0.5 and 1 the result is "0;0.5;1". Both bounds are allowed, and one value outside
    // them, such as 1.5, refuses the whole list.
    std::vector<double> values = doubles(arg, parameter);
    // Formatting comes before the range test, so a refusal by numbers takes precedence over one
    // for the range. The test below says nothing about NaN, because both of its comparisons are
    // false for it.
    std::string text = numbers(values, ";", parameter);
    for (double value : values)
        if (value < 0 || value > 1)
            throw ArgumentOutOfRange(std::string("'") + parameter + "' must lie between 0 and 1");
    return text;
}

// Attributes want the words, unlike the arc flags of path data, which are written as 1 and 0.
std::string flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

// Strips the parentheses around a parameter list. PEXALO_SETTER receives "(double value,
// std::int32_t type)" as one argument because the parentheses protect its comma; placing
// PEXALO_UNPACK in front turns them into a macro call that leaves just the inside. Without them
// each comma would start a new macro argument.
#define PEXALO_UNPACK(...) __VA_ARGS__

// SETTER(class, member, overload, (parameters), attribute, text)
#define PEXALO_SETTER(Class, Member, NNN, Params, Attribute, ...)                                            \
    ClrHandle hook::Class##_call_##NNN##_##Member(ClrHandle self, PEXALO_UNPACK Params) {                    \
        return set_attribute(self, Attribute, [&] { return std::string(__VA_ARGS__); });                     \
    }

// The text expression is pasted into the body of the entry, so it can only use the names declared
// in the parameter list next to it, here value and type. LENGTH(SVGCircleElementBuilder, R, "r")
// defines SVGCircleElementBuilder_call_000_R, which sets r from a number and its unit code.
#define LENGTH(C, M, A) PEXALO_SETTER(C, M, 000, (double value, std::int32_t type), A, length(value, type))
// Passes no parameter name to number. A setter whose parameter has a name of its own uses
// NUMBER_NAMED.
#define NUMBER(C, M, A) PEXALO_SETTER(C, M, 000, (double value), A, number(value))
// P serves as the C++ parameter and, through #P, as the name given to number, so the two cannot
// drift apart. The # has to stand in this macro, where P is still the token written at the use,
// such as specular_constant.
#define NUMBER_NAMED(C, M, A, P) PEXALO_SETTER(C, M, 000, (double P), A, number(P, #P))
// For attributes that take whole numbers only, such as numOctaves; the parameter type already
// keeps fractions out.
#define INTEGER(C, M, A) PEXALO_SETTER(C, M, 000, (std::int32_t value), A, integer(value))
// The value is read inside the lambda that PEXALO_SETTER builds, so a failure to read it comes
// before the attribute is set. The name passed along is "value" for each of these entries,
// whatever the member is called.
#define STRING(C, M, A)                                                                                      \
    PEXALO_SETTER(C, M, 000, (const PyStringArg* value), A, py::read_string(value, "value"))
// E names the member of Kw whose words apply, and value is the number to be turned into one of
// them. The attribute and the keyword set are given separately because several attributes share a
// set: clipPathUnits, maskUnits, patternUnits and filterUnits all use CoordinateUnits.
#define KEYWORD(C, M, A, E) PEXALO_SETTER(C, M, 000, (std::int32_t value), A, keyword(Kw::E, value))
// For attributes that hold one number or two. The second number travels with has_y, an integer
// flag in front of it, so that a given zero can be told from a number left out. X and Y are the
// names of the two parameters and also the names passed on for refusals, as with dx and dy or rx
// and ry.
#define NUMBER_OPTIONAL(C, M, A, X, Y)                                                                       \
    PEXALO_SETTER(C, M, 000, (double X, std::int32_t has_y, double Y), A,                                    \
                  number_optional_number(X, has_y, Y, #X, #Y))
// Defines both overloads for the second input of a filter primitive: 000 takes the input as text,
// for example the result name of another primitive, and 001 takes a number that keyword turns into
// one of the predefined inputs. Both set in2. The overload number is part of the function's name,
// so the two must keep different ones.
#define IN2(C)                                                                                               \
    PEXALO_SETTER(C, In2, 000, (const PyStringArg* value), "in2", py::read_string(value, "value"))           \
    PEXALO_SETTER(C, In2, 001, (std::int32_t input), "in2", keyword(Kw::FilterInput, input))

// ---- shapes ----------------------------------------------------------------------------------------
LENGTH(SVGCircleElementBuilder, Cx, "cx")
LENGTH(SVGCircleElementBuilder, Cy, "cy")
LENGTH(SVGCircleElementBuilder, R, "r")
LENGTH(SVGEllipseElementBuilder, Cx, "cx")
LENGTH(SVGEllipseElementBuilder, Cy, "cy")
LENGTH(SVGEllipseElementBuilder, Rx, "rx")
LENGTH(SVGEllipseElementBuilder, Ry, "ry")
LENGTH(SVGLineElementBuilder, X1, "x1")
LENGTH(SVGLineElementBuilder, Y1, "y1")
LENGTH(SVGLineElementBuilder, X2, "x2")
LENGTH(SVGLineElementBuilder, Y2, "y2")
LENGTH(SVGRectElementBuilder, Rx, "rx")
LENGTH(SVGRectElementBuilder, Ry, "ry")

// ---- text ------------------------------------------------------------------------------------------
LENGTH(SVGTextPathElementBuilder, TextLength, "textLength")
KEYWORD(SVGTextPathElementBuilder, LengthAdjust, "lengthAdjust", LengthAdjust)
STRING(SVGTextPathElementBuilder, Href, "href")
LENGTH(SVGTextPathElementBuilder, StartOffset, "startOffset")
KEYWORD(SVGTextPathElementBuilder, Method, "method", TextPathMethod)
KEYWORD(SVGTextPathElementBuilder, Spacing, "spacing", TextPathSpacing)
KEYWORD(SVGTextPathElementBuilder, Side, "side", HorizontalEdge)

// ---- structure -------------------------------------------------------------------------------------
STRING(SVGAElementBuilder, SetTarget, "target")
STRING(SVGAElementBuilder, Href, "href")
STRING(SVGAElementBuilder, Download, "download")
STRING(SVGAElementBuilder, Ping, "ping")
STRING(SVGAElementBuilder, Rel, "rel")
STRING(SVGAElementBuilder, HrefLang, "hreflang")
STRING(SVGAElementBuilder, Type, "type")
KEYWORD(SVGAElementBuilder, ReferrerPolicy, "referrerpolicy", ReferrerPolicy)
KEYWORD(SVGClipPathElementBuilder, ClipPathUnits, "clipPathUnits", CoordinateUnits)
PEXALO_SETTER(SVGMarkerElementBuilder, Orient, 000, (std::int32_t value), "orient",
              keyword(Kw::Orient, value))
PEXALO_SETTER(SVGMarkerElementBuilder, Orient, 001, (double angle, std::int32_t unit), "orient",
              number(angle, "angle") + keyword(Kw::AngleUnits, unit))
LENGTH(SVGMarkerElementBuilder, MarkerWidth, "markerWidth")
LENGTH(SVGMarkerElementBuilder, MarkerHeight, "markerHeight")
KEYWORD(SVGMarkerElementBuilder, MarkerUnits, "markerUnits", MarkerUnits)
KEYWORD(SVGMaskElementBuilder, MaskUnits, "maskUnits", CoordinateUnits)
KEYWORD(SVGMaskElementBuilder, MaskContentUnits, "maskContentUnits", CoordinateUnits)
NUMBER(SVGSVGElementBuilder, Version, "version")
NUMBER(SVGSVGElementBuilder, BaseProfile, "baseProfile")
STRING(SVGSVGElementBuilder, ContentScriptType, "contentScriptType")
STRING(SVGSVGElementBuilder, ContentStyleType, "contentStyleType")
STRING(SVGSVGElementBuilder, ZoomAndPan, "zoomAndPan")

// Declares the xlink prefix on the element, for attributes set by their "xlink:" names.
ClrHandle hook::SVGSVGElementBuilder_call_000_WithXlink(ClrHandle self) {
    // The declaration is set like an ordinary attribute. The Href setters here write a plain
    // "href" without a prefix, so they do not depend on this call.
    return set_attribute(self, "xmlns:xlink", [] { return std::string(xlink_namespace); });
}

LENGTH(SVGSymbolElementBuilder, RefX, "refX")
LENGTH(SVGSymbolElementBuilder, RefY, "refY")
STRING(SVGUseElementBuilder, Href, "href")

// ---- descriptive, resource and view elements -------------------------------------------------------
PEXALO_SETTER(SVGImageElementBuilder, HrefBase64FromFile, 000, (const PyStringArg* path), "href",
              data_uri_of_file(py::read_string(path, "image_path")))
PEXALO_SETTER(SVGImageElementBuilder, HrefBase64FromFile, 001,
              (const PyStringArg* path, const PyStringArg* media_type), "href",
              data_uri_of_file(py::read_string(path, "file_path"), py::read_string(media_type, "mime_type")))
STRING(SVGImageElementBuilder, Href, "href")
PEXALO_SETTER(SVGImageElementBuilder, HrefBase64FromBytes, 000,
              (const PyBytesArg* data, const PyStringArg* media_type), "href",
              data_uri(py::read_bytes(*data, "data"), py::read_string(media_type, "mime_type")))
STRING(SVGScriptElementBuilder, Type, "type")
STRING(SVGScriptElementBuilder, Href, "href")
STRING(SVGScriptElementBuilder, Crossorigin, "crossorigin")
STRING(SVGStyleElementBuilder, Type, "type")
STRING(SVGStyleElementBuilder, Media, "media")
STRING(SVGStyleElementBuilder, Title, "title")
KEYWORD(SVGViewElementBuilder, ZoomAndPan, "zoomAndPan", ZoomAndPan)

ClrHandle hook::SVGViewElementBuilder_call_000_ViewTarget(ClrHandle self, const VariantArg* targets) {
    // Written out instead of using PEXALO_SETTER because the list has to be checked name by name.
    // The whole check runs inside the callable, so one bad name among several refuses the call
    // before the attribute is set.
    return set_attribute(self, "viewTarget", [&] {
        std::optional<std::vector<std::string>> names = read_strings(targets, "view_targets");
        // Tells a missing list from an empty one: the first is refused, the second goes through
        // the loop without a step and gives an empty text.
        if (!names)
            throw_null("view_targets");
        std::string text;
        for (const std::string& name : *names) {
            // The names are joined by blanks, so a name holding a blank would read as two. An XML
            // NCName holds neither blanks nor colons, which keeps each accepted name a single
            // entry of the list.
            if (!is_ncname(name))
                throw ArgumentError("'" + name + "' is not a valid element name");
            // An empty text marks the first name, which works because an accepted name is never
            // empty. The names "a" and "b" give "a b"; repeated names are kept as given.
            text += (text.empty() ? "" : " ") + name;
        }
        return text;
    });
}

// A rule and a comment of a style sheet become text of the style element. Neither can end early: a rule's
// selector and declarations must stay in their places, and "*/" inside a comment is broken up, so what
// follows it stays inside the comment.
ClrHandle hook::SVGStyleElementBuilder_call_000_AddRule(ClrHandle self, const PyStringArg* selector,
                                                        const PyStringArg* rules) {
    // Uses fluent directly because a rule is added to the content of the element and is not an
    // attribute. Reading and checking come first and append_text last, so a refused rule adds
    // nothing.
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) {
        // Both texts are read before either is checked, the selector first. If neither can be
        // read, the refusal is therefore about the selector.
        std::string text = py::read_string(selector, "selector"),
                    declarations = py::read_string(rules, "rules");
        // Tested separately because the result would otherwise start with " {", a block that
        // belongs to no selector. There is no such test for the declarations here, as a rule with
        // an empty block is still valid CSS.
        if (text.empty())
            throw ArgumentError("'selector' must not be empty");
        // The place passed along tells check_css_text which part of the rule the text will fill.
        // It has to match the position in the line built below; exchanging the two places would
        // check each text by the rules for the other.
        check_css_text(text, CssPlace::Selector, "selector");
        check_css_text(declarations, CssPlace::Declarations, "rules");
        // The selector "rect" with "fill:red" becomes "rect { fill:red }" and a line end. The
        // braces are added here, so callers pass the declarations without them. The line end keeps
        // rules and comments that follow each other on lines of their own.
        b.append_text(text + " { " + declarations + " }\n");
    });
}

ClrHandle hook::SVGStyleElementBuilder_call_000_AddComment(ClrHandle self, const PyStringArg* comment) {
    // Any text is accepted once it is read, since the loop below rewrites the one sequence that
    // would end the comment instead of refusing it.
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) {
        std::string text = py::read_string(comment, "comment");
        for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at + 2))
            text.replace(at, 2, "* /");
        // The end mark is added after the replacement, so it is the only one in the result. An
        // empty comment still gives a valid one with two blanks inside.
        b.append_text("/* " + text + " */\n");
    });
}

// ---- paint servers ---------------------------------------------------------------------------------
STRING(SVGLinearGradientElementBuilder, Href, "href")
LENGTH(SVGLinearGradientElementBuilder, X1, "x1")
LENGTH(SVGLinearGradientElementBuilder, Y1, "y1")
LENGTH(SVGLinearGradientElementBuilder, X2, "x2")
LENGTH(SVGLinearGradientElementBuilder, Y2, "y2")
KEYWORD(SVGPatternElementBuilder, PatternUnits, "patternUnits", CoordinateUnits)
KEYWORD(SVGPatternElementBuilder, PatternContentUnits, "patternContentUnits", CoordinateUnits)
STRING(SVGPatternElementBuilder, Href, "href")
STRING(SVGRadialGradientElementBuilder, Href, "href")
LENGTH(SVGRadialGradientElementBuilder, Cx, "cx")
LENGTH(SVGRadialGradientElementBuilder, Cy, "cy")
LENGTH(SVGRadialGradientElementBuilder, R, "r")
LENGTH(SVGRadialGradientElementBuilder, Fx, "fx")
LENGTH(SVGRadialGradientElementBuilder, Fy, "fy")
PEXALO_SETTER(SVGStopElementBuilder, Offset, 000, (double value, std::int32_t unit_type), "offset",
              number(value) + keyword(Kw::StopUnitType, unit_type))

// ---- animation -------------------------------------------------------------------------------------
PEXALO_SETTER(SVGAnimateMotionElementBuilder, Rotate, 000, (double degrees), "rotate",
              number(degrees, "degrees"))
PEXALO_SETTER(SVGAnimateMotionElementBuilder, Rotate, 001, (std::int32_t value), "rotate",
              keyword(Kw::Rotate, value))
PEXALO_SETTER(SVGAnimateMotionElementBuilder, KeyPoints, 000, (const VariantArg* key_points), "keyPoints",
              progress_values(key_points, "key_points"))
KEYWORD(SVGAnimateTransformElementBuilder, Type, "type", TransformationType)
STRING(SVGSetElementBuilder, To, "to")

// ---- filters ---------------------------------------------------------------------------------------
KEYWORD(SVGFilterElementBuilder, FilterUnits, "filterUnits", CoordinateUnits)
KEYWORD(SVGFilterElementBuilder, PrimitiveUnits, "primitiveUnits", CoordinateUnits)
IN2(SVGFEBlendElementBuilder)
KEYWORD(SVGFEBlendElementBuilder, Mode, "mode", BlendMode)
IN2(SVGFECompositeElementBuilder)
KEYWORD(SVGFECompositeElementBuilder, Operator, "operator", CompositeOperator)
NUMBER(SVGFECompositeElementBuilder, K1, "k1")
NUMBER(SVGFECompositeElementBuilder, K2, "k2")
NUMBER(SVGFECompositeElementBuilder, K3, "k3")
NUMBER(SVGFECompositeElementBuilder, K4, "k4")
PEXALO_SETTER(SVGFEConvolveMatrixElementBuilder, Order, 000,
              (std::int32_t x, std::int32_t has_y, std::int32_t y), "order",
              has_y ? integer(x) + " " + integer(y) : integer(x))
PEXALO_SETTER(SVGFEConvolveMatrixElementBuilder, KernelMatrix, 000, (const VariantArg* kernel),
              "kernelMatrix", numbers(doubles(kernel, "kernel_matrix"), " ", "kernel_matrix"))
NUMBER_NAMED(SVGFEConvolveMatrixElementBuilder, Divisor, "divisor", divisor)
NUMBER_NAMED(SVGFEConvolveMatrixElementBuilder, Bias, "bias", bias)
INTEGER(SVGFEConvolveMatrixElementBuilder, TargetX, "targetX")
INTEGER(SVGFEConvolveMatrixElementBuilder, TargetY, "targetY")
KEYWORD(SVGFEConvolveMatrixElementBuilder, EdgeMode, "edgeMode", EdgeMode)
NUMBER_OPTIONAL(SVGFEConvolveMatrixElementBuilder, KernelUnitLength, "kernelUnitLength", dx, dy)
PEXALO_SETTER(SVGFEConvolveMatrixElementBuilder, PreserveAlpha, 000, (bool value), "preserveAlpha",
              flag(value))
NUMBER(SVGFEDiffuseLightingElementBuilder, SurfaceScale, "surfaceScale")
NUMBER(SVGFEDiffuseLightingElementBuilder, DiffuseConstant, "diffuseConstant")
NUMBER_OPTIONAL(SVGFEDiffuseLightingElementBuilder, KernelUnitLength, "kernelUnitLength", dx, dy)
IN2(SVGFEDisplacementMapElementBuilder)
NUMBER(SVGFEDisplacementMapElementBuilder, Scale, "scale")
KEYWORD(SVGFEDisplacementMapElementBuilder, XChannelSelector, "xChannelSelector", ChannelSelector)
KEYWORD(SVGFEDisplacementMapElementBuilder, YChannelSelector, "yChannelSelector", ChannelSelector)
NUMBER(SVGFEDistantLightElementBuilder, Azimuth, "azimuth")
NUMBER(SVGFEDistantLightElementBuilder, Elevation, "elevation")
NUMBER_OPTIONAL(SVGFEDropShadowElementBuilder, StdDeviation, "stdDeviation", dx, dy)
NUMBER(SVGFEDropShadowElementBuilder, Dx, "dx")
NUMBER(SVGFEDropShadowElementBuilder, Dy, "dy")
NUMBER_OPTIONAL(SVGFEGaussianBlurElementBuilder, StdDeviation, "stdDeviation", dx, dy)
STRING(SVGFEImageElementBuilder, Href, "href")
KEYWORD(SVGFEMorphologyElementBuilder, Operator, "operator", MorphologyOperator)
NUMBER_OPTIONAL(SVGFEMorphologyElementBuilder, Radius, "radius", rx, ry)
NUMBER(SVGFEOffsetElementBuilder, Dx, "dx")
NUMBER(SVGFEOffsetElementBuilder, Dy, "dy")
NUMBER(SVGFEPointLightElementBuilder, X, "x")
NUMBER(SVGFEPointLightElementBuilder, Y, "y")
NUMBER(SVGFEPointLightElementBuilder, Z, "z")
NUMBER(SVGFESpecularLightingElementBuilder, SurfaceScale, "surfaceScale")
NUMBER_NAMED(SVGFESpecularLightingElementBuilder, SpecularConstant, "specularConstant", specular_constant)
NUMBER_NAMED(SVGFESpecularLightingElementBuilder, SpecularExponent, "specularExponent", specular_exponent)
NUMBER_OPTIONAL(SVGFESpecularLightingElementBuilder, KernelUnitLength, "kernelUnitLength", dx, dy)
NUMBER(SVGFESpotLightElementBuilder, X, "x")
NUMBER(SVGFESpotLightElementBuilder, Y, "y")
NUMBER(SVGFESpotLightElementBuilder, Z, "z")
NUMBER(SVGFESpotLightElementBuilder, PointsAtX, "pointsAtX")
NUMBER(SVGFESpotLightElementBuilder, PointsAtY, "pointsAtY")
NUMBER(SVGFESpotLightElementBuilder, PointsAtZ, "pointsAtZ")
NUMBER(SVGFESpotLightElementBuilder, SpecularExponent, "specularExponent")
NUMBER(SVGFESpotLightElementBuilder, LimitingConeAngle, "limitingConeAngle")
NUMBER_OPTIONAL(SVGFETurbulenceElementBuilder, BaseFrequency, "baseFrequency", base_frequency_x,
                base_frequency_y)
INTEGER(SVGFETurbulenceElementBuilder, NumOctaves, "numOctaves")
NUMBER_NAMED(SVGFETurbulenceElementBuilder, Seed, "seed", seed)
KEYWORD(SVGFETurbulenceElementBuilder, StitchTiles, "stitchTiles", StitchTiles)
KEYWORD(SVGFETurbulenceElementBuilder, Type, "type", TurbulenceType)

// The operation and the values that it takes: twenty for a matrix, one for saturate and hueRotate, none
// for luminanceToAlpha (whose values attribute is then dropped).
ClrHandle hook::SVGFEColorMatrixElementBuilder_call_000_TypeAndValues(ClrHandle self, std::int32_t type,
                                                                      const VariantArg* values) {
    // Sets two attributes that depend on each other in one step, so a caller cannot change the
    // operation and leave values of the wrong count behind. All that can be refused about the
    // arguments is settled before the first change to the builder.
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) {
        const std::string& operation = keyword(Kw::ColorMatrixOperation, type);
        // A null list counts as an empty one here, unlike in doubles, so luminanceToAlpha can be
        // called without values. For the other operations the count test below then refuses it,
        // with "not 0" in the message.
        std::vector<double> numbers_given = read_doubles(values).value_or(std::vector<double>{});
        // The twenty numbers of a matrix are four rows, for red, green, blue and alpha, of five: a
        // factor for each of the four input channels and a constant. Any operation other than the
        // two named here falls to the last case and wants one value, so a new one with another
        // count needs its own branch.
        std::size_t wanted = operation == "matrix" ? 20 : operation == "luminanceToAlpha" ? 0 : 1;
        // The count must match exactly; extra values are refused and not cut off. Two values for
        // saturate give "'saturate' takes 1 value, not 2", while nineteen for a matrix give
        // "'matrix' takes 20 values, not 19".
        if (numbers_given.size() != wanted)
            throw ArgumentError("'" + operation + "' takes " + std::to_string(wanted) +
                                (wanted == 1 ? " value, not " : " values, not ") +
                                std::to_string(numbers_given.size()));
        // Built before the type is set, even when it will not be used, so that a number refused by
        // the formatting cannot leave a new type next to old values.
        std::string text = numbers(numbers_given, " ", "values");
        b.set("type", operation);
        // Needed when a builder is used again: after saturate with 0.5 and then luminanceToAlpha,
        // the old 0.5 would otherwise remain beside an operation that takes no values.
        if (wanted == 0)
            b.remove("values");
        else
            b.set("values", text);
    });
}
