// Entry points of the filter primitive elements: reflected properties, and the one method that sets
// both standard deviations of a blur or a shadow.
#include "standin/dom/element.h"
#include "standin/svg/hook_support.h"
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
namespace filters_hook = pexalo::hooks::svg_filters;

namespace {

// Writes "stdDeviation" as "<x> <y>"; the two reflected numbers read their parts from it.
void set_std_deviation(ClrHandle h, float x, float y) {
    // Both numbers are checked and formatted before anything is written, so a deviation that is
    // not finite leaves the attribute as it was. As x is checked first, it is the one named when
    // both are bad.
    std::string text = format_number(finite(x, "deviation in x"));
    // One space separates the parts: 2 and 3.5 give "2 3.5". The second part is written even when
    // it equals the first.
    text += ' ';
    text += format_number(finite(y, "deviation in y"));
    // The handle is unwrapped only now, after both numbers have passed, so a bad number is
    // reported before the element is looked at.
    write_attribute(*unwrap<dom::Element>(h), "stdDeviation", std::move(text));
}

} // namespace

// A shadow keeps its blur in the same attribute as a blur element, so both entry points share the
// helper. Its other attributes, such as its offset, are not touched.
void filters_hook::SVGFEDropShadowElement_call_000_SetStdDeviation(ClrHandle self, float std_deviation_x,
                                                                   float std_deviation_y) {
    set_std_deviation(self, std_deviation_x, std_deviation_y);
}
// Sets both parts in a single attribute write, so no state with only one of them changed is ever
// stored.
void filters_hook::SVGFEGaussianBlurElement_call_000_SetStdDeviation(ClrHandle self, float std_deviation_x,
                                                                     float std_deviation_y) {
    set_std_deviation(self, std_deviation_x, std_deviation_y);
}
