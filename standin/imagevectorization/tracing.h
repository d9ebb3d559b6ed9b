// Traces (runs of points along an outline) and what turns them into path data: smoothers, simplifiers
// and the two path builders. A trace whose last point repeats its first is closed.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/abi/siblings.h"
#include "standin/runtime/object.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::vectorize {

using Trace = std::vector<ShlPointFObject>;

// A trace argument: a managed point collection or any Python iterable of PointF; null is refused.
Trace read_trace(const VariantArg* arg);
// A trace result: a new managed list of the points.
void write_trace(PyCollectionArg* out, Trace trace);
bool is_closed(const Trace& trace);

// Moves each point to the mean of the points up to `extent` places before and after it.
class TraceSmoother : public Object {
public:
    explicit TraceSmoother(int extent = 1) { set_extent(extent); }
    const TypeInfo& type() const override;
    int extent() const { return m_extent; }
    void set_extent(int extent);
    Trace smooth(const Trace& trace) const;

private:
    int m_extent = 1;
};

// Drops the points that lie within `tolerance` of the line through their neighbours that remain
// (Douglas-Peucker).
class TraceSimplifier : public Object {
public:
    explicit TraceSimplifier(float tolerance = 0.5f) { set_tolerance(tolerance); }
    const TypeInfo& type() const override;
    float tolerance() const { return m_tolerance; }
    void set_tolerance(float tolerance);
    Trace simplify(const Trace& trace) const;

private:
    float m_tolerance = 0.5f;
};

class PathBuilder : public Object {
public:
    // SVG path data: "M x y" and curve or line segments, with "Z" for a closed trace; empty for no points.
    virtual std::string build(const Trace& trace) const = 0;
};

// Cubic Bézier curves fitted to the trace between its corners, each within `error_threshold` pixels.
class BezierPathBuilder : public PathBuilder {
public:
    const TypeInfo& type() const override;
    std::string build(const Trace& trace) const override;

    float error_threshold() const { return m_error; }
    void set_error_threshold(float value);
    // The most curves fitted to one stretch between corners.
    int max_iterations() const { return m_iterations; }
    void set_max_iterations(int value);
    std::shared_ptr<TraceSmoother> smoother;

private:
    float m_error = 1.0f;
    int m_iterations = 16;
};

// A cardinal spline through the (smoothed, simplified) trace: tension 0 is a Catmull-Rom spline, 1 gives
// straight lines.
class SplinePathBuilder : public PathBuilder {
public:
    explicit SplinePathBuilder(float tension = 0.5f) { set_tension(tension); }
    const TypeInfo& type() const override;
    std::string build(const Trace& trace) const override;

    float tension() const { return m_tension; }
    void set_tension(float value);
    std::shared_ptr<TraceSmoother> smoother;
    std::shared_ptr<TraceSimplifier> simplifier;

private:
    float m_tension = 0.5f;
};

} // namespace pexalo::standin::vectorize
