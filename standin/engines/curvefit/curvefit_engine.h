// Fitting cubic Bézier curves to a run of points, within an error bound.
#pragma once

#include <array>
#include <vector>

namespace pexalo::standin {

struct FitPoint {
    double x = 0, y = 0;
};

using Cubic = std::array<FitPoint, 4>; // start, two control points, end

class CurveFitEngine {
public:
    virtual ~CurveFitEngine() = default;
    // At most `max_curves` cubics through the points, each within `error` (a squared distance) of the
    // points it stands for (loosened when that many curves can't keep it); consecutive cubics share their
    // ends. Fewer than two distinct points give none.
    virtual std::vector<Cubic> fit(const std::vector<FitPoint>& points, double error,
                                   unsigned max_curves) = 0;
};

} // namespace pexalo::standin
