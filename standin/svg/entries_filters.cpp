// Entry points of the filter primitive elements: reflected properties, and the one method that sets
// both standard deviations of a blur or a shadow.
#include "standin/dom/element.h"
#include "standin/svg/entry_support.h"
#include "standin/svg/reflect.h"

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

using namespace pexalo::standin;
using namespace pexalo::standin::svg;

// Gives the filter primitive elements and their light sources C entry points, nearly all of them
// reflected properties that pair a class with a property name. The common properties, such as
// position, size and result, are listed again under the concrete primitives as well as under the
// shared interface, so they can be reached through either. The exception is SetStdDeviation on the
// blur and the shadow, which sets two numbers in one call. Both versions pass through
// set_std_deviation, which writes the single attribute that StdDeviationX and StdDeviationY read.
PEXALO_SVG_REFLECT(270368B6, ISVGFilterPrimitiveStandardAttributes, X)
PEXALO_SVG_REFLECT(270368B6, ISVGFilterPrimitiveStandardAttributes, Y)
PEXALO_SVG_REFLECT(270368B6, ISVGFilterPrimitiveStandardAttributes, Width)
PEXALO_SVG_REFLECT(270368B6, ISVGFilterPrimitiveStandardAttributes, Height)
PEXALO_SVG_REFLECT(270368B6, ISVGFilterPrimitiveStandardAttributes, Result)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, X)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, Y)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, Width)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, Height)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, Result)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, In1)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, In2)
PEXALO_SVG_REFLECT(5711F49C, SVGFEBlendElement, Mode)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, X)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, Y)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, Width)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, Height)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, Result)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, In1)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, Type)
PEXALO_SVG_REFLECT(0075CCC7, SVGFEColorMatrixElement, Values)
PEXALO_SVG_REFLECT(22D13674, SVGFEComponentTransferElement, X)
PEXALO_SVG_REFLECT(22D13674, SVGFEComponentTransferElement, Y)
PEXALO_SVG_REFLECT(22D13674, SVGFEComponentTransferElement, Width)
PEXALO_SVG_REFLECT(22D13674, SVGFEComponentTransferElement, Height)
PEXALO_SVG_REFLECT(22D13674, SVGFEComponentTransferElement, Result)
PEXALO_SVG_REFLECT(22D13674, SVGFEComponentTransferElement, In1)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, X)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, Y)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, Width)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, Height)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, Result)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, In1)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, In2)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, Operator)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, K1)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, K2)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, K3)
PEXALO_SVG_REFLECT(63F93156, SVGFECompositeElement, K4)
PEXALO_SVG_REFLECT(20312F03, SVGFEFloodElement, X)
PEXALO_SVG_REFLECT(20312F03, SVGFEFloodElement, Y)
PEXALO_SVG_REFLECT(20312F03, SVGFEFloodElement, Width)
PEXALO_SVG_REFLECT(20312F03, SVGFEFloodElement, Height)
PEXALO_SVG_REFLECT(20312F03, SVGFEFloodElement, Result)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, Href)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, X)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, Y)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, Width)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, Height)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, Result)
PEXALO_SVG_REFLECT(91DD49A1, SVGFEImageElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(9EA3C6ED, SVGFEMergeElement, X)
PEXALO_SVG_REFLECT(9EA3C6ED, SVGFEMergeElement, Y)
PEXALO_SVG_REFLECT(9EA3C6ED, SVGFEMergeElement, Width)
PEXALO_SVG_REFLECT(9EA3C6ED, SVGFEMergeElement, Height)
PEXALO_SVG_REFLECT(9EA3C6ED, SVGFEMergeElement, Result)
PEXALO_SVG_REFLECT(029091E3, SVGFETileElement, X)
PEXALO_SVG_REFLECT(029091E3, SVGFETileElement, Y)
PEXALO_SVG_REFLECT(029091E3, SVGFETileElement, Width)
PEXALO_SVG_REFLECT(029091E3, SVGFETileElement, Height)
PEXALO_SVG_REFLECT(029091E3, SVGFETileElement, Result)
PEXALO_SVG_REFLECT(029091E3, SVGFETileElement, In1)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, X)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, Y)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, Width)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, Height)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, Result)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, In1)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, OrderX)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, OrderY)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, KernelMatrix)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, Divisor)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, Bias)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, TargetX)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, TargetY)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, EdgeMode)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, KernelUnitLengthX)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, KernelUnitLengthY)
PEXALO_SVG_REFLECT(59D20DE5, SVGFEConvolveMatrixElement, PreserveAlpha)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, X)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, Y)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, Width)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, Height)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, Result)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, In1)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, In2)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, Scale)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, XChannelSelector)
PEXALO_SVG_REFLECT(65BF5755, SVGFEDisplacementMapElement, YChannelSelector)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, X)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, Y)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, Width)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, Height)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, Result)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, In1)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, Operator)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, RadiusX)
PEXALO_SVG_REFLECT(3C6E6D3C, SVGFEMorphologyElement, RadiusY)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, X)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, Y)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, Width)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, Height)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, Result)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, BaseFrequencyX)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, BaseFrequencyY)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, NumOctaves)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, Seed)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, StitchTiles)
PEXALO_SVG_REFLECT(4B2D9586, SVGFETurbulenceElement, Type)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, X)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, Y)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, Width)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, Height)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, Result)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, In1)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, SurfaceScale)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, DiffuseConstant)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, KernelUnitLengthX)
PEXALO_SVG_REFLECT(AE0C0FC6, SVGFEDiffuseLightingElement, KernelUnitLengthY)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, X)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, Y)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, Width)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, Height)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, Result)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, In1)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, SurfaceScale)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, SpecularConstant)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, SpecularExponent)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, KernelUnitLengthX)
PEXALO_SVG_REFLECT(AFEB8CC9, SVGFESpecularLightingElement, KernelUnitLengthY)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, X)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, Y)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, Width)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, Height)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, Result)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, In1)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, Dx)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, Dy)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, StdDeviationX)
PEXALO_SVG_REFLECT(09B02EEB, SVGFEDropShadowElement, StdDeviationY)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, X)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, Y)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, Width)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, Height)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, Result)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, In1)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, StdDeviationX)
PEXALO_SVG_REFLECT(22F4A40D, SVGFEGaussianBlurElement, StdDeviationY)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, X)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, Y)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, Width)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, Height)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, Result)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, In1)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, Dx)
PEXALO_SVG_REFLECT(DBA7B41D, SVGFEOffsetElement, Dy)
PEXALO_SVG_REFLECT(61450F8C, SVGFEDistantLightElement, Azimuth)
PEXALO_SVG_REFLECT(61450F8C, SVGFEDistantLightElement, Elevation)
PEXALO_SVG_REFLECT(3444615D, SVGFEPointLightElement, X)
PEXALO_SVG_REFLECT(3444615D, SVGFEPointLightElement, Y)
PEXALO_SVG_REFLECT(3444615D, SVGFEPointLightElement, Z)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, X)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, Y)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, Z)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, PointsAtX)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, PointsAtY)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, PointsAtZ)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, SpecularExponent)
PEXALO_SVG_REFLECT(88AC91B1, SVGFESpotLightElement, LimitingConeAngle)
PEXALO_SVG_REFLECT(DEFC2DB5, SVGFEMergeNodeElement, In1)

namespace {

// Writes "stdDeviation" as "<x> <y>"; the two reflected numbers read their parts from it.
void set_std_deviation(ClrHandle h, float x, float y) {
    // Both numbers are checked and turned into text before anything is written. If either one is
    // NaN or infinite, the attribute keeps its old value, and no half-updated pair is left behind.
    // The label given to finite tells the caller which of the two was wrong.
    std::string text = format_number(finite(x, "deviation in x"));
    // The separator is what lets the two parts be told apart again: 3 and 4 become "3 4". Without
    // it the text would be "34", a single number.
    text += ' ';
    // y is always written, even when it equals x, so 3 and 3 give "3 3". The order is fixed: x
    // comes first and y second, and swapping them would exchange the results of StdDeviationX and
    // StdDeviationY.
    text += format_number(finite(y, "deviation in y"));
    // One write replaces the whole attribute, so both directions change together and a reader does
    // not see the new x with the old y. The handle is unwrapped only here, after the numbers have
    // been checked. The text is moved because it is not used again.
    write_attribute(*unwrap<dom::Element>(h), "stdDeviation", std::move(text));
}

} // namespace

// The shadow keeps its deviations in the same attribute as the blur, so both entries can share one
// helper. Its offset, Dx and Dy, is reflected separately and is not touched by this call.
extern "C" void pxs_09B02EEB_SVGFEDropShadowElement_call_000_SetStdDeviation(ClrHandle h, float x, float y) {
    // The helper is called inside the lambda, so an error from the number checks or from
    // unwrapping the handle is raised within run, under this method's name. There is no result, so
    // run gets no spare value.
    run("SVGFEDropShadowElement.SetStdDeviation", [&] { set_std_deviation(h, x, y); });
}
// Does for the blur what the entry above does for the shadow. Only the exported name and the label
// differ, so a change to the stored format belongs in set_std_deviation, where it reaches both.
extern "C" void pxs_22F4A40D_SVGFEGaussianBlurElement_call_000_SetStdDeviation(ClrHandle h, float x,
                                                                               float y) {
    // Setting both values here takes one attribute write, while going through StdDeviationX and
    // StdDeviationY takes two separate property calls. The label must name this class, since it is
    // the part of the call that tells the blur from the shadow.
    run("SVGFEGaussianBlurElement.SetStdDeviation", [&] { set_std_deviation(h, x, y); });
}
