// The geometry engine over lib2geom; Boolean combination in boolean_ops.cpp.
#include "standin/engines/geometry/boolean_ops.h"
#include "standin/engines/geometry/geometry_engine.h"

#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include "standin/engines/geometry/path_reading.h"

#include <2geom/pathvector.h>
#include <gsl/gsl_errno.h>

#include <algorithm>
#include <memory>

namespace pexalo::standin::geometry {
namespace {

// Shared by length() and point_at(), so a distance taken from one is measured against curve
// lengths of the same precision in the other.
constexpr double kTolerance = 1e-6;

// lib2geom's own errors name its source files; the caller gets ours.
template <class Work> auto with_our_errors(Work work) {
    // Handlers are tried in order, so the general one must stay last: std::bad_alloc is a
    // std::exception too and would otherwise be reported as a geometry failure.
    try {
        return work();
    } catch (const ManagedError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw InvalidOperation("The geometry of the path can't be computed.");
    }
}

Geom::Affine affine(const Affine& t) {
    return Geom::Affine(t.a, t.b, t.c, t.d, t.e, t.f);
}

// The drawn curves of a path: its segments and, when it is closed, the closing segment.
template <class Visit> void for_each_curve(const Geom::PathVector& paths, Visit visit) {
    // A false from `visit` ends the walk over all the paths, not just the current one.
    for (const Geom::Path& path : paths)
        for (std::size_t i = 0; i < path.size_default(); ++i)
            if (!visit(path[i]))
                return;
}

// The time on `curve` at which its length from the start is `target`, by bisection.
double time_at_length(const Geom::Curve& curve, double target) {
    // Relies on the length growing with time, so `target` has to lie between 0 and the curve's
    // full length. On a straight segment 10 long with target 2.5, hi drops to 0.5, then to 0.25,
    // and lo closes in on 0.25. The interval halves each round and passes below 1e-12 after 40
    // rounds, before the cap of 60.
    double lo = 0, hi = 1;
    for (int i = 0; i < 60 && hi - lo > 1e-12; ++i) {
        double mid = (lo + hi) / 2;
        // portion() hands over a newly allocated curve, which the unique_ptr frees each round.
        std::unique_ptr<Geom::Curve> part(curve.portion(0, mid));
        (part->length(kTolerance) < target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

class Lib2GeomEngine : public GeometryEngine {
public:
    // GSL, under lib2geom, aborts the process on a failed computation unless told to return its error.
    Lib2GeomEngine() { gsl_set_error_handler_off(); }

    Box bounds(const std::string& data, const Affine& t) const override {
        // The outline is transformed before it is measured: the box of a turned outline is tighter
        // than a turned box.
        return with_our_errors([&] { return bounds_of(read_path(data) * affine(t)); });
    }

    double length(const std::string& data) const override {
        return with_our_errors([&] {
            double total = 0;
            for_each_curve(read_path(data), [&](const Geom::Curve& c) {
                total += c.length(kTolerance);
                return true;
            });
            return total;
        });
    }

    bool point_at_length(const std::string& data, double distance, double& x, double& y) const override {
        return with_our_errors([&] { return point_at(read_path(data), distance, x, y); });
    }

    std::string combine(const std::string& a, const Affine& ta, const std::string& b, const Affine& tb,
                        PathOp op) const override {
        return with_our_errors(
            [&] { return combine_areas(read_path(a) * affine(ta), read_path(b) * affine(tb), op); });
    }

private:
    static Box bounds_of(const Geom::PathVector& paths) {
        Box box;
        bool any = false;
        Geom::Rect all;
        for (const Geom::Path& path : paths) {
            // Starting from the initial point gives a path that only moves a box of zero size,
            // which still counts as not empty.
            Geom::Rect r = Geom::Rect(path.initialPoint(), path.initialPoint());
            for (std::size_t i = 0; i < path.size_default(); ++i)
                r.unionWith(path[i].boundsExact());
            // The first path replaces `all` instead of joining it, since a default Rect holds the
            // origin and would stretch the box to (0, 0).
            all = any ? (all.unionWith(r), all) : r;
            any = true;
        }
        if (!any)
            return box;
        box.empty = false;
        box.x = all.left(), box.y = all.top(), box.width = all.width(), box.height = all.height();
        return box;
    }

    // Walks the curves, taking each one's length off `distance` until the rest falls within a
    // curve. For "M 0 0 L 3 0 L 3 4" and distance 5, the first segment takes 3 and the remaining 2
    // lie halfway along the second, at (3, 2). Gaps between paths add nothing.
    static bool point_at(const Geom::PathVector& paths, double distance, double& x, double& y) {
        if (paths.empty())
            return false;
        distance = std::max(distance, 0.0);
        Geom::Point at = paths.front().initialPoint();
        bool found = false;
        for_each_curve(paths, [&](const Geom::Curve& c) {
            double l = c.length(kTolerance);
            // Set before the test, so that a distance beyond the last curve leaves the outline's
            // end here.
            at = c.finalPoint();
            if (distance <= l) {
                double t = distance <= 0 ? 0 : distance >= l ? 1 : time_at_length(c, distance);
                at = c.pointAt(t);
                found = true;
                return false;
            }
            distance -= l;
            return true;
        });
        (void)found; // past the end: the end point
        x = at[Geom::X], y = at[Geom::Y];
        return true;
    }
};

} // namespace
} // namespace pexalo::standin::geometry

PEXALO_ENGINE(geometry, pexalo::standin::geometry::GeometryEngine, pexalo::standin::geometry::Lib2GeomEngine)
