// The element class of each SVG tag, from the managed type graph.
#include "standin/dom/element.h"

#include "standin_types/svg.dom.h"
#include "standin_types/svg.filters.h"
#include "standin_types/svg.h"

#include <string>
#include <unordered_map>

namespace pexalo::standin::dom {

namespace {

using TypeFn = const TypeInfo& (*)();

struct TagType {
    std::string_view tag;
    TypeFn type;
};

// Every concrete SVG element class of the API; the abstract ones (SVGGraphicsElement and the like) have no
// tag of their own.
constexpr TagType kSvgTags[] = {
    {"a", &api::pexalo_ti_B156A2C3_SVGAElement},
    {"animate", &api::pexalo_ti_439061FB_SVGAnimateElement},
    {"animateMotion", &api::pexalo_ti_FD62C4A3_SVGAnimateMotionElement},
    {"animateTransform", &api::pexalo_ti_67DB27F3_SVGAnimateTransformElement},
    {"circle", &api::pexalo_ti_5AE4A51A_SVGCircleElement},
    {"clipPath", &api::pexalo_ti_0B2F0D0B_SVGClipPathElement},
    {"cursor", &api::pexalo_ti_8ABC790A_SVGCursorElement},
    {"defs", &api::pexalo_ti_A45819DC_SVGDefsElement},
    {"desc", &api::pexalo_ti_99C8E723_SVGDescElement},
    {"ellipse", &api::pexalo_ti_0AB00C8F_SVGEllipseElement},
    {"feBlend", &api::pexalo_ti_5711F49C_SVGFEBlendElement},
    {"feColorMatrix", &api::pexalo_ti_0075CCC7_SVGFEColorMatrixElement},
    {"feComponentTransfer", &api::pexalo_ti_22D13674_SVGFEComponentTransferElement},
    {"feComposite", &api::pexalo_ti_63F93156_SVGFECompositeElement},
    {"feConvolveMatrix", &api::pexalo_ti_59D20DE5_SVGFEConvolveMatrixElement},
    {"feDiffuseLighting", &api::pexalo_ti_AE0C0FC6_SVGFEDiffuseLightingElement},
    {"feDisplacementMap", &api::pexalo_ti_65BF5755_SVGFEDisplacementMapElement},
    {"feDistantLight", &api::pexalo_ti_61450F8C_SVGFEDistantLightElement},
    {"feDropShadow", &api::pexalo_ti_09B02EEB_SVGFEDropShadowElement},
    {"feFlood", &api::pexalo_ti_20312F03_SVGFEFloodElement},
    {"feFuncA", &api::pexalo_ti_D9310490_SVGFEFuncAElement},
    {"feFuncB", &api::pexalo_ti_0A6257CE_SVGFEFuncBElement},
    {"feFuncG", &api::pexalo_ti_FF6039F9_SVGFEFuncGElement},
    {"feFuncR", &api::pexalo_ti_3A7EA5E6_SVGFEFuncRElement},
    {"feGaussianBlur", &api::pexalo_ti_22F4A40D_SVGFEGaussianBlurElement},
    {"feImage", &api::pexalo_ti_91DD49A1_SVGFEImageElement},
    {"feMerge", &api::pexalo_ti_9EA3C6ED_SVGFEMergeElement},
    {"feMergeNode", &api::pexalo_ti_DEFC2DB5_SVGFEMergeNodeElement},
    {"feMorphology", &api::pexalo_ti_3C6E6D3C_SVGFEMorphologyElement},
    {"feOffset", &api::pexalo_ti_DBA7B41D_SVGFEOffsetElement},
    {"fePointLight", &api::pexalo_ti_3444615D_SVGFEPointLightElement},
    {"feSpecularLighting", &api::pexalo_ti_AFEB8CC9_SVGFESpecularLightingElement},
    {"feSpotLight", &api::pexalo_ti_88AC91B1_SVGFESpotLightElement},
    {"feTile", &api::pexalo_ti_029091E3_SVGFETileElement},
    {"feTurbulence", &api::pexalo_ti_4B2D9586_SVGFETurbulenceElement},
    {"filter", &api::pexalo_ti_1897911D_SVGFilterElement},
    {"foreignObject", &api::pexalo_ti_1372434C_SVGForeignObjectElement},
    {"g", &api::pexalo_ti_17A0F5D9_SVGGElement},
    {"image", &api::pexalo_ti_879806BE_SVGImageElement},
    {"line", &api::pexalo_ti_3EC1C3C4_SVGLineElement},
    {"linearGradient", &api::pexalo_ti_BBCFD89F_SVGLinearGradientElement},
    {"marker", &api::pexalo_ti_42A74892_SVGMarkerElement},
    {"mask", &api::pexalo_ti_84BF5111_SVGMaskElement},
    {"metadata", &api::pexalo_ti_E567C3CF_SVGMetadataElement},
    {"mpath", &api::pexalo_ti_D0DD48DF_SVGMPathElement},
    {"path", &api::pexalo_ti_0D7CBA02_SVGPathElement},
    {"pattern", &api::pexalo_ti_C01F0B85_SVGPatternElement},
    {"polygon", &api::pexalo_ti_948B6AA5_SVGPolygonElement},
    {"polyline", &api::pexalo_ti_84C0B135_SVGPolylineElement},
    {"radialGradient", &api::pexalo_ti_85A3C041_SVGRadialGradientElement},
    {"rect", &api::pexalo_ti_A84ADB2F_SVGRectElement},
    {"script", &api::pexalo_ti_17C2AD78_SVGScriptElement},
    {"set", &api::pexalo_ti_9A779F59_SVGSetElement},
    {"stop", &api::pexalo_ti_88851802_SVGStopElement},
    {"style", &api::pexalo_ti_F72B1009_SVGStyleElement},
    {"svg", &api::pexalo_ti_42974448_SVGSVGElement},
    {"switch", &api::pexalo_ti_4ABFB956_SVGSwitchElement},
    {"symbol", &api::pexalo_ti_9E44801C_SVGSymbolElement},
    {"text", &api::pexalo_ti_CD6745FD_SVGTextElement},
    {"textPath", &api::pexalo_ti_F0239D84_SVGTextPathElement},
    {"title", &api::pexalo_ti_887B1A30_SVGTitleElement},
    {"tspan", &api::pexalo_ti_C8E9FD94_SVGTSpanElement},
    {"use", &api::pexalo_ti_3BE9C41D_SVGUseElement},
    {"view", &api::pexalo_ti_25C0B214_SVGViewElement},
};

} // namespace

const TypeInfo& element_type_for(std::string_view namespace_uri, std::string_view local_name) {
    if (namespace_uri != kSvgNamespace)
        return api::pexalo_ti_22F85ADC_Element();
    static const auto* table = [] {
        auto* map = new std::unordered_map<std::string_view, TypeFn>;
        for (const TagType& row : kSvgTags)
            map->emplace(row.tag, row.type);
        return map;
    }();
    auto found = table->find(local_name);
    return found != table->end() ? found->second() : api::pexalo_ti_103FE62F_SVGElement();
}

} // namespace pexalo::standin::dom
