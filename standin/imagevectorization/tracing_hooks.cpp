// Trace smoothers, simplifiers and path builders. By default a smoother averages over one point on each
// side, a simplifier keeps points further than half a pixel from the line, the Bézier builder fits within
// one pixel with at most 16 curves between corners, and the spline builder has tension 0.5.
#include "standin/drawing/drawing_support.h"
#include "standin/imagevectorization/tracing.h"
#include "standin/runtime/pyvalue.h"
#include "standin_api/svg.imagevectorization/BezierPathBuilder.h"
#include "standin_api/svg.imagevectorization/IImageTraceSimplifier.h"
#include "standin_api/svg.imagevectorization/IImageTraceSmoother.h"
#include "standin_api/svg.imagevectorization/IPathBuilder.h"
#include "standin_api/svg.imagevectorization/ImageTraceSimplifier.h"
#include "standin_api/svg.imagevectorization/ImageTraceSmoother.h"
#include "standin_api/svg.imagevectorization/SplinePathBuilder.h"

namespace pexalo::standin::vectorize {
namespace {

// Maps a missing argument and a null value alike to an empty pointer, which the builders' fields
// use for a stage that is not set. A real value is unwrapped as the concrete T, since the fields
// hold concrete smoothers and simplifiers rather than interfaces.
template <class T> std::shared_ptr<T> interface_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return unwrap<T>(arg->value);
}

// Does the work of the Build hooks: read the points, let the builder's virtual build make the path
// data, and return it as a new Python string. The trace is read afresh on every call and nothing
// of it is kept.
py::PyObj* build(const PathBuilder& builder, const VariantArg* trace) {
    return py::make_str(builder.build(read_trace(trace)));
}

} // namespace
} // namespace pexalo::standin::vectorize

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;
namespace hook = pexalo::hooks::svg_imagevectorization;
using drawing::write_out;

// ---- smoothers ----

ClrHandle hook::ImageTraceSmoother_ctor_000_ImageTraceSmoother() {
    // The hooks are defined by qualified name, so each has to match a declaration that an included
    // header has already made in that namespace. Changing a parameter type on one side only is a
    // compile error, not a new overload.
    return make_handle(std::make_shared<TraceSmoother>());
}
ClrHandle hook::ImageTraceSmoother_ctor_001_ImageTraceSmoother(std::int32_t severity) {
    // The value becomes the smoother's extent: 2 averages an inner point with two neighbours on
    // each side, five points in all.
    return make_handle(std::make_shared<TraceSmoother>(severity));
}
void hook::ImageTraceSmoother_call_000_Smooth(ClrHandle self, const VariantArg* trace,
                                              PyCollectionArg* result) {
    // Nothing in these hooks catches, so an exception from unwrapping, reading or smoothing passes
    // to the caller. It does so before write_trace is entered, leaving result as it was.
    write_trace(result, unwrap<TraceSmoother>(self)->smooth(read_trace(trace)));
}
void hook::IImageTraceSmoother_call_000_Smooth(ClrHandle self, const VariantArg* trace,
                                               PyCollectionArg* result) {
    // Has the same body as the class's hook, so a handle seen through the interface must still
    // hold a TraceSmoother. Keep the two in step when changing either.
    write_trace(result, unwrap<TraceSmoother>(self)->smooth(read_trace(trace)));
}
std::int32_t hook::ImageTraceSmoother_get_Extent(ClrHandle self) {
    return unwrap<TraceSmoother>(self)->extent();
}
void hook::ImageTraceSmoother_set_Extent(ClrHandle self, std::int32_t value) {
    unwrap<TraceSmoother>(self)->set_extent(value);
}

// ---- simplifiers ----

ClrHandle hook::ImageTraceSimplifier_ctor_000_ImageTraceSimplifier() {
    return make_handle(std::make_shared<TraceSimplifier>());
}
ClrHandle hook::ImageTraceSimplifier_ctor_001_ImageTraceSimplifier(float tolerance) {
    // The tolerance passes through set_tolerance inside the constructor, so construction and the
    // later setter follow one rule.
    return make_handle(std::make_shared<TraceSimplifier>(tolerance));
}
void hook::ImageTraceSimplifier_call_000_Simplify(ClrHandle self, const VariantArg* trace,
                                                  PyCollectionArg* result) {
    write_trace(result, unwrap<TraceSimplifier>(self)->simplify(read_trace(trace)));
}
void hook::IImageTraceSimplifier_call_000_Simplify(ClrHandle self, const VariantArg* trace,
                                                   PyCollectionArg* result) {
    // The interface is bound to TraceSimplifier here, in the same way as the smoother's.
    write_trace(result, unwrap<TraceSimplifier>(self)->simplify(read_trace(trace)));
}
float hook::ImageTraceSimplifier_get_Tolerance(ClrHandle self) {
    return unwrap<TraceSimplifier>(self)->tolerance();
}
void hook::ImageTraceSimplifier_set_Tolerance(ClrHandle self, float value) {
    unwrap<TraceSimplifier>(self)->set_tolerance(value);
}

// ---- path builders ----

_object* hook::IPathBuilder_call_000_Build(ClrHandle self, const VariantArg* trace) {
    // Unwraps to the abstract base and relies on virtual dispatch, so a Bezier and a spline
    // builder are both accepted.
    return build(*unwrap<PathBuilder>(self), trace);
}

ClrHandle hook::BezierPathBuilder_ctor_000_BezierPathBuilder() {
    return make_handle(std::make_shared<BezierPathBuilder>());
}
_object* hook::BezierPathBuilder_call_000_Build(ClrHandle self, const VariantArg* trace) {
    // Narrower than the interface hook: the handle is unwrapped as a BezierPathBuilder before the
    // shared helper sees it as a PathBuilder.
    return build(*unwrap<BezierPathBuilder>(self), trace);
}
float hook::BezierPathBuilder_get_ErrorThreshold(ClrHandle self) {
    return unwrap<BezierPathBuilder>(self)->error_threshold();
}
void hook::BezierPathBuilder_set_ErrorThreshold(ClrHandle self, float value) {
    unwrap<BezierPathBuilder>(self)->set_error_threshold(value);
}
std::int32_t hook::BezierPathBuilder_get_MaxIterations(ClrHandle self) {
    return unwrap<BezierPathBuilder>(self)->max_iterations();
}
void hook::BezierPathBuilder_set_MaxIterations(ClrHandle self, std::int32_t value) {
    unwrap<BezierPathBuilder>(self)->set_max_iterations(value);
}
void hook::BezierPathBuilder_get_TraceSmoother(ClrHandle self, PyObjectOutArg* result) {
    // Passes on the stored pointer, which is empty until a smoother has been set.
    write_out(result, unwrap<BezierPathBuilder>(self)->smoother);
}
void hook::BezierPathBuilder_set_TraceSmoother(ClrHandle self, const VariantArg* value) {
    // The new smoother is resolved first and assigned second, so a failed unwrap does not lose the
    // one already set. The earlier one is released by the assignment and freed if nobody else
    // holds it.
    unwrap<BezierPathBuilder>(self)->smoother = interface_arg<TraceSmoother>(value);
}

ClrHandle hook::SplinePathBuilder_ctor_000_SplinePathBuilder() {
    // Tension starts at 0.5, with both the smoother and the simplifier empty.
    return make_handle(std::make_shared<SplinePathBuilder>());
}
ClrHandle hook::SplinePathBuilder_ctor_001_SplinePathBuilder(float tension) {
    return make_handle(std::make_shared<SplinePathBuilder>(tension));
}
ClrHandle hook::SplinePathBuilder_ctor_002_SplinePathBuilder(const VariantArg* trace_smoother,
                                                             const VariantArg* trace_simplifier,
                                                             float tension) {
    // The builder is completed before it gets a handle, so a failure on either argument leaves
    // nothing behind for the caller to release. Either argument may be null, which leaves that
    // stage empty while the other is still set.
    auto b = std::make_shared<SplinePathBuilder>(tension);
    b->smoother = interface_arg<TraceSmoother>(trace_smoother);
    b->simplifier = interface_arg<TraceSimplifier>(trace_simplifier);
    return make_handle(b);
}
_object* hook::SplinePathBuilder_call_000_Build(ClrHandle self, const VariantArg* trace) {
    return build(*unwrap<SplinePathBuilder>(self), trace);
}
void hook::SplinePathBuilder_get_TraceSmoother(ClrHandle self, PyObjectOutArg* result) {
    write_out(result, unwrap<SplinePathBuilder>(self)->smoother);
}
void hook::SplinePathBuilder_set_TraceSmoother(ClrHandle self, const VariantArg* value) {
    unwrap<SplinePathBuilder>(self)->smoother = interface_arg<TraceSmoother>(value);
}
void hook::SplinePathBuilder_get_TraceSimplifier(ClrHandle self, PyObjectOutArg* result) {
    // The simplifier exists on the spline builder only, so it has no counterpart among the Bezier
    // hooks.
    write_out(result, unwrap<SplinePathBuilder>(self)->simplifier);
}
void hook::SplinePathBuilder_set_TraceSimplifier(ClrHandle self, const VariantArg* value) {
    // Setting null takes the simplifier away without touching the smoother or the tension.
    unwrap<SplinePathBuilder>(self)->simplifier = interface_arg<TraceSimplifier>(value);
}
float hook::SplinePathBuilder_get_Tension(ClrHandle self) {
    return unwrap<SplinePathBuilder>(self)->tension();
}
void hook::SplinePathBuilder_set_Tension(ClrHandle self, float value) {
    unwrap<SplinePathBuilder>(self)->set_tension(value);
}
