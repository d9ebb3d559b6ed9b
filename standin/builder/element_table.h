// The element builder classes: generator hash, class and the tag of the element each builds (always in
// the SVG namespace). X(hash, class, tag) is expanded once for the constructors and attribute setters and
// once for the build entry points.
#pragma once

#define PEXALO_ELEMENT_BUILDERS(X)                                                                           \
    X(1FA02EBE, SVGAElementBuilder, "a")                                                                     \
    X(FD8AE5EB, SVGAnimateElementBuilder, "animate")                                                         \
    X(1307C681, SVGAnimateMotionElementBuilder, "animateMotion")                                             \
    X(119A4589, SVGAnimateTransformElementBuilder, "animateTransform")                                       \
    X(94919B3C, SVGCircleElementBuilder, "circle")                                                           \
    X(FDC5CFB3, SVGClipPathElementBuilder, "clipPath")                                                       \
    X(5AAC34DB, SVGDefsElementBuilder, "defs")                                                               \
    X(2F84C362, SVGDescElementBuilder, "desc")                                                               \
    X(4C997F45, SVGEllipseElementBuilder, "ellipse")                                                         \
    X(5C6ACF0D, SVGFEBlendElementBuilder, "feBlend")                                                         \
    X(2313D32F, SVGFEColorMatrixElementBuilder, "feColorMatrix")                                             \
    X(31D10C6A, SVGFEComponentTransferElementBuilder, "feComponentTransfer")                                 \
    X(68F0B60E, SVGFECompositeElementBuilder, "feComposite")                                                 \
    X(32BD319E, SVGFEConvolveMatrixElementBuilder, "feConvolveMatrix")                                       \
    X(FD62FB31, SVGFEDiffuseLightingElementBuilder, "feDiffuseLighting")                                     \
    X(6E685205, SVGFEDisplacementMapElementBuilder, "feDisplacementMap")                                     \
    X(7A2FE88A, SVGFEDistantLightElementBuilder, "feDistantLight")                                           \
    X(6218E9D0, SVGFEDropShadowElementBuilder, "feDropShadow")                                               \
    X(33F1427E, SVGFEFloodElementBuilder, "feFlood")                                                         \
    X(C27DCF94, SVGFEFuncAElementBuilder, "feFuncA")                                                         \
    X(69FD3B53, SVGFEFuncBElementBuilder, "feFuncB")                                                         \
    X(748C1B34, SVGFEFuncGElementBuilder, "feFuncG")                                                         \
    X(D9E939A0, SVGFEFuncRElementBuilder, "feFuncR")                                                         \
    X(518613FA, SVGFEGaussianBlurElementBuilder, "feGaussianBlur")                                           \
    X(4A267915, SVGFEImageElementBuilder, "feImage")                                                         \
    X(7D615EE6, SVGFEMergeElementBuilder, "feMerge")                                                         \
    X(1DD72C22, SVGFEMergeNodeElementBuilder, "feMergeNode")                                                 \
    X(DF020773, SVGFEMorphologyElementBuilder, "feMorphology")                                               \
    X(2045E474, SVGFEOffsetElementBuilder, "feOffset")                                                       \
    X(87D9A3CA, SVGFEPointLightElementBuilder, "fePointLight")                                               \
    X(C4A20259, SVGFESpecularLightingElementBuilder, "feSpecularLighting")                                   \
    X(ABFB6C34, SVGFESpotLightElementBuilder, "feSpotLight")                                                 \
    X(61B71A82, SVGFETileElementBuilder, "feTile")                                                           \
    X(A0A78100, SVGFETurbulenceElementBuilder, "feTurbulence")                                               \
    X(067A3E77, SVGFilterElementBuilder, "filter")                                                           \
    X(0DABA3DB, SVGForeignObjectElementBuilder, "foreignObject")                                             \
    X(49C05BED, SVGGElementBuilder, "g")                                                                     \
    X(693CB809, SVGImageElementBuilder, "image")                                                             \
    X(D06910DB, SVGLineElementBuilder, "line")                                                               \
    X(6D904E79, SVGLinearGradientElementBuilder, "linearGradient")                                           \
    X(8C87AE4A, SVGMarkerElementBuilder, "marker")                                                           \
    X(AA0A0B12, SVGMaskElementBuilder, "mask")                                                               \
    X(F3E71CCB, SVGMetadataElementBuilder, "metadata")                                                       \
    X(5B809A35, SVGPathElementBuilder, "path")                                                               \
    X(06E8587D, SVGPatternElementBuilder, "pattern")                                                         \
    X(82F50B16, SVGPolygonElementBuilder, "polygon")                                                         \
    X(2ABB2659, SVGPolylineElementBuilder, "polyline")                                                       \
    X(53B6001B, SVGRadialGradientElementBuilder, "radialGradient")                                           \
    X(D6D2230A, SVGRectElementBuilder, "rect")                                                               \
    X(0477C410, SVGSVGElementBuilder, "svg")                                                                 \
    X(3145EBBE, SVGScriptElementBuilder, "script")                                                           \
    X(6CF047F3, SVGSetElementBuilder, "set")                                                                 \
    X(A63FDD64, SVGStopElementBuilder, "stop")                                                               \
    X(3958AD1B, SVGStyleElementBuilder, "style")                                                             \
    X(C476ADBF, SVGSwitchElementBuilder, "switch")                                                           \
    X(60393179, SVGSymbolElementBuilder, "symbol")                                                           \
    X(6E73B749, SVGTSpanElementBuilder, "tspan")                                                             \
    X(0BB7462E, SVGTextElementBuilder, "text")                                                               \
    X(7E66354C, SVGTextPathElementBuilder, "textPath")                                                       \
    X(7E065E27, SVGTitleElementBuilder, "title")                                                             \
    X(552A5F31, SVGUseElementBuilder, "use")                                                                 \
    X(63280E86, SVGViewElementBuilder, "view")
