#include "standin/imagevectorization/tracing.h"

#include "standin/drawing/color_text.h"
#include "standin/engines/curvefit/curvefit_engine.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin_types/svg.imagevectorization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pexalo::standin::vectorize {
namespace {

// Points are single floats; what is computed from them is computed in doubles, where the difference of two
// points far apart is still finite.
using Points = generic::TypedCollection<pexalo::abi::generic::PointFForm>;

// The distance of a point from the segment a-b: a point beside the segment's line but beyond its ends
// (where a trace turns back) is as far as it is from the nearer end.
double distance_to_segment(const ShlPointFObject& p, const ShlPointFObject& a, const ShlPointFObject& b) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 == 0
                   ? 0
                   : std::clamp(((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

void douglas_peucker(const Trace& t, std::size_t first, std::size_t last, double tolerance,
                     std::vector<bool>& keep) {
    // An explicit stack: a long trace must not exhaust the native one.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{first, last}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        double farthest = -1;
        std::size_t index = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            double d = distance_to_segment(t[i], t[a], t[b]);
            if (d > farthest)
                farthest = d, index = i;
        }
        if (farthest > tolerance) {
            keep[index] = true;
            pending.emplace_back(a, index);
            pending.emplace_back(index, b);
        }
    }
}

// The open run of points of a trace: a closed trace without its repeated last point.
Trace ring(const Trace& trace) {
    Trace points = trace;
    if (is_closed(points))
        points.pop_back();
    return points;
}

bool same(const ShlPointFObject& a, const ShlPointFObject& b) {
    return a.x == b.x && a.y == b.y;
}

// The run of points a path is built through: a point repeated at once adds no step (and would give a
// curve a control point pointing back), so it counts once.
Trace distinct(const Trace& trace) {
    Trace points;
    for (const auto& p : ring(trace))
        if (points.empty() || !same(points.back(), p))
            points.push_back(p);
    if (is_closed(trace))
        while (points.size() > 1 && same(points.back(), points.front()))
            points.pop_back();
    return points;
}

std::string number(double v) {
    return drawing::format_number(v, 3);
}

std::string point(const FitPoint& p) {
    return number(p.x) + " " + number(p.y);
}

std::string point(const ShlPointFObject& p) {
    return number(p.x) + " " + number(p.y);
}

bool finite(const Trace& t) {
    for (const auto& p : t)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// Vertices where the outline turns by more than 70 degrees: curves are not fitted across them.
std::vector<std::size_t> corners(const Trace& p, bool closed) {
    std::vector<std::size_t> out;
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i + 1 == n)) {
            out.push_back(i);
            continue;
        }
        const auto& a = p[(i + n - 1) % n];
        const auto& b = p[i];
        const auto& c = p[(i + 1) % n];
        double a1 = std::atan2(double(b.y) - a.y, double(b.x) - a.x),
               a2 = std::atan2(double(c.y) - b.y, double(c.x) - b.x);
        double turn = std::fabs(std::remainder(a2 - a1, 2 * std::numbers::pi));
        if (turn > 70 * std::numbers::pi / 180)
            out.push_back(i);
    }
    return out;
}

} // namespace

Trace read_trace(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null("trace");
    Trace points = generic::read_elements(*arg, generic::element::points, generic::Parameter::Enumerable);
    if (!finite(points))
        throw ArgumentOutOfRange("A point of the trace is not finite. (Parameter 'trace')");
    return points;
}

void write_trace(PyCollectionArg* out, Trace trace) {
    auto list = std::make_shared<Points>(generic::generic_types("Pexalo.Graphix.PointF").list_class,
                                         generic::Shape::List, std::move(trace));
    out->kind = CollectionArgClrRef;
    out->type_key = list->type().key;
    out->value = make_handle(std::move(list));
}

bool is_closed(const Trace& t) {
    return t.size() > 2 && t.front().x == t.back().x && t.front().y == t.back().y;
}

// ---- smoother ----

const TypeInfo& TraceSmoother::type() const {
    return api::pexalo_ti_91C833B7_ImageTraceSmoother();
}

void TraceSmoother::set_extent(int extent) {
    if (extent < 0 || extent > 1000)
        throw ArgumentOutOfRange("The extent must be 0 to 1000. (Parameter 'value')");
    m_extent = extent;
}

Trace TraceSmoother::smooth(const Trace& trace) const {
    bool closed = is_closed(trace);
    Trace p = closed ? ring(trace) : trace;
    std::size_t n = p.size();
    if (m_extent == 0 || n < 3)
        return trace;
    Trace out(n);
    const long ring_extent = std::min<long>(m_extent, static_cast<long>(n - 1) / 2);
    for (std::size_t i = 0; i < n; ++i) {
        // Near the ends of an open trace the window narrows to as many points on either side, so that
        // the mean stays centred on the point (an open trace keeps its ends, and a straight, evenly spaced
        // run stays as it is).
        long k = closed ? ring_extent
                        : std::min({long(m_extent), static_cast<long>(i), static_cast<long>(n - 1 - i)});
        double sx = 0, sy = 0;
        int count = 0;
        for (long d = -k; d <= k; ++d) {
            long j = static_cast<long>(i) + d;
            if (closed)
                j = (j % long(n) + long(n)) % long(n);
            sx += p[std::size_t(j)].x, sy += p[std::size_t(j)].y, ++count;
        }
        out[i] = {float(sx / count), float(sy / count)};
    }
    if (closed)
        out.push_back(out.front());
    return out;
}

// ---- simplifier ----

const TypeInfo& TraceSimplifier::type() const {
    return api::pexalo_ti_66443613_ImageTraceSimplifier();
}

void TraceSimplifier::set_tolerance(float tolerance) {
    if (!(tolerance >= 0) || !std::isfinite(tolerance))
        throw ArgumentOutOfRange("The tolerance must be a finite number of 0 or more. (Parameter 'value')");
    m_tolerance = tolerance;
}

Trace TraceSimplifier::simplify(const Trace& trace) const {
    if (trace.size() < 3)
        return trace;
    bool closed = is_closed(trace);
    Trace p = trace;
    std::size_t last = p.size() - 1;
    std::vector<bool> keep(p.size(), false);
    keep[0] = keep[last] = true;
    if (closed) {
        // A closed trace is split at the point farthest from its start, so that both halves have ends.
        std::size_t far = 0;
        double best = -1;
        for (std::size_t i = 1; i < last; ++i) {
            double d = std::hypot(double(p[i].x) - p[0].x, double(p[i].y) - p[0].y);
            if (d > best)
                best = d, far = i;
        }
        keep[far] = true;
        douglas_peucker(p, 0, far, m_tolerance, keep);
        douglas_peucker(p, far, last, m_tolerance, keep);
    } else {
        douglas_peucker(p, 0, last, m_tolerance, keep);
    }
    Trace out;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (keep[i])
            out.push_back(p[i]);
    return out;
}

// ---- path builders ----

const TypeInfo& BezierPathBuilder::type() const {
    return api::pexalo_ti_8D036A7F_BezierPathBuilder();
}

void BezierPathBuilder::set_error_threshold(float value) {
    if (!(value > 0) || !std::isfinite(value))
        throw ArgumentOutOfRange("The error threshold must be a finite number above 0. (Parameter 'value')");
    m_error = value;
}

void BezierPathBuilder::set_max_iterations(int value) {
    if (value < 1 || value > 4096)
        throw ArgumentOutOfRange("The number of iterations must be 1 to 4096. (Parameter 'value')");
    m_iterations = value;
}

std::string BezierPathBuilder::build(const Trace& input) const {
    Trace trace = smoother ? smoother->smooth(input) : input;
    bool closed = is_closed(trace);
    Trace p = distinct(trace);
    if (p.empty())
        return "";
    if (p.size() == 1)
        return "M " + point(p[0]) + (closed ? " Z" : "");
    std::vector<std::size_t> cuts = corners(p, closed);
    std::size_t n = p.size();
    // Stretches from corner to corner; a closed trace without corners is one stretch round the loop.
    std::vector<std::pair<std::size_t, std::size_t>> stretches; // start, number of steps
    if (cuts.empty())
        stretches.emplace_back(0, n);
    else
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            std::size_t a = cuts[i];
            if (!closed && i + 1 == cuts.size())
                break;
            std::size_t b = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + n;
            stretches.emplace_back(a, b - a);
        }
    std::size_t start = cuts.empty() ? 0 : cuts[0];
    std::string d = "M " + point(p[start]);
    auto& fitter = engine<CurveFitEngine>("curvefit");
    for (auto [a, steps] : stretches) {
        std::vector<FitPoint> run;
        for (std::size_t s = 0; s <= steps; ++s) {
            const auto& q = p[(a + s) % n];
            run.push_back({q.x, q.y});
        }
        std::vector<Cubic> curves = steps == 1
                                        ? std::vector<Cubic>{}
                                        : fitter.fit(run, double(m_error) * m_error, unsigned(m_iterations));
        if (curves.empty()) {
            d += " L " + point(run.back());
            continue;
        }
        for (const Cubic& c : curves)
            d += " C " + point(c[1]) + " " + point(c[2]) + " " + point(c[3]);
    }
    return closed ? d + " Z" : d;
}

const TypeInfo& SplinePathBuilder::type() const {
    return api::pexalo_ti_5310A436_SplinePathBuilder();
}

void SplinePathBuilder::set_tension(float value) {
    if (!(value >= 0 && value <= 1))
        throw ArgumentOutOfRange("The tension must be 0 to 1. (Parameter 'value')");
    m_tension = value;
}

std::string SplinePathBuilder::build(const Trace& input) const {
    Trace trace = smoother ? smoother->smooth(input) : input;
    if (simplifier)
        trace = simplifier->simplify(trace);
    bool closed = is_closed(trace);
    Trace p = distinct(trace);
    std::size_t n = p.size();
    if (n == 0)
        return "";
    std::string d = "M " + point(p[0]);
    if (n == 1)
        return closed ? d + " Z" : d;
    double scale = (1 - m_tension) / 6; // a third of half the chord, as a Bézier control offset
    std::size_t segments = closed ? n : n - 1;
    auto at = [&](long i) -> const ShlPointFObject& {
        if (closed)
            return p[std::size_t((i % long(n) + long(n)) % long(n))];
        return p[std::size_t(std::clamp<long>(i, 0, long(n) - 1))];
    };
    for (std::size_t s = 0; s < segments; ++s) {
        long i = long(s);
        const auto &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
        FitPoint c1{p1.x + (double(p2.x) - p0.x) * scale, p1.y + (double(p2.y) - p0.y) * scale};
        FitPoint c2{p2.x - (double(p3.x) - p1.x) * scale, p2.y - (double(p3.y) - p1.y) * scale};
        d += " C " + point(c1) + " " + point(c2) + " " + point(p2);
    }
    return closed ? d + " Z" : d;
}

} // namespace pexalo::standin::vectorize
