// The element builder classes and the tag of the element each builds (always in the SVG namespace).
// X(class, tag) is expanded once for the constructors and attribute setters and once for the build entry
// points.
#pragma once

// The tag is written out because no simple rule derives it from the class: SVGSVGElementBuilder
// makes "svg", SVGFEFuncAElementBuilder makes "feFuncA". Its case matters, since SVG names are
// case-sensitive and apply compares the tag exactly; "clippath" would create a different element.
// The class name is pasted into function names, so it must match the declared ones, and a repeated
// row would define the same functions twice. Rows have no separators because each expands to
// complete definitions. Every row but the last needs its trailing backslash, and a // comment
// inside the list would swallow the rows after it.
#define PEXALO_ELEMENT_BUILDERS(X)                                                                           \
    X(SVGAElementBuilder, "a")                                                                               \
    X(SVGAnimateElementBuilder, "animate")                                                                   \
    X(SVGAnimateMotionElementBuilder, "animateMotion")                                                       \
    X(SVGAnimateTransformElementBuilder, "animateTransform")                                                 \
    X(SVGCircleElementBuilder, "circle")                                                                     \
    X(SVGClipPathElementBuilder, "clipPath")                                                                 \
    X(SVGDefsElementBuilder, "defs")                                                                         \
    X(SVGDescElementBuilder, "desc")                                                                         \
    X(SVGEllipseElementBuilder, "ellipse")                                                                   \
    X(SVGFEBlendElementBuilder, "feBlend")                                                                   \
    X(SVGFEColorMatrixElementBuilder, "feColorMatrix")                                                       \
    X(SVGFEComponentTransferElementBuilder, "feComponentTransfer")                                           \
    X(SVGFECompositeElementBuilder, "feComposite")                                                           \
    X(SVGFEConvolveMatrixElementBuilder, "feConvolveMatrix")                                                 \
    X(SVGFEDiffuseLightingElementBuilder, "feDiffuseLighting")                                               \
    X(SVGFEDisplacementMapElementBuilder, "feDisplacementMap")                                               \
    X(SVGFEDistantLightElementBuilder, "feDistantLight")                                                     \
    X(SVGFEDropShadowElementBuilder, "feDropShadow")                                                         \
    X(SVGFEFloodElementBuilder, "feFlood")                                                                   \
    X(SVGFEFuncAElementBuilder, "feFuncA")                                                                   \
    X(SVGFEFuncBElementBuilder, "feFuncB")                                                                   \
    X(SVGFEFuncGElementBuilder, "feFuncG")                                                                   \
    X(SVGFEFuncRElementBuilder, "feFuncR")                                                                   \
    X(SVGFEGaussianBlurElementBuilder, "feGaussianBlur")                                                     \
    X(SVGFEImageElementBuilder, "feImage")                                                                   \
    X(SVGFEMergeElementBuilder, "feMerge")                                                                   \
    X(SVGFEMergeNodeElementBuilder, "feMergeNode")                                                           \
    X(SVGFEMorphologyElementBuilder, "feMorphology")                                                         \
    X(SVGFEOffsetElementBuilder, "feOffset")                                                                 \
    X(SVGFEPointLightElementBuilder, "fePointLight")                                                         \
    X(SVGFESpecularLightingElementBuilder, "feSpecularLighting")                                             \
    X(SVGFESpotLightElementBuilder, "feSpotLight")                                                           \
    X(SVGFETileElementBuilder, "feTile")                                                                     \
    X(SVGFETurbulenceElementBuilder, "feTurbulence")                                                         \
    X(SVGFilterElementBuilder, "filter")                                                                     \
    X(SVGForeignObjectElementBuilder, "foreignObject")                                                       \
    X(SVGGElementBuilder, "g")                                                                               \
    X(SVGImageElementBuilder, "image")                                                                       \
    X(SVGLineElementBuilder, "line")                                                                         \
    X(SVGLinearGradientElementBuilder, "linearGradient")                                                     \
    X(SVGMarkerElementBuilder, "marker")                                                                     \
    X(SVGMaskElementBuilder, "mask")                                                                         \
    X(SVGMetadataElementBuilder, "metadata")                                                                 \
    X(SVGPathElementBuilder, "path")                                                                         \
    X(SVGPatternElementBuilder, "pattern")                                                                   \
    X(SVGPolygonElementBuilder, "polygon")                                                                   \
    X(SVGPolylineElementBuilder, "polyline")                                                                 \
    X(SVGRadialGradientElementBuilder, "radialGradient")                                                     \
    X(SVGRectElementBuilder, "rect")                                                                         \
    X(SVGSVGElementBuilder, "svg")                                                                           \
    X(SVGScriptElementBuilder, "script")                                                                     \
    X(SVGSetElementBuilder, "set")                                                                           \
    X(SVGStopElementBuilder, "stop")                                                                         \
    X(SVGStyleElementBuilder, "style")                                                                       \
    X(SVGSwitchElementBuilder, "switch")                                                                     \
    X(SVGSymbolElementBuilder, "symbol")                                                                     \
    X(SVGTSpanElementBuilder, "tspan")                                                                       \
    X(SVGTextElementBuilder, "text")                                                                         \
    X(SVGTextPathElementBuilder, "textPath")                                                                 \
    X(SVGTitleElementBuilder, "title")                                                                       \
    X(SVGUseElementBuilder, "use")                                                                           \
    X(SVGViewElementBuilder, "view")
