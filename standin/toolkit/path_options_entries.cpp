// The path options of the optimizer.
#include "standin/runtime/marshal.h"
#include "standin/toolkit/path_data.h"
#include "standin_api/svg.toolkit.optimizers/SVGPathOptimizationOptions.h"

#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::toolkit;

// Exposes the path options as C functions that work on handles. The constructor wraps a new
// options object in a handle, and the getters and setters unwrap a handle to reach one field of
// that object. Each body runs as a lambda inside guarded, labelled with the member's name, and
// functions that return something pass it a value of the return type as well. Setters of numbers
// check the value before storing it, so a rejected value leaves the option as it was.
const TypeInfo& PathOptimizationOptions::type() const {
    return api::pexalo_ti_EC8BFA8D_SVGPathOptimizationOptions();
}

namespace {

std::shared_ptr<PathOptimizationOptions> paths(ClrHandle h) {
    return unwrap<PathOptimizationOptions>(h);
}

// The arc thresholds: finite numbers of 0 or more.
float non_negative(float v, const char* what) {
    // The comparison is negated so that NaN fails too, since NaN >= 0 is false; isfinite then has
    // only positive infinity left to stop. Zero passes, -1 throws.
    if (!(v >= 0) || !std::isfinite(v))
        throw ArgumentOutOfRange(std::string("The ") + what +
                                 " must be a finite number of 0 or more. (Parameter 'value')");
    return v;
}

} // namespace

// Expand this only inside the extern "C" block below, which gives the functions their C linkage.
// Name goes into both the function names and the label for guarded, while field must be a bool
// member of the options.
#define BOOL_OPTION(Name, field)                                                                             \
    bool pxs_EC8BFA8D_SVGPathOptimizationOptions_get_##Name(ClrHandle h) {                                   \
        return guarded("SVGPathOptimizationOptions." #Name, false, [&] { return paths(h)->field; });         \
    }                                                                                                        \
    void pxs_EC8BFA8D_SVGPathOptimizationOptions_set_##Name(ClrHandle h, bool v) {                           \
        guarded("SVGPathOptimizationOptions." #Name, [&] { paths(h)->field = v; });                          \
    }

extern "C" {

ClrHandle pxs_EC8BFA8D_SVGPathOptimizationOptions_ctor_000_SVGPathOptimizationOptions() {
    return guarded("SVGPathOptimizationOptions.ctor", ClrHandle(nullptr),
                   [] { return make_handle(std::make_shared<PathOptimizationOptions>()); });
}
BOOL_OPTION(RemoveSpaceAfterFlags, remove_space_after_flags)
BOOL_OPTION(ApplyTransforms, apply_transforms)
std::int32_t pxs_EC8BFA8D_SVGPathOptimizationOptions_get_FloatPrecision(ClrHandle h) {
    return guarded("SVGPathOptimizationOptions.FloatPrecision", 0, [&] { return paths(h)->float_precision; });
}
void pxs_EC8BFA8D_SVGPathOptimizationOptions_set_FloatPrecision(ClrHandle h, std::int32_t v) {
    guarded("SVGPathOptimizationOptions.FloatPrecision", [&] {
        // Both ends are allowed: 0 and 8 are stored, -1 and 9 throw before the handle is
        // unwrapped.
        if (v < 0 || v > 8)
            throw ArgumentOutOfRange("The precision must be 0 to 8 decimals. (Parameter 'value')");
        paths(h)->float_precision = v;
    });
}
float pxs_EC8BFA8D_SVGPathOptimizationOptions_get_ArcBuildingThreshold(ClrHandle h) {
    return guarded("SVGPathOptimizationOptions.ArcBuildingThreshold", 0.0f,
                   [&] { return paths(h)->arc_building_threshold; });
}
void pxs_EC8BFA8D_SVGPathOptimizationOptions_set_ArcBuildingThreshold(ClrHandle h, float v) {
    // The right side of the assignment is evaluated first, so a bad threshold throws before the
    // handle is unwrapped.
    guarded("SVGPathOptimizationOptions.ArcBuildingThreshold",
            [&] { paths(h)->arc_building_threshold = non_negative(v, "threshold"); });
}
float pxs_EC8BFA8D_SVGPathOptimizationOptions_get_ArcBuildingTolerance(ClrHandle h) {
    return guarded("SVGPathOptimizationOptions.ArcBuildingTolerance", 0.0f,
                   [&] { return paths(h)->arc_building_tolerance; });
}
void pxs_EC8BFA8D_SVGPathOptimizationOptions_set_ArcBuildingTolerance(ClrHandle h, float v) {
    guarded("SVGPathOptimizationOptions.ArcBuildingTolerance",
            [&] { paths(h)->arc_building_tolerance = non_negative(v, "tolerance"); });
}

} // extern "C"
