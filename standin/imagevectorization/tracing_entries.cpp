// Trace smoothers, simplifiers and path builders. By default a smoother averages over one point on each
// side, a simplifier keeps points further than half a pixel from the line, the Bézier builder fits within
// one pixel with at most 16 curves between corners, and the spline builder has tension 0.5.
#include "standin/drawing/drawing_support.h"
#include "standin/imagevectorization/tracing.h"
#include "standin/runtime/entry_macros.h"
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

// Turns an optional smoother or simplifier argument into a shared pointer. Null gives an empty
// pointer, which is how the property setters clear a stage and how the three-argument spline
// constructor leaves one out. Anything else has to unwrap to the concrete class T, even where the
// API speaks of an interface.
template <class T> std::shared_ptr<T> interface_arg(const VariantArg* arg) {
    // Null can arrive at two levels: no argument record at all, or a record whose value is null.
    // The order of the tests matters, because the second reads through the pointer the first has
    // checked.
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return unwrap<T>(arg->value);
}

// Shared by the Build entries of the interface and of both classes. It takes the abstract
// PathBuilder, so the virtual build picks the algorithm, and it reads the trace first, so a null
// trace is refused before any builder runs.
py::PyObj* build(const PathBuilder& builder, const VariantArg* trace) {
    return py::make_str(builder.build(read_trace(trace)));
}

} // namespace
} // namespace pexalo::standin::vectorize

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;
using drawing::write_out;

extern "C" {

// ---- smoothers ----

ClrHandle pxs_91C833B7_ImageTraceSmoother_ctor_000_ImageTraceSmoother() {
    // Without an argument the extent is 1, so an inner point becomes the mean of three: heights 0,
    // 3, 0 give 1 in the middle.
    return H_ENTRY("ImageTraceSmoother.ctor", make_handle(std::make_shared<TraceSmoother>()));
}
ClrHandle pxs_91C833B7_ImageTraceSmoother_ctor_001_ImageTraceSmoother(std::int32_t severity) {
    // severity is the extent under another name. The constructor hands it to set_extent, the path
    // the Extent setter takes too, so both treat a value alike.
    return H_ENTRY("ImageTraceSmoother.ctor", make_handle(std::make_shared<TraceSmoother>(severity)));
}
void pxs_91C833B7_ImageTraceSmoother_call_000_Smooth(ClrHandle h, const VariantArg* trace,
                                                     PyCollectionArg* out) {
    // The handle is resolved first, then the trace is read and smoothed. write_trace runs last, so
    // out is not touched when an earlier step throws.
    VOID_ENTRY("ImageTraceSmoother.Smooth",
               write_trace(out, unwrap<TraceSmoother>(h)->smooth(read_trace(trace))));
}
void pxs_20DED897_IImageTraceSmoother_call_000_Smooth(ClrHandle h, const VariantArg* trace,
                                                      PyCollectionArg* out) {
    // Although called through the interface, this unwraps the same TraceSmoother as the class's
    // own entry. smooth is not virtual, so a second kind of smoother would need more than a new
    // class to be reached from here.
    VOID_ENTRY("IImageTraceSmoother.Smooth",
               write_trace(out, unwrap<TraceSmoother>(h)->smooth(read_trace(trace))));
}
std::int32_t pxs_91C833B7_ImageTraceSmoother_get_Extent(ClrHandle h) {
    return guarded("ImageTraceSmoother.Extent", 0, [&] { return unwrap<TraceSmoother>(h)->extent(); });
}
void pxs_91C833B7_ImageTraceSmoother_set_Extent(ClrHandle h, std::int32_t v) {
    VOID_ENTRY("ImageTraceSmoother.Extent", unwrap<TraceSmoother>(h)->set_extent(v));
}

// ---- simplifiers ----

ClrHandle pxs_66443613_ImageTraceSimplifier_ctor_000_ImageTraceSimplifier() {
    // The default tolerance is 0.5: a point 0.3 from the line is dropped, one 0.8 away stays.
    return H_ENTRY("ImageTraceSimplifier.ctor", make_handle(std::make_shared<TraceSimplifier>()));
}
ClrHandle pxs_66443613_ImageTraceSimplifier_ctor_001_ImageTraceSimplifier(float tolerance) {
    return H_ENTRY("ImageTraceSimplifier.ctor", make_handle(std::make_shared<TraceSimplifier>(tolerance)));
}
void pxs_66443613_ImageTraceSimplifier_call_000_Simplify(ClrHandle h, const VariantArg* trace,
                                                         PyCollectionArg* out) {
    VOID_ENTRY("ImageTraceSimplifier.Simplify",
               write_trace(out, unwrap<TraceSimplifier>(h)->simplify(read_trace(trace))));
}
void pxs_B746BAB6_IImageTraceSimplifier_call_000_Simplify(ClrHandle h, const VariantArg* trace,
                                                          PyCollectionArg* out) {
    // As with the smoother, the interface entry is tied to the one concrete class, and the result
    // is written only after simplify has returned.
    VOID_ENTRY("IImageTraceSimplifier.Simplify",
               write_trace(out, unwrap<TraceSimplifier>(h)->simplify(read_trace(trace))));
}
float pxs_66443613_ImageTraceSimplifier_get_Tolerance(ClrHandle h) {
    return guarded("ImageTraceSimplifier.Tolerance", 0.0f,
                   [&] { return unwrap<TraceSimplifier>(h)->tolerance(); });
}
void pxs_66443613_ImageTraceSimplifier_set_Tolerance(ClrHandle h, float v) {
    VOID_ENTRY("ImageTraceSimplifier.Tolerance", unwrap<TraceSimplifier>(h)->set_tolerance(v));
}

// ---- path builders ----

_object* pxs_BF46F4AB_IPathBuilder_call_000_Build(ClrHandle h, const VariantArg* trace) {
    // Unlike the smoother and simplifier interfaces, this one unwraps an abstract base, so the
    // entry serves both builders and needs no change for another class derived from PathBuilder.
    return STR_ENTRY("IPathBuilder.Build", build(*unwrap<PathBuilder>(h), trace));
}

ClrHandle pxs_8D036A7F_BezierPathBuilder_ctor_000_BezierPathBuilder() {
    // A new builder has no smoother: the pointer starts empty until TraceSmoother is set.
    return H_ENTRY("BezierPathBuilder.ctor", make_handle(std::make_shared<BezierPathBuilder>()));
}
_object* pxs_8D036A7F_BezierPathBuilder_call_000_Build(ClrHandle h, const VariantArg* trace) {
    return STR_ENTRY("BezierPathBuilder.Build", build(*unwrap<BezierPathBuilder>(h), trace));
}
float pxs_8D036A7F_BezierPathBuilder_get_ErrorThreshold(ClrHandle h) {
    return guarded("BezierPathBuilder.ErrorThreshold", 0.0f,
                   [&] { return unwrap<BezierPathBuilder>(h)->error_threshold(); });
}
void pxs_8D036A7F_BezierPathBuilder_set_ErrorThreshold(ClrHandle h, float v) {
    VOID_ENTRY("BezierPathBuilder.ErrorThreshold", unwrap<BezierPathBuilder>(h)->set_error_threshold(v));
}
std::int32_t pxs_8D036A7F_BezierPathBuilder_get_MaxIterations(ClrHandle h) {
    return guarded("BezierPathBuilder.MaxIterations", 0,
                   [&] { return unwrap<BezierPathBuilder>(h)->max_iterations(); });
}
void pxs_8D036A7F_BezierPathBuilder_set_MaxIterations(ClrHandle h, std::int32_t v) {
    VOID_ENTRY("BezierPathBuilder.MaxIterations", unwrap<BezierPathBuilder>(h)->set_max_iterations(v));
}
void pxs_8D036A7F_BezierPathBuilder_get_TraceSmoother(ClrHandle h, PyObjectOutArg* out) {
    // The smoother may be unset, so write_out has to cope with an empty pointer here.
    VOID_ENTRY("BezierPathBuilder.TraceSmoother", write_out(out, unwrap<BezierPathBuilder>(h)->smoother));
}
void pxs_8D036A7F_BezierPathBuilder_set_TraceSmoother(ClrHandle h, const VariantArg* v) {
    // The argument is resolved before the assignment, so a value that fails to unwrap leaves the
    // earlier smoother in place. The builder then holds a shared reference, which keeps the
    // smoother alive for as long as it is set.
    VOID_ENTRY("BezierPathBuilder.TraceSmoother",
               unwrap<BezierPathBuilder>(h)->smoother = interface_arg<TraceSmoother>(v));
}

ClrHandle pxs_5310A436_SplinePathBuilder_ctor_000_SplinePathBuilder() {
    return H_ENTRY("SplinePathBuilder.ctor", make_handle(std::make_shared<SplinePathBuilder>()));
}
ClrHandle pxs_5310A436_SplinePathBuilder_ctor_001_SplinePathBuilder(float tension) {
    return H_ENTRY("SplinePathBuilder.ctor", make_handle(std::make_shared<SplinePathBuilder>(tension)));
}
ClrHandle pxs_5310A436_SplinePathBuilder_ctor_002_SplinePathBuilder(const VariantArg* smoother,
                                                                    const VariantArg* simplifier,
                                                                    float tension) {
    // The entry macro is given a single expression, so the several steps are wrapped in a lambda
    // that is called on the spot. Capturing by reference is fine because it never outlives the
    // call.
    return H_ENTRY("SplinePathBuilder.ctor", [&] {
        auto b = std::make_shared<SplinePathBuilder>(tension);
        b->smoother = interface_arg<TraceSmoother>(smoother);
        b->simplifier = interface_arg<TraceSimplifier>(simplifier);
        // The handle is made last. If either argument fails to unwrap, the half-built builder is
        // freed by its shared pointer and no handle to it exists.
        return make_handle(b);
    }());
}
_object* pxs_5310A436_SplinePathBuilder_call_000_Build(ClrHandle h, const VariantArg* trace) {
    return STR_ENTRY("SplinePathBuilder.Build", build(*unwrap<SplinePathBuilder>(h), trace));
}
void pxs_5310A436_SplinePathBuilder_get_TraceSmoother(ClrHandle h, PyObjectOutArg* out) {
    VOID_ENTRY("SplinePathBuilder.TraceSmoother", write_out(out, unwrap<SplinePathBuilder>(h)->smoother));
}
void pxs_5310A436_SplinePathBuilder_set_TraceSmoother(ClrHandle h, const VariantArg* v) {
    // Null removes the smoother and leaves the simplifier as it is; the two stages are set
    // independently.
    VOID_ENTRY("SplinePathBuilder.TraceSmoother",
               unwrap<SplinePathBuilder>(h)->smoother = interface_arg<TraceSmoother>(v));
}
void pxs_5310A436_SplinePathBuilder_get_TraceSimplifier(ClrHandle h, PyObjectOutArg* out) {
    VOID_ENTRY("SplinePathBuilder.TraceSimplifier", write_out(out, unwrap<SplinePathBuilder>(h)->simplifier));
}
void pxs_5310A436_SplinePathBuilder_set_TraceSimplifier(ClrHandle h, const VariantArg* v) {
    VOID_ENTRY("SplinePathBuilder.TraceSimplifier",
               unwrap<SplinePathBuilder>(h)->simplifier = interface_arg<TraceSimplifier>(v));
}
float pxs_5310A436_SplinePathBuilder_get_Tension(ClrHandle h) {
    return guarded("SplinePathBuilder.Tension", 0.0f,
                   [&] { return unwrap<SplinePathBuilder>(h)->tension(); });
}
void pxs_5310A436_SplinePathBuilder_set_Tension(ClrHandle h, float v) {
    // Goes through set_tension, as the constructors with a tension do, so a value meets the same
    // treatment whichever way it comes in.
    VOID_ENTRY("SplinePathBuilder.Tension", unwrap<SplinePathBuilder>(h)->set_tension(v));
}

} // extern "C"
