// lib2geom measures an elliptical arc by numerical integration, which fails (and GSL then aborts the
// process) on arcs of very uneven radii, and computes an arc's extent in ways that throw on them. So arcs
// never reach it: each is drawn as SVG draws it, out-of-range radii scaled up and an arc of a zero radius
// a line, and given to lib2geom as cubic curves of at most a sixteenth of a turn, which stay within a few
// parts in 10^8 of the ellipse.
#include "standin/engines/geometry/path_reading.h"

#include "standin/runtime/errors.h"

#include <2geom/path-sink.h>
#include <2geom/svg-path-parser.h>

#include <cmath>
#include <numbers>

namespace pexalo::standin::geometry {
namespace {

constexpr double kMaxPiece = std::numbers::pi / 8;

// The angle from (ux, uy) to (vx, vy).
double angle_between(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

class ArcsAsCurves : public Geom::PathBuilder {
public:
    using Geom::PathBuilder::PathBuilder;

    void arcTo(Geom::Coord rx, Geom::Coord ry, Geom::Coord angle, bool large_arc, bool sweep,
               const Geom::Point& to) override {
        if (!inPath())
            moveTo(_start_p);
        const Geom::Point from = _path.finalPoint();
        if (from == to)
            return; // an arc to its own start is left out
        rx = std::abs(rx), ry = std::abs(ry);
        if (!(rx > 0 && ry > 0)) {
            lineTo(to);
            return;
        }
        // The endpoint form to the centre form (SVG 1.1, F.6.5), with the radii scaled up when too small.
        const double c = std::cos(angle), s = std::sin(angle);
        const double hx = (from[Geom::X] - to[Geom::X]) / 2, hy = (from[Geom::Y] - to[Geom::Y]) / 2;
        const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
        const double lambda = (x1 / rx) * (x1 / rx) + (y1 / ry) * (y1 / ry);
        if (!std::isfinite(lambda))
            throw ArgumentError("The path holds an arc too large to be measured.");
        double coef = 0;
        if (lambda > 1) {
            rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
        } else {
            coef = std::sqrt(std::max(0.0, 1 / lambda - 1)) * (large_arc == sweep ? -1 : 1);
        }
        const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
        const double cx = c * cx1 - s * cy1 + (from[Geom::X] + to[Geom::X]) / 2;
        const double cy = s * cx1 + c * cy1 + (from[Geom::Y] + to[Geom::Y]) / 2;
        const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry, vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
        const double start = angle_between(1, 0, ux, uy);
        double sweep_angle = angle_between(ux, uy, vx, vy);
        if (!sweep && sweep_angle > 0)
            sweep_angle -= 2 * std::numbers::pi;
        else if (sweep && sweep_angle < 0)
            sweep_angle += 2 * std::numbers::pi;
        if (!(std::isfinite(cx) && std::isfinite(cy) && std::isfinite(rx) && std::isfinite(ry) &&
              std::isfinite(sweep_angle)))
            throw ArgumentError("The path holds an arc too large to be measured.");
        // On the unit circle, then scaled, turned and moved onto the ellipse; the last point is the end
        // point itself.
        auto on_ellipse = [&](double ex, double ey) {
            return Geom::Point(cx + c * rx * ex - s * ry * ey, cy + s * rx * ex + c * ry * ey);
        };
        const int pieces = std::max(1, int(std::ceil(std::abs(sweep_angle) / kMaxPiece - 1e-9)));
        const double step = sweep_angle / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
        double t = start;
        for (int i = 0; i < pieces; ++i) {
            const double t2 = t + step;
            const double c1 = std::cos(t), s1 = std::sin(t), c2 = std::cos(t2), s2 = std::sin(t2);
            curveTo(on_ellipse(c1 - k * s1, s1 + k * c1), on_ellipse(c2 + k * s2, s2 - k * c2),
                    i + 1 == pieces ? to : on_ellipse(c2, s2));
            t = t2;
        }
    }
};

} // namespace

Geom::PathVector read_path(const std::string& data) {
    Geom::PathVector paths;
    ArcsAsCurves builder(paths);
    try {
        Geom::parse_svg_path(data.c_str(), builder);
    } catch (const ManagedError&) {
        throw;
    } catch (const std::exception&) {
        throw FormatError("The path data could not be read.");
    }
    builder.flush();
    return paths;
}

} // namespace pexalo::standin::geometry
