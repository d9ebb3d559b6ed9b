// Matrices, brushes, interpolation colours and the drawing factory. The operations without an order
// argument prepend, so that a transform given later applies to coordinates first, as in nested groups.
// Skew takes angles in degrees, as SVG's skewX and skewY do.
#include "standin/drawing/drawing_support.h"
#include "standin/drawing/paint.h"
#include "standin/drawing/raster.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin_api/svg.drawing/IBrush.h"
#include "standin_api/svg.drawing/IDrawingFactory.h"
#include "standin_api/svg.drawing/IGradientBrush.h"
#include "standin_api/svg.drawing/IInterpolationColor.h"
#include "standin_api/svg.drawing/ILinearGradientBrush.h"
#include "standin_api/svg.drawing/IMatrix.h"
#include "standin_api/svg.drawing/ISolidBrush.h"
#include "standin_api/svg.drawing/ITextureBrush.h"
#include "standin_api/svg.drawing/ITransformableBrush.h"

#include <cmath>
#include <numbers>

namespace pexalo::standin::drawing {
namespace {

using PointArray = generic::TypedCollection<abi::generic::PointFForm>;
using ObjectArray = generic::TypedCollection<abi::generic::InterfaceForm>;

Held<Matrix> matrix(ClrHandle h) {
    return unwrap<Matrix>(h);
}

// Null is refused here, unlike in the brush's matrix setter and the factory's copying
// `CreateMatrix`, where null stands for the identity.
std::shared_ptr<Matrix> matrix_arg(const VariantArg* arg, const char* parameter) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null(parameter);
    return unwrap<Matrix>(arg->value);
}

// The range check has to come before the cast, because `Matrix::multiply` treats whatever is not
// Append as Prepend.
Order order_arg(std::int32_t order) {
    return static_cast<Order>(checked_enum(order, 0, 1, "order"));
}

constexpr double kRadians = std::numbers::pi / 180;

// Builds a turn about the origin in the row-vector layout: 90 degrees gives {0, 1, -1, 0, 0, 0},
// which takes (1, 0) to (0, 1), clockwise where y points down. A NaN or infinite angle yields NaN
// elements, which `Matrix::multiply` refuses.
Matrix::Elements rotation(float degrees) {
    double a = degrees * kRadians;
    float c = float(std::cos(a)), s = float(std::sin(a));
    // Exact quarter turns keep exact zeros.
    if (std::fmod(degrees, 90.0f) == 0) {
        // In double, the cosine of 90 degrees comes out near 6e-17 instead of 0. Rounding to -1, 0
        // or 1 removes that, so four quarter turns give exactly the identity again; a -0 from `-s`
        // still compares equal to 0.
        c = float(std::lround(std::cos(a)));
        s = float(std::lround(std::sin(a)));
    }
    return {c, s, -s, c, 0, 0};
}

// Moves `p` to the origin, turns, and moves back, each step appended to a matrix of its own. With
// p = (1, 1) and 90 degrees, (2, 1) goes to (1, 0), then (0, 1), then (1, 2).
void rotate_at(ClrHandle h, float degrees, const ShlPointFObject* p, Order order) {
    auto m = matrix(h);
    Matrix op;
    op.multiply({1, 0, 0, 1, -p->x, -p->y}, Order::Append);
    op.multiply(rotation(degrees), Order::Append);
    op.multiply({1, 0, 0, 1, p->x, p->y}, Order::Append);
    // The whole turn joins `m` in a single step, since `order` places it as one unit; prepending
    // the three parts one by one would need them in reverse. A refusal on the way also leaves `m`
    // unchanged.
    m->multiply(op.elements(), order);
}

template <class T> Held<T> brush(ClrHandle h) {
    return unwrap<T>(h);
}

// Null gives an empty list, so assigning null clears a brush's stops. Stops keep the order they
// are given in, and they are held as the objects themselves, not as copies, so changing a stop
// later changes what the brush holds.
std::vector<std::shared_ptr<InterpolationColor>> color_stops(const VariantArg* arg) {
    std::vector<std::shared_ptr<InterpolationColor>> stops;
    if (arg == nullptr || arg->value == nullptr)
        return stops;
    for (const auto& item :
         generic::read_elements(*arg, generic::element::interpolation_colors, generic::Parameter::Array)) {
        auto stop = std::dynamic_pointer_cast<InterpolationColor>(item);
        if (!stop)
            throw ArgumentNull("An interpolation colour is null. (Parameter 'colors')");
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(stop->position() >= 0 && stop->position() <= 1))
            throw ArgumentOutOfRange(
                "An interpolation colour's position must be 0 to 1. (Parameter 'colors')");
        stops.push_back(stop);
    }
    return stops;
}

// Shared by positions and factors: both must lie in 0 to 1, and `positions` adds the ascending
// rule. Null gives an empty vector, which clears the values.
std::vector<float> blend(const VariantArg* arg, const char* parameter, bool positions) {
    std::vector<float> values = read_floats(arg, parameter, true);
    for (std::size_t i = 0; i < values.size(); ++i) {
        float v = values[i];
        if (!(v >= 0 && v <= 1))
            throw ArgumentOutOfRange(std::string("Blend values must be 0 to 1. (Parameter '") + parameter +
                                     "')");
        // Equal neighbours pass: {0, 0.5, 0.5, 1} is accepted, while {0, 0.6, 0.5} fails at i = 2.
        if (positions && i > 0 && v < values[i - 1])
            throw ArgumentError("Blend positions must be in ascending order. (Parameter 'value')");
    }
    return values;
}

// The array is new on each call but its items are the brush's own stops: replacing an entry leaves
// the brush alone, while changing a stop's colour or position reaches it.
std::shared_ptr<Object> array_of(const std::vector<std::shared_ptr<InterpolationColor>>& stops) {
    std::vector<std::shared_ptr<Object>> items(stops.begin(), stops.end());
    return std::make_shared<ObjectArray>(
        generic::generic_types("Pexalo.Svg.Drawing.IInterpolationColor").array, generic::Shape::Array,
        std::move(items));
}

// Hands its argument back so that the check can stand inside a call. Negative widths and heights
// pass.
const ShlRectangleFObject& finite_rect(const ShlRectangleFObject& r) {
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)))
        throw ArgumentOutOfRange("A rectangle's coordinates must be finite. (Parameter 'rect')");
    return r;
}

float finite(float v, const char* parameter) {
    if (!std::isfinite(v))
        throw ArgumentOutOfRange(std::string("The value must be a finite number. (Parameter '") + parameter +
                                 "')");
    return v;
}

// A factory of its own for the tests: in use, the factory is whatever object casts to it (a device).
const TestFactory factory_for_tests{"drawing.factory", [](const std::string&) -> std::shared_ptr<Object> {
                                        static const TypeInfo& type = TypeGraph::instance().define_class(
                                            "Pexalo.Svg.Drawing.DrawingFactory",
                                            &TypeGraph::instance().object_type(),
                                            {&api::pexalo_ti_B7FF4A9B_IDrawingFactory()});
                                        return std::make_shared<PlainObject>(type);
                                    }};

} // namespace
} // namespace pexalo::standin::drawing

using namespace pexalo::standin;
using namespace pexalo::standin::drawing;
namespace hook = pexalo::hooks::svg_drawing;

// ---- IMatrix ----

void hook::IMatrix_call_000_Scale(ClrHandle h, float sx, float sy, std::int32_t order) {
    // A zero factor is accepted and leaves a matrix that can't be inverted; NaN and infinity are
    // refused by `multiply`.
    matrix(h)->multiply({sx, 0, 0, sy, 0, 0}, order_arg(order));
}
void hook::IMatrix_call_001_Scale(ClrHandle h, float sx, float sy) {
    // Prepended, the scale works in the inner coordinates: on a matrix that translates by (10, 0),
    // a scale of 2 takes (1, 0) to (2, 0) and then to (12, 0); appended, it would give (22, 0).
    matrix(h)->multiply({sx, 0, 0, sy, 0, 0}, Order::Prepend);
}
void hook::IMatrix_call_000_Translate(ClrHandle h, float dx, float dy, std::int32_t order) {
    matrix(h)->multiply({1, 0, 0, 1, dx, dy}, order_arg(order));
}
void hook::IMatrix_call_001_Translate(ClrHandle h, float dx, float dy) {
    matrix(h)->multiply({1, 0, 0, 1, dx, dy}, Order::Prepend);
}
void hook::IMatrix_call_000_Multiply(ClrHandle h, const VariantArg* m, std::int32_t order) {
    matrix(h)->multiply(matrix_arg(m, "matrix")->elements(), order_arg(order));
}
void hook::IMatrix_call_001_Multiply(ClrHandle h, const VariantArg* m) {
    matrix(h)->multiply(matrix_arg(m, "matrix")->elements(), Order::Prepend);
}
void hook::IMatrix_call_000_Rotate(ClrHandle h, float angle, std::int32_t order) {
    matrix(h)->multiply(rotation(angle), order_arg(order));
}
void hook::IMatrix_call_001_Rotate(ClrHandle h, float angle) {
    matrix(h)->multiply(rotation(angle), Order::Prepend);
}
void hook::IMatrix_call_000_RotateAt(ClrHandle h, float angle, const ShlPointFObject* p, std::int32_t order) {
    rotate_at(h, angle, p, order_arg(order));
}
void hook::IMatrix_call_001_RotateAt(ClrHandle h, float angle, const ShlPointFObject* p) {
    rotate_at(h, angle, p, Order::Prepend);
}
void hook::IMatrix_call_000_Invert(ClrHandle h) {
    matrix(h)->invert();
}
ClrHandle hook::IMatrix_call_000_GetElements(ClrHandle h) {
    const auto& e = matrix(h)->elements();
    // The array is a snapshot in the order m11, m12, m21, m22, m31, m32; writing to it does not
    // change the matrix.
    return make_handle(float_array(std::vector<float>(e.begin(), e.end())));
}
void hook::IMatrix_call_000_TransformPoint(ClrHandle h, const ShlPointFObject* in, ShlPointFObject* out) {
    *out = matrix(h)->apply(*in);
}
void hook::IMatrix_call_000_TransformPoints(ClrHandle h, const VariantArg* points) {
    auto m = matrix(h);
    if (points == nullptr || points->value == nullptr)
        throw_null("points");
    // The points are transformed where they are. The items of a Python list or sequence reach
    // managed code as copies that can't be handed back, so the result would be lost without a word:
    // such points are refused.
    if (points->kind == VariantPyObject || points->kind == VariantPySequence)
        throw ArgumentError("The points are transformed in place, which a Python list or sequence does not "
                            "allow: pass a managed point collection (such as a trace), or transform each "
                            "point with transform_point. (Parameter 'points')");
    // The cast goes by the collection's real type, whatever kind the argument claims, because the
    // loop writes to its elements: an array of another element type is refused before a point is
    // touched.
    auto array = std::dynamic_pointer_cast<PointArray>(checked_object(points->value));
    if (!array)
        throw ArgumentError("A PointF array is expected. (Parameter 'points')");
    for (ShlPointFObject& p : array->in_place())
        p = m->apply(p);
}
void hook::IMatrix_call_000_TransformRectangle(ClrHandle h, const ShlRectangleFObject* in,
                                               ShlRectangleFObject* out) {
    *out = matrix(h)->apply(*in);
}
void hook::IMatrix_call_000_Skew(ClrHandle h, float sx, float sy) {
    // Each angle shears along its own axis: `sx` goes to m21, which adds y * tan(sx) to x, and
    // `sy` goes to m12. With sx = 45 and sy = 0, (0, 1) goes to (1, 1).
    matrix(h)->multiply({1, float(std::tan(sy * kRadians)), float(std::tan(sx * kRadians)), 1, 0, 0},
                        Order::Prepend);
}
void hook::IMatrix_call_000_Reset(ClrHandle h) {
    matrix(h)->reset();
}
void hook::IMatrix_call_000_Clone(ClrHandle h, PyObjectOutArg* out) {
    // The copy is a matrix of its own, so later changes to either do not show in the other.
    write_out(out, std::make_shared<Matrix>(*matrix(h)));
}
bool hook::IMatrix_get_IsIdentity(ClrHandle h) {
    return matrix(h)->is_identity();
}
bool hook::IMatrix_get_IsInvertible(ClrHandle h) {
    return matrix(h)->is_invertible();
}

// Defines the getter and setter hooks of one element. The setter goes through `Matrix::set`, so it
// refuses values that are not finite; `set` does not check the index, which must be 0 to 5.
#define ELEMENT(Name, index)                                                                                 \
    float hook::IMatrix_get_##Name(ClrHandle h) {                                                            \
        return matrix(h)->elements()[index];                                                                 \
    }                                                                                                        \
    void hook::IMatrix_set_##Name(ClrHandle h, float v) {                                                    \
        matrix(h)->set(index, v);                                                                            \
    }
ELEMENT(M11, 0)
ELEMENT(M12, 1)
ELEMENT(M21, 2)
ELEMENT(M22, 3)
ELEMENT(M31, 4)
ELEMENT(M32, 5)
#undef ELEMENT

// ---- brushes ----

std::int32_t hook::IBrush_get_Type(ClrHandle h) {
    return static_cast<std::int32_t>(brush<Brush>(h)->kind());
}
void hook::ITransformableBrush_get_TransformationMatrix(ClrHandle h, PyObjectOutArg* out) {
    // Gives out the brush's own matrix, not a copy, so operations on the returned object change
    // the brush directly.
    write_out(out, brush<TransformableBrush>(h)->matrix());
}
void hook::ITransformableBrush_set_TransformationMatrix(ClrHandle h, const VariantArg* m) {
    // Stores a copy, so later changes to the caller's matrix do not reach the brush; null becomes
    // a new identity in `set_matrix`. A matrix handed out by the getter before this call no longer
    // belongs to the brush.
    brush<TransformableBrush>(h)->set_matrix(
        m && m->value ? std::make_shared<Matrix>(*unwrap<Matrix>(m->value)) : nullptr);
}
std::int32_t hook::ITransformableBrush_get_SpreadMode(ClrHandle h) {
    return static_cast<std::int32_t>(brush<TransformableBrush>(h)->spread());
}
void hook::ITransformableBrush_set_SpreadMode(ClrHandle h, std::int32_t mode) {
    // 0 to 4 spans `Spread` from Tile to Clamp; the upper bound must grow with the enum if a mode
    // is added.
    brush<TransformableBrush>(h)->set_spread(static_cast<Spread>(checked_enum(mode, 0, 4, "value")));
}
void hook::ISolidBrush_get_Color(ClrHandle h, ShlColorObject* out) {
    *out = brush<SolidBrush>(h)->color();
}
ClrHandle hook::IGradientBrush_get_InterpolationColors(ClrHandle h) {
    // The gradient hooks unwrap to `LinearGradientBrush`, the one class here that holds stops and
    // blends.
    return make_handle(array_of(brush<LinearGradientBrush>(h)->colors()));
}
void hook::IGradientBrush_set_InterpolationColors(ClrHandle h, const VariantArg* v) {
    // The stops are read and checked in full before `set_colors` runs, so a bad one leaves the old
    // list in place.
    brush<LinearGradientBrush>(h)->set_colors(color_stops(v));
}
ClrHandle hook::IGradientBrush_get_BlendPositions(ClrHandle h) {
    return make_handle(float_array(brush<LinearGradientBrush>(h)->blend_positions()));
}
void hook::IGradientBrush_set_BlendPositions(ClrHandle h, const VariantArg* v) {
    brush<LinearGradientBrush>(h)->set_blend_positions(blend(v, "value", true));
}
ClrHandle hook::IGradientBrush_get_BlendFactors(ClrHandle h) {
    return make_handle(float_array(brush<LinearGradientBrush>(h)->blend_factors()));
}
void hook::IGradientBrush_set_BlendFactors(ClrHandle h, const VariantArg* v) {
    brush<LinearGradientBrush>(h)->set_blend_factors(blend(v, "value", false));
}
void hook::ILinearGradientBrush_get_Rect(ClrHandle h, ShlRectangleFObject* out) {
    *out = brush<LinearGradientBrush>(h)->rectangle();
}
void hook::ILinearGradientBrush_set_Rect(ClrHandle h, const ShlRectangleFObject* r) {
    brush<LinearGradientBrush>(h)->set_rectangle(finite_rect(*r));
}
float hook::ILinearGradientBrush_get_Angle(ClrHandle h) {
    return brush<LinearGradientBrush>(h)->angle();
}
void hook::ILinearGradientBrush_set_Angle(ClrHandle h, float a) {
    // Any finite angle is kept as given, without reduction to one turn: 450 reads back as 450.
    brush<LinearGradientBrush>(h)->set_angle(finite(a, "value"));
}
_object* hook::ITextureBrush_get_Image(ClrHandle h) {
    const auto& image = brush<TextureBrush>(h)->image();
    return py::make_bytes(image.data(), image.size());
}
float hook::ITextureBrush_get_Opacity(ClrHandle h) {
    return brush<TextureBrush>(h)->opacity();
}
void hook::ITextureBrush_set_Opacity(ClrHandle h, float o) {
    if (!(o >= 0 && o <= 1))
        throw ArgumentOutOfRange("The opacity must be 0 to 1. (Parameter 'value')");
    brush<TextureBrush>(h)->set_opacity(o);
}
void hook::ITextureBrush_get_ImageArea(ClrHandle h, ShlRectangleFObject* out) {
    [&] {
        // The area starts at the origin and spans the size read from the image when the brush was
        // made; the brush's matrix plays no part.
        auto b = brush<TextureBrush>(h);
        *out = ShlRectangleFObject{0, 0, float(b->width()), float(b->height())};
    }();
}
ClrHandle hook::ITextureBrush_get_ColorMap(ClrHandle h) {
    // The result is not used: the call is there to resolve the handle as a texture brush, as the
    // other hooks do.
    brush<TextureBrush>(h);
    // No colour remapping is applied to a texture: the map is empty.
    return make_handle(std::make_shared<generic::TypedCollection<pexalo::abi::generic::ColorForm>>(
        generic::generic_types("Pexalo.Graphix.Color").array, generic::Shape::Array));
}
void hook::IInterpolationColor_get_Color(ClrHandle h, ShlColorObject* out) {
    *out = unwrap<InterpolationColor>(h)->color_value();
}
void hook::IInterpolationColor_set_Color(ClrHandle h, const ShlColorObject* c) {
    // The stop is shared, so the new colour shows in each gradient brush that holds it.
    unwrap<InterpolationColor>(h)->set_color(*c);
}
float hook::IInterpolationColor_get_Position(ClrHandle h) {
    return unwrap<InterpolationColor>(h)->position();
}
void hook::IInterpolationColor_set_Position(ClrHandle h, float p) {
    // The same range as in `color_stops`, so a stop already in a brush can't be moved out of it.
    if (!(p >= 0 && p <= 1))
        throw ArgumentOutOfRange("The position must be 0 to 1. (Parameter 'value')");
    unwrap<InterpolationColor>(h)->set_position(p);
}

// ---- IDrawingFactory: any object that casts to the factory makes the same objects ----

void hook::IDrawingFactory_call_000_CreateMatrix(ClrHandle h, const VariantArg* m, PyObjectOutArg* out) {
    [&] {
        // `h` is resolved but not otherwise used: what is made does not depend on the factory
        // object.
        checked_object(h);
        write_out(out, m && m->value ? std::make_shared<Matrix>(*unwrap<Matrix>(m->value))
                                     : std::make_shared<Matrix>());
    }();
}
void hook::IDrawingFactory_call_001_CreateMatrix(ClrHandle h, float m11, float m12, float m21, float m22,
                                                 float m31, float m32, PyObjectOutArg* out) {
    [&] {
        checked_object(h);
        // The constructor refuses elements that are not finite; it throws before `write_out` runs,
        // so `out` stays untouched.
        write_out(out, std::make_shared<Matrix>(Matrix::Elements{m11, m12, m21, m22, m31, m32}));
    }();
}
void hook::IDrawingFactory_call_002_CreateMatrix(ClrHandle h, PyObjectOutArg* out) {
    [&] {
        checked_object(h);
        write_out(out, std::make_shared<Matrix>());
    }();
}
void hook::IDrawingFactory_call_000_CreateSolidBrush(ClrHandle h, const ShlColorObject* c,
                                                     PyObjectOutArg* out) {
    [&] {
        checked_object(h);
        write_out(out, std::make_shared<SolidBrush>(*c));
    }();
}
void hook::IDrawingFactory_call_000_CreateLinearGradientBrush(ClrHandle h, const ShlRectangleFObject* r,
                                                              const VariantArg* colors, PyObjectOutArg* out) {
    [&] {
        checked_object(h);
        // Both arguments are checked before the brush exists. It starts with angle 0, an identity
        // matrix, spread mode Clamp and no blend values.
        write_out(out, std::make_shared<LinearGradientBrush>(finite_rect(*r), color_stops(colors)));
    }();
}
void hook::IDrawingFactory_call_000_CreateTextureBrush(ClrHandle h, const PyBytesArg* bytes,
                                                       PyObjectOutArg* out) {
    [&] {
        checked_object(h);
        py::Bytes image = py::read_bytes(*bytes, "imageBytes");
        // The size must be taken before the move hands the bytes, still encoded, to the brush.
        RasterSize size = raster_size(image);
        write_out(out, std::make_shared<TextureBrush>(std::move(image), size.width, size.height));
    }();
}
void hook::IDrawingFactory_call_000_CreateInterpolationColor(ClrHandle h, const ShlColorObject* c,
                                                             float position, PyObjectOutArg* out) {
    [&] {
        checked_object(h);
        // Checked here because the `InterpolationColor` constructor takes any position.
        if (!(position >= 0 && position <= 1))
            throw ArgumentOutOfRange("The position must be 0 to 1. (Parameter 'position')");
        write_out(out, std::make_shared<InterpolationColor>(*c, position));
    }();
}
