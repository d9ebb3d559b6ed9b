// The path options of the optimizer.
#include "standin/runtime/marshal.h"
#include "standin/toolkit/path_data.h"
#include "standin_api/svg.toolkit.optimizers/SVGPathOptimizationOptions.h"

#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::toolkit;
namespace hook = pexalo::hooks::svg_toolkit_optimizers;

// Implements the path options as hook functions, each defined under a qualified name in the hooks
// namespace. They unwrap the handle and read or write one field directly, with no wrapper around
// the body, so an exception from a range check leaves the hook and reaches its caller. The numeric
// setters check first and store afterwards, which keeps the old value when the new one is refused.
const TypeInfo& PathOptimizationOptions::type() const {
    return api::pexalo_ti_EC8BFA8D_SVGPathOptimizationOptions();
}

namespace {

// Callers use the returned holder as a temporary that lasts until the end of the full expression.
// The getters therefore return the field by value; a reference or pointer to it could outlive the
// holder.
Held<PathOptimizationOptions> paths(ClrHandle h) {
    return unwrap<PathOptimizationOptions>(h);
}

// The arc thresholds: finite numbers of 0 or more.
float non_negative(float v, const char* what) {
    // Written as a negation because NaN fails every comparison: v < 0 would let it through.
    if (!(v >= 0) || !std::isfinite(v))
        throw ArgumentOutOfRange(std::string("The ") + what +
                                 " must be a finite number of 0 or more. (Parameter 'value')");
    return v;
}

} // namespace

// These are qualified definitions, so both functions must already be declared in the hooks
// namespace with the same signature, or the expansion does not compile.
#define BOOL_OPTION(Name, field)                                                                             \
    bool hook::SVGPathOptimizationOptions_get_##Name(ClrHandle self) {                                       \
        return paths(self)->field;                                                                           \
    }                                                                                                        \
    void hook::SVGPathOptimizationOptions_set_##Name(ClrHandle self, bool value) {                           \
        paths(self)->field = value;                                                                          \
    }

ClrHandle hook::SVGPathOptimizationOptions_ctor_000_SVGPathOptimizationOptions() {
    return make_handle(std::make_shared<PathOptimizationOptions>());
}
BOOL_OPTION(RemoveSpaceAfterFlags, remove_space_after_flags)
BOOL_OPTION(ApplyTransforms, apply_transforms)
std::int32_t hook::SVGPathOptimizationOptions_get_FloatPrecision(ClrHandle self) {
    return paths(self)->float_precision;
}
void hook::SVGPathOptimizationOptions_set_FloatPrecision(ClrHandle self, std::int32_t v) {
    // The check comes before the unwrapping, so 9 throws without the handle being touched, while 0
    // and 8 are both stored.
    if (v < 0 || v > 8)
        throw ArgumentOutOfRange("The precision must be 0 to 8 decimals. (Parameter 'value')");
    paths(self)->float_precision = v;
}
float hook::SVGPathOptimizationOptions_get_ArcBuildingThreshold(ClrHandle self) {
    return paths(self)->arc_building_threshold;
}
void hook::SVGPathOptimizationOptions_set_ArcBuildingThreshold(ClrHandle self, float value) {
    paths(self)->arc_building_threshold = non_negative(value, "threshold");
}
float hook::SVGPathOptimizationOptions_get_ArcBuildingTolerance(ClrHandle self) {
    return paths(self)->arc_building_tolerance;
}
void hook::SVGPathOptimizationOptions_set_ArcBuildingTolerance(ClrHandle self, float value) {
    paths(self)->arc_building_tolerance = non_negative(value, "tolerance");
}
