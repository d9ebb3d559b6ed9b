/*
 * Fits cubic Bézier curves to points with lib2geom. The points are checked and thinned first, then
 * fitted under an error bound that grows until a fit succeeds or the tries run out. The flat array
 * of control points is then cut into groups of four, one for each curve returned.
 */
#include "standin/engines/curvefit/curvefit_engine.h"

#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <2geom/bezier-utils.h>

#include <cmath>

namespace pexalo::standin {
namespace {

class GeomCurveFit : public CurveFitEngine {
public:
    std::vector<Cubic> fit(const std::vector<FitPoint>& points, double error, unsigned max_curves) override {
        std::vector<Geom::Point> data;
        data.reserve(points.size());
        for (const FitPoint& p : points) {
            if (!(std::isfinite(p.x) && std::isfinite(p.y)))
                throw ArgumentError("The points to fit curves to must be finite.");
            // Drops a point only when it equals the one just before it, so a run that comes back
            // to an earlier point keeps its closing point.
            if (data.empty() || data.back() != Geom::Point(p.x, p.y))
                data.emplace_back(p.x, p.y);
        }
        std::vector<Cubic> out;
        if (data.size() < 2 || max_curves == 0)
            return out;
        std::vector<Geom::Point> controls(std::size_t(max_curves) * 4);
        // Too few curves for the bound: the bound is loosened until they suffice.
        int n = -1;
        try {
            // Up to eight tries, the bound growing about fourfold each time: 1, 4.000001,
            // 16.000005. The added 1e-6 gets a bound of 0 moving. An exception leaves the loop and
            // so ends the tries.
            for (int attempt = 0; attempt < 8 && n < 0; ++attempt, error = error * 4 + 1e-6)
                n = Geom::bezier_fit_cubic_r(controls.data(), data.data(), static_cast<int>(data.size()),
                                             error, max_curves);
        } catch (const std::exception&) {
            n = -1; // lib2geom's errors name its source files; the refusal below is ours
        }
        if (n < 0)
            throw InvalidOperation("No curve fits the points within the error bound.");
        for (int i = 0; i < n; ++i) {
            Cubic c;
            for (int k = 0; k < 4; ++k) {
                const Geom::Point& p = controls[std::size_t(i) * 4 + std::size_t(k)];
                c[std::size_t(k)] = {p[Geom::X], p[Geom::Y]};
            }
            out.push_back(c);
        }
        return out;
    }
};

} // namespace
} // namespace pexalo::standin

PEXALO_ENGINE(curvefit, pexalo::standin::CurveFitEngine, pexalo::standin::GeomCurveFit)
