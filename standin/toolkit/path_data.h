// Path data rewriting for the optimizer: precision, separators, baked transforms and arcs.
#pragma once

#include "standin/runtime/object.h"

#include <string>

namespace pexalo::standin::toolkit {

class PathOptimizationOptions : public Object {
public:
    const TypeInfo& type() const override;
    bool remove_space_after_flags = true;
    // Bakes a path's transform into its coordinates where that changes nothing else (no stroke that
    // the transform would scale, no paint servers, clips, masks, filters or markers).
    bool apply_transforms = true;
    int float_precision = 3; // decimals kept of every coordinate, 0..8
    // A cubic curve becomes an arc when the circle through its ends and middle stays within `tolerance`
    // of it and the circle's radius is at most `threshold` times its chord; a tolerance of 0 builds none.
    // The default tolerance is half the last decimal kept at the default precision.
    float arc_building_threshold = 10;
    float arc_building_tolerance = 0.0005f;
};

// Path data rewritten by the path options; the data itself when it does not parse completely. `matrix`
// (a, b, c, d, e, f), when given, is applied to the coordinates.
std::string optimize_path_data(const std::string& data, const PathOptimizationOptions& options,
                               const double* matrix = nullptr);

} // namespace pexalo::standin::toolkit
