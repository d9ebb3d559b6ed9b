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

template <class Make> ClrHandle set_attribute(ClrHandle self, const char* name, Make&& make) {
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) { b.set(name, make()); });
}

std::vector<double> doubles(const VariantArg* arg, const char* parameter) {
    std::optional<std::vector<double>> values = read_doubles(arg);
    if (!values)
        throw_null(parameter);
    return *values;
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

#define PEXALO_UNPACK(...) __VA_ARGS__

// SETTER(hash, class, member, overload, (parameters), attribute, text)
#define PEXALO_SETTER(Hash, Class, Member, NNN, Params, Attribute, ...)                                      \
    ClrHandle hook::Class##_call_##NNN##_##Member(ClrHandle self, PEXALO_UNPACK Params) {                    \
        return set_attribute(self, Attribute, [&] { return std::string(__VA_ARGS__); });                     \
    }

#define LENGTH(H, C, M, A)                                                                                   \
    PEXALO_SETTER(H, C, M, 000, (double value, std::int32_t type), A, length(value, type))
#define NUMBER(H, C, M, A) PEXALO_SETTER(H, C, M, 000, (double value), A, number(value))
#define INTEGER(H, C, M, A) PEXALO_SETTER(H, C, M, 000, (std::int32_t value), A, integer(value))
#define STRING(H, C, M, A)                                                                                   \
    PEXALO_SETTER(H, C, M, 000, (const PyStringArg* value), A, py::read_string(value, "value"))
#define KEYWORD(H, C, M, A, E) PEXALO_SETTER(H, C, M, 000, (std::int32_t value), A, keyword(Kw::E, value))
#define NUMBER_OPTIONAL(H, C, M, A)                                                                          \
    PEXALO_SETTER(H, C, M, 000, (double x, std::int32_t has_y, double y), A,                                 \
                  number_optional_number(x, has_y, y))
#define IN2(H, C)                                                                                            \
    PEXALO_SETTER(H, C, In2, 000, (const PyStringArg* value), "in2", py::read_string(value, "value"))        \
    PEXALO_SETTER(H, C, In2, 001, (std::int32_t input), "in2", keyword(Kw::FilterInput, input))

// ---- shapes ----------------------------------------------------------------------------------------
LENGTH(94919B3C, SVGCircleElementBuilder, Cx, "cx")
LENGTH(94919B3C, SVGCircleElementBuilder, Cy, "cy")
LENGTH(94919B3C, SVGCircleElementBuilder, R, "r")
LENGTH(4C997F45, SVGEllipseElementBuilder, Cx, "cx")
LENGTH(4C997F45, SVGEllipseElementBuilder, Cy, "cy")
LENGTH(4C997F45, SVGEllipseElementBuilder, Rx, "rx")
LENGTH(4C997F45, SVGEllipseElementBuilder, Ry, "ry")
LENGTH(D06910DB, SVGLineElementBuilder, X1, "x1")
LENGTH(D06910DB, SVGLineElementBuilder, Y1, "y1")
LENGTH(D06910DB, SVGLineElementBuilder, X2, "x2")
LENGTH(D06910DB, SVGLineElementBuilder, Y2, "y2")
LENGTH(D6D2230A, SVGRectElementBuilder, Rx, "rx")
LENGTH(D6D2230A, SVGRectElementBuilder, Ry, "ry")

// ---- text ------------------------------------------------------------------------------------------
LENGTH(7E66354C, SVGTextPathElementBuilder, TextLength, "textLength")
KEYWORD(7E66354C, SVGTextPathElementBuilder, LengthAdjust, "lengthAdjust", LengthAdjust)
STRING(7E66354C, SVGTextPathElementBuilder, Href, "href")
LENGTH(7E66354C, SVGTextPathElementBuilder, StartOffset, "startOffset")
KEYWORD(7E66354C, SVGTextPathElementBuilder, Method, "method", TextPathMethod)
KEYWORD(7E66354C, SVGTextPathElementBuilder, Spacing, "spacing", TextPathSpacing)
KEYWORD(7E66354C, SVGTextPathElementBuilder, Side, "side", HorizontalEdge)

// ---- structure -------------------------------------------------------------------------------------
STRING(1FA02EBE, SVGAElementBuilder, SetTarget, "target")
STRING(1FA02EBE, SVGAElementBuilder, Href, "href")
STRING(1FA02EBE, SVGAElementBuilder, Download, "download")
STRING(1FA02EBE, SVGAElementBuilder, Ping, "ping")
STRING(1FA02EBE, SVGAElementBuilder, Rel, "rel")
STRING(1FA02EBE, SVGAElementBuilder, HrefLang, "hreflang")
STRING(1FA02EBE, SVGAElementBuilder, Type, "type")
KEYWORD(1FA02EBE, SVGAElementBuilder, ReferrerPolicy, "referrerpolicy", ReferrerPolicy)
KEYWORD(FDC5CFB3, SVGClipPathElementBuilder, ClipPathUnits, "clipPathUnits", CoordinateUnits)
PEXALO_SETTER(8C87AE4A, SVGMarkerElementBuilder, Orient, 000, (std::int32_t value), "orient",
              keyword(Kw::Orient, value))
PEXALO_SETTER(8C87AE4A, SVGMarkerElementBuilder, Orient, 001, (double angle, std::int32_t unit), "orient",
              number(angle, "angle") + keyword(Kw::AngleUnits, unit))
LENGTH(8C87AE4A, SVGMarkerElementBuilder, MarkerWidth, "markerWidth")
LENGTH(8C87AE4A, SVGMarkerElementBuilder, MarkerHeight, "markerHeight")
KEYWORD(8C87AE4A, SVGMarkerElementBuilder, MarkerUnits, "markerUnits", MarkerUnits)
KEYWORD(AA0A0B12, SVGMaskElementBuilder, MaskUnits, "maskUnits", CoordinateUnits)
KEYWORD(AA0A0B12, SVGMaskElementBuilder, MaskContentUnits, "maskContentUnits", CoordinateUnits)
NUMBER(0477C410, SVGSVGElementBuilder, Version, "version")
NUMBER(0477C410, SVGSVGElementBuilder, BaseProfile, "baseProfile")
STRING(0477C410, SVGSVGElementBuilder, ContentScriptType, "contentScriptType")
STRING(0477C410, SVGSVGElementBuilder, ContentStyleType, "contentStyleType")
STRING(0477C410, SVGSVGElementBuilder, ZoomAndPan, "zoomAndPan")

// Declares the xlink prefix on the element, for attributes set by their "xlink:" names.
ClrHandle hook::SVGSVGElementBuilder_call_000_WithXlink(ClrHandle self) {
    return set_attribute(self, "xmlns:xlink", [] { return std::string(xlink_namespace); });
}

LENGTH(60393179, SVGSymbolElementBuilder, RefX, "refX")
LENGTH(60393179, SVGSymbolElementBuilder, RefY, "refY")
STRING(552A5F31, SVGUseElementBuilder, Href, "href")

// ---- descriptive, resource and view elements -------------------------------------------------------
PEXALO_SETTER(693CB809, SVGImageElementBuilder, HrefBase64FromFile, 000, (const PyStringArg* path), "href",
              data_uri_of_file(py::read_string(path, "image_path")))
PEXALO_SETTER(693CB809, SVGImageElementBuilder, HrefBase64FromFile, 001,
              (const PyStringArg* path, const PyStringArg* media_type), "href",
              data_uri_of_file(py::read_string(path, "file_path"), py::read_string(media_type, "mime_type")))
STRING(693CB809, SVGImageElementBuilder, Href, "href")
PEXALO_SETTER(693CB809, SVGImageElementBuilder, HrefBase64FromBytes, 000,
              (const PyBytesArg* data, const PyStringArg* media_type), "href",
              data_uri(py::read_bytes(*data, "data"), py::read_string(media_type, "mime_type")))
STRING(3145EBBE, SVGScriptElementBuilder, Type, "type")
STRING(3145EBBE, SVGScriptElementBuilder, Href, "href")
STRING(3145EBBE, SVGScriptElementBuilder, Crossorigin, "crossorigin")
STRING(3958AD1B, SVGStyleElementBuilder, Type, "type")
STRING(3958AD1B, SVGStyleElementBuilder, Media, "media")
STRING(3958AD1B, SVGStyleElementBuilder, Title, "title")
KEYWORD(63280E86, SVGViewElementBuilder, ZoomAndPan, "zoomAndPan", ZoomAndPan)

ClrHandle hook::SVGViewElementBuilder_call_000_ViewTarget(ClrHandle self, const VariantArg* targets) {
    return set_attribute(self, "viewTarget", [&] {
        std::optional<std::vector<std::string>> names = read_strings(targets, "view_targets");
        if (!names)
            throw_null("view_targets");
        std::string text;
        for (const std::string& name : *names) {
            if (!is_ncname(name))
                throw ArgumentError("'" + name + "' is not a valid element name");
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
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) {
        std::string text = py::read_string(selector, "selector"),
                    declarations = py::read_string(rules, "rules");
        if (text.empty())
            throw ArgumentError("'selector' must not be empty");
        check_css_text(text, CssPlace::Selector, "selector");
        check_css_text(declarations, CssPlace::Declarations, "rules");
        b.append_text(text + " { " + declarations + " }\n");
    });
}

ClrHandle hook::SVGStyleElementBuilder_call_000_AddComment(ClrHandle self, const PyStringArg* comment) {
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) {
        std::string text = py::read_string(comment, "comment");
        for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at + 2))
            text.replace(at, 2, "* /");
        b.append_text("/* " + text + " */\n");
    });
}

// ---- paint servers ---------------------------------------------------------------------------------
STRING(6D904E79, SVGLinearGradientElementBuilder, Href, "href")
LENGTH(6D904E79, SVGLinearGradientElementBuilder, X1, "x1")
LENGTH(6D904E79, SVGLinearGradientElementBuilder, Y1, "y1")
LENGTH(6D904E79, SVGLinearGradientElementBuilder, X2, "x2")
LENGTH(6D904E79, SVGLinearGradientElementBuilder, Y2, "y2")
KEYWORD(06E8587D, SVGPatternElementBuilder, PatternUnits, "patternUnits", CoordinateUnits)
KEYWORD(06E8587D, SVGPatternElementBuilder, PatternContentUnits, "patternContentUnits", CoordinateUnits)
STRING(06E8587D, SVGPatternElementBuilder, Href, "href")
STRING(53B6001B, SVGRadialGradientElementBuilder, Href, "href")
LENGTH(53B6001B, SVGRadialGradientElementBuilder, Cx, "cx")
LENGTH(53B6001B, SVGRadialGradientElementBuilder, Cy, "cy")
LENGTH(53B6001B, SVGRadialGradientElementBuilder, R, "r")
LENGTH(53B6001B, SVGRadialGradientElementBuilder, Fx, "fx")
LENGTH(53B6001B, SVGRadialGradientElementBuilder, Fy, "fy")
PEXALO_SETTER(A63FDD64, SVGStopElementBuilder, Offset, 000, (double value, std::int32_t unit_type), "offset",
              number(value) + keyword(Kw::StopUnitType, unit_type))

// ---- animation -------------------------------------------------------------------------------------
PEXALO_SETTER(1307C681, SVGAnimateMotionElementBuilder, Rotate, 000, (double degrees), "rotate",
              number(degrees, "degrees"))
PEXALO_SETTER(1307C681, SVGAnimateMotionElementBuilder, Rotate, 001, (std::int32_t value), "rotate",
              keyword(Kw::Rotate, value))
PEXALO_SETTER(1307C681, SVGAnimateMotionElementBuilder, KeyPoints, 000, (const VariantArg* key_points),
              "keyPoints", numbers(doubles(key_points, "key_points"), ";", "key_points"))
KEYWORD(119A4589, SVGAnimateTransformElementBuilder, Type, "type", TransformationType)
STRING(6CF047F3, SVGSetElementBuilder, To, "to")

// ---- filters ---------------------------------------------------------------------------------------
KEYWORD(067A3E77, SVGFilterElementBuilder, FilterUnits, "filterUnits", CoordinateUnits)
KEYWORD(067A3E77, SVGFilterElementBuilder, PrimitiveUnits, "primitiveUnits", CoordinateUnits)
IN2(5C6ACF0D, SVGFEBlendElementBuilder)
KEYWORD(5C6ACF0D, SVGFEBlendElementBuilder, Mode, "mode", BlendMode)
IN2(68F0B60E, SVGFECompositeElementBuilder)
KEYWORD(68F0B60E, SVGFECompositeElementBuilder, Operator, "operator", CompositeOperator)
NUMBER(68F0B60E, SVGFECompositeElementBuilder, K1, "k1")
NUMBER(68F0B60E, SVGFECompositeElementBuilder, K2, "k2")
NUMBER(68F0B60E, SVGFECompositeElementBuilder, K3, "k3")
NUMBER(68F0B60E, SVGFECompositeElementBuilder, K4, "k4")
PEXALO_SETTER(32BD319E, SVGFEConvolveMatrixElementBuilder, Order, 000,
              (std::int32_t x, std::int32_t has_y, std::int32_t y), "order",
              has_y ? integer(x) + " " + integer(y) : integer(x))
PEXALO_SETTER(32BD319E, SVGFEConvolveMatrixElementBuilder, KernelMatrix, 000, (const VariantArg* kernel),
              "kernelMatrix", numbers(doubles(kernel, "kernel_matrix"), " ", "kernel_matrix"))
NUMBER(32BD319E, SVGFEConvolveMatrixElementBuilder, Divisor, "divisor")
NUMBER(32BD319E, SVGFEConvolveMatrixElementBuilder, Bias, "bias")
INTEGER(32BD319E, SVGFEConvolveMatrixElementBuilder, TargetX, "targetX")
INTEGER(32BD319E, SVGFEConvolveMatrixElementBuilder, TargetY, "targetY")
KEYWORD(32BD319E, SVGFEConvolveMatrixElementBuilder, EdgeMode, "edgeMode", EdgeMode)
NUMBER_OPTIONAL(32BD319E, SVGFEConvolveMatrixElementBuilder, KernelUnitLength, "kernelUnitLength")
PEXALO_SETTER(32BD319E, SVGFEConvolveMatrixElementBuilder, PreserveAlpha, 000, (bool value), "preserveAlpha",
              flag(value))
NUMBER(FD62FB31, SVGFEDiffuseLightingElementBuilder, SurfaceScale, "surfaceScale")
NUMBER(FD62FB31, SVGFEDiffuseLightingElementBuilder, DiffuseConstant, "diffuseConstant")
NUMBER_OPTIONAL(FD62FB31, SVGFEDiffuseLightingElementBuilder, KernelUnitLength, "kernelUnitLength")
IN2(6E685205, SVGFEDisplacementMapElementBuilder)
NUMBER(6E685205, SVGFEDisplacementMapElementBuilder, Scale, "scale")
KEYWORD(6E685205, SVGFEDisplacementMapElementBuilder, XChannelSelector, "xChannelSelector", ChannelSelector)
KEYWORD(6E685205, SVGFEDisplacementMapElementBuilder, YChannelSelector, "yChannelSelector", ChannelSelector)
NUMBER(7A2FE88A, SVGFEDistantLightElementBuilder, Azimuth, "azimuth")
NUMBER(7A2FE88A, SVGFEDistantLightElementBuilder, Elevation, "elevation")
NUMBER_OPTIONAL(6218E9D0, SVGFEDropShadowElementBuilder, StdDeviation, "stdDeviation")
NUMBER(6218E9D0, SVGFEDropShadowElementBuilder, Dx, "dx")
NUMBER(6218E9D0, SVGFEDropShadowElementBuilder, Dy, "dy")
NUMBER_OPTIONAL(518613FA, SVGFEGaussianBlurElementBuilder, StdDeviation, "stdDeviation")
STRING(4A267915, SVGFEImageElementBuilder, Href, "href")
KEYWORD(DF020773, SVGFEMorphologyElementBuilder, Operator, "operator", MorphologyOperator)
NUMBER_OPTIONAL(DF020773, SVGFEMorphologyElementBuilder, Radius, "radius")
NUMBER(2045E474, SVGFEOffsetElementBuilder, Dx, "dx")
NUMBER(2045E474, SVGFEOffsetElementBuilder, Dy, "dy")
NUMBER(87D9A3CA, SVGFEPointLightElementBuilder, X, "x")
NUMBER(87D9A3CA, SVGFEPointLightElementBuilder, Y, "y")
NUMBER(87D9A3CA, SVGFEPointLightElementBuilder, Z, "z")
NUMBER(C4A20259, SVGFESpecularLightingElementBuilder, SurfaceScale, "surfaceScale")
NUMBER(C4A20259, SVGFESpecularLightingElementBuilder, SpecularConstant, "specularConstant")
NUMBER(C4A20259, SVGFESpecularLightingElementBuilder, SpecularExponent, "specularExponent")
NUMBER_OPTIONAL(C4A20259, SVGFESpecularLightingElementBuilder, KernelUnitLength, "kernelUnitLength")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, X, "x")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, Y, "y")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, Z, "z")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, PointsAtX, "pointsAtX")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, PointsAtY, "pointsAtY")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, PointsAtZ, "pointsAtZ")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, SpecularExponent, "specularExponent")
NUMBER(ABFB6C34, SVGFESpotLightElementBuilder, LimitingConeAngle, "limitingConeAngle")
NUMBER_OPTIONAL(A0A78100, SVGFETurbulenceElementBuilder, BaseFrequency, "baseFrequency")
INTEGER(A0A78100, SVGFETurbulenceElementBuilder, NumOctaves, "numOctaves")
NUMBER(A0A78100, SVGFETurbulenceElementBuilder, Seed, "seed")
KEYWORD(A0A78100, SVGFETurbulenceElementBuilder, StitchTiles, "stitchTiles", StitchTiles)
KEYWORD(A0A78100, SVGFETurbulenceElementBuilder, Type, "type", TurbulenceType)

// The operation and the values that it takes: twenty for a matrix, one for saturate and hueRotate, none
// for luminanceToAlpha (whose values attribute is then dropped).
ClrHandle hook::SVGFEColorMatrixElementBuilder_call_000_TypeAndValues(ClrHandle self, std::int32_t type,
                                                                      const VariantArg* values) {
    return fluent<ElementBuilder>(self, [&](ElementBuilder& b) {
        const std::string& operation = keyword(Kw::ColorMatrixOperation, type);
        std::vector<double> numbers_given = read_doubles(values).value_or(std::vector<double>{});
        std::size_t wanted = operation == "matrix" ? 20 : operation == "luminanceToAlpha" ? 0 : 1;
        if (numbers_given.size() != wanted)
            throw ArgumentError("'" + operation + "' takes " + std::to_string(wanted) + " values, not " +
                                std::to_string(numbers_given.size()));
        std::string text = numbers(numbers_given, " ", "values");
        b.set("type", operation);
        if (wanted == 0)
            b.remove("values");
        else
            b.set("values", text);
    });
}
