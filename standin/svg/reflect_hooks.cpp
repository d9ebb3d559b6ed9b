// Entry points of the reflected properties, one for each row of the reflection table: the property's
// holder, list or value object for the element (reflect.h).
#include "standin/runtime/handles.h"
#include "standin/svg/reflect.h"
#include "standin/svg/reflect_table.h"

#include "standin_api/svg.filters/ISVGFilterPrimitiveStandardAttributes.h"
#include "standin_api/svg.filters/SVGFEBlendElement.h"
#include "standin_api/svg.filters/SVGFEColorMatrixElement.h"
#include "standin_api/svg.filters/SVGFEComponentTransferElement.h"
#include "standin_api/svg.filters/SVGFECompositeElement.h"
#include "standin_api/svg.filters/SVGFEConvolveMatrixElement.h"
#include "standin_api/svg.filters/SVGFEDiffuseLightingElement.h"
#include "standin_api/svg.filters/SVGFEDisplacementMapElement.h"
#include "standin_api/svg.filters/SVGFEDistantLightElement.h"
#include "standin_api/svg.filters/SVGFEDropShadowElement.h"
#include "standin_api/svg.filters/SVGFEFloodElement.h"
#include "standin_api/svg.filters/SVGFEGaussianBlurElement.h"
#include "standin_api/svg.filters/SVGFEImageElement.h"
#include "standin_api/svg.filters/SVGFEMergeElement.h"
#include "standin_api/svg.filters/SVGFEMergeNodeElement.h"
#include "standin_api/svg.filters/SVGFEMorphologyElement.h"
#include "standin_api/svg.filters/SVGFEOffsetElement.h"
#include "standin_api/svg.filters/SVGFEPointLightElement.h"
#include "standin_api/svg.filters/SVGFESpecularLightingElement.h"
#include "standin_api/svg.filters/SVGFESpotLightElement.h"
#include "standin_api/svg.filters/SVGFETileElement.h"
#include "standin_api/svg.filters/SVGFETurbulenceElement.h"
#include "standin_api/svg.paths/ISVGAnimatedPathData.h"
#include "standin_api/svg/ISVGAnimatedPoints.h"
#include "standin_api/svg/ISVGFitToViewBox.h"
#include "standin_api/svg/ISVGTests.h"
#include "standin_api/svg/ISVGURIReference.h"
#include "standin_api/svg/SVGAElement.h"
#include "standin_api/svg/SVGAnimationElement.h"
#include "standin_api/svg/SVGCircleElement.h"
#include "standin_api/svg/SVGClipPathElement.h"
#include "standin_api/svg/SVGComponentTransferFunctionElement.h"
#include "standin_api/svg/SVGCursorElement.h"
#include "standin_api/svg/SVGElement.h"
#include "standin_api/svg/SVGEllipseElement.h"
#include "standin_api/svg/SVGFilterElement.h"
#include "standin_api/svg/SVGForeignObjectElement.h"
#include "standin_api/svg/SVGGeometryElement.h"
#include "standin_api/svg/SVGGradientElement.h"
#include "standin_api/svg/SVGGraphicsElement.h"
#include "standin_api/svg/SVGImageElement.h"
#include "standin_api/svg/SVGLineElement.h"
#include "standin_api/svg/SVGLinearGradientElement.h"
#include "standin_api/svg/SVGMPathElement.h"
#include "standin_api/svg/SVGMarkerElement.h"
#include "standin_api/svg/SVGMaskElement.h"
#include "standin_api/svg/SVGPathElement.h"
#include "standin_api/svg/SVGPatternElement.h"
#include "standin_api/svg/SVGPolygonElement.h"
#include "standin_api/svg/SVGPolylineElement.h"
#include "standin_api/svg/SVGRadialGradientElement.h"
#include "standin_api/svg/SVGRectElement.h"
#include "standin_api/svg/SVGSVGElement.h"
#include "standin_api/svg/SVGScriptElement.h"
#include "standin_api/svg/SVGStopElement.h"
#include "standin_api/svg/SVGSymbolElement.h"
#include "standin_api/svg/SVGTextContentElement.h"
#include "standin_api/svg/SVGTextPathElement.h"
#include "standin_api/svg/SVGTextPositioningElement.h"
#include "standin_api/svg/SVGUseElement.h"
#include "standin_api/svg/SVGViewElement.h"

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
using namespace pexalo::standin::svg::reflection;
namespace filters_hook = pexalo::hooks::svg_filters;
namespace paths_hook = pexalo::hooks::svg_paths;
namespace svg_hook = pexalo::hooks::svg;

// Defines one getter. MODULE is pasted onto _hook and so has to match a namespace alias above:
// filters, paths or svg. CLASS and PROPERTY form the function name and, as strings, the first two
// fields of the row; the remaining arguments fill Reflected from attribute onward, in declaration
// order. With filters, SVGFEOffsetElement, Dx, "dx", Kind::Number, "0" the result is
// filters_hook::SVGFEOffsetElement_get_Dx. The static row is built once, on the first call, and
// keeps its address until the program ends, so the reference given to reflect doesn't dangle.
#define PEXALO_SVG_REFLECT_HOOK(MODULE, CLASS, PROPERTY, ...)                                                \
    ClrHandle MODULE##_hook::CLASS##_get_##PROPERTY(ClrHandle self) {                                        \
        static const Reflected row{#CLASS, #PROPERTY, __VA_ARGS__};                                          \
        return reflect(self, row);                                                                           \
    }
// The table macro applies the hook macro to its rows, so the getters and the table can't drift
// apart. Each definition uses a qualified name, which C++ permits only for a function already
// declared in that namespace: a new row needs a matching declaration in one of the included API
// headers or it won't compile. A repeated class and property in one module fails as a
// redefinition. The row text is compiled at this point, so its unqualified names are looked up
// through the using directives above, which must stay ahead of this line.
PEXALO_SVG_REFLECTED(PEXALO_SVG_REFLECT_HOOK)
#undef PEXALO_SVG_REFLECT_HOOK
