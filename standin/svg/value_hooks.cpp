// Entry points of the value types: lengths, angles, numbers, points, rectangles, matrices, transforms and
// aspect ratios, and their lists.
#include "standin/svg/holders.h"
#include "standin/svg/hook_support.h"

#include "standin/interop/generic/python_side.h"
#include "standin_api/svg.datatypes/SVGAngle.h"
#include "standin_api/svg.datatypes/SVGLength.h"
#include "standin_api/svg.datatypes/SVGLengthList.h"
#include "standin_api/svg.datatypes/SVGMatrix.h"
#include "standin_api/svg.datatypes/SVGNumber.h"
#include "standin_api/svg.datatypes/SVGNumberList.h"
#include "standin_api/svg.datatypes/SVGPoint.h"
#include "standin_api/svg.datatypes/SVGPointList.h"
#include "standin_api/svg.datatypes/SVGPreserveAspectRatio.h"
#include "standin_api/svg.datatypes/SVGRect.h"
#include "standin_api/svg.datatypes/SVGStringList.h"
#include "standin_api/svg.datatypes/SVGTransform.h"
#include "standin_api/svg.datatypes/SVGTransformList.h"

#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
namespace datatypes_hook = pexalo::hooks::svg_datatypes;

namespace {

// ---- lengths and angles, which share their shape ------------------------------------------------------
double px_of(const Length& l, const LengthContext& c) {
    // Pixels are the common measure between length units: a value of 2 in a unit worth 16 px gives
    // 32. The context is a parameter because the worth of some units depends on where the length
    // is used.
    return l.value * px_per_length_unit(l.unit, c);
}

// Last step of the unit conversions that store a result. A quotient beyond the float range turns
// infinite in the cast, and finite then throws, so the caller never reaches its set().
float narrow(double v) {
    float f = static_cast<float>(v);
    return finite(f);
}

} // namespace

// What lengths and angles share: the unit, the value in it, and the value as text.
#define PEXALO_SVG_UNIT_VALUE(MODULE, CLASS, OBJECT, FORMAT, PARSE)                                          \
    std::uint16_t MODULE##_hook::CLASS##_get_UnitType(ClrHandle self) {                                      \
        return unwrap<OBJECT>(self)->get().unit;                                                             \
    }                                                                                                        \
    float MODULE##_hook::CLASS##_get_ValueInSpecifiedUnits(ClrHandle self) {                                 \
        return unwrap<OBJECT>(self)->get().value;                                                            \
    }                                                                                                        \
    void MODULE##_hook::CLASS##_set_ValueInSpecifiedUnits(ClrHandle self, float value) {                     \
        auto object = unwrap<OBJECT>(self);                                                                  \
        auto held = object->get();                                                                           \
        held.value = finite(value);                                                                          \
        object->set(held);                                                                                   \
    }                                                                                                        \
    _object* MODULE##_hook::CLASS##_get_ValueAsString(ClrHandle self) {                                      \
        return py::make_str(FORMAT(unwrap<OBJECT>(self)->get()));                                            \
    }                                                                                                        \
    void MODULE##_hook::CLASS##_set_ValueAsString(ClrHandle self, const PyStringArg* value) {                \
        auto object = unwrap<OBJECT>(self);                                                                  \
        std::string text = py::read_string(value);                                                           \
        object->writable();                                                                                  \
        object->set(PARSE(text));                                                                            \
    }

// SVGLength
PEXALO_SVG_UNIT_VALUE(datatypes, SVGLength, LengthObject, format_length, parse_length)
void datatypes_hook::SVGLength_call_000_NewValueSpecifiedUnits(ClrHandle self, std::uint16_t unit_type,
                                                               float value_in_specified_units) {
    // Replaces number and unit together without converting: the old value plays no part. The
    // number is checked first, then writability, then the unit, and set() runs only after all
    // three, so a refused call leaves the old length in place.
    auto o = unwrap<LengthObject>(self);
    float value = finite(value_in_specified_units);
    o->writable();
    o->set(Length{checked_length_unit(unit_type), value});
}
void datatypes_hook::SVGLength_call_000_ConvertToSpecifiedUnits(ClrHandle self, std::uint16_t unit_type) {
    auto o = unwrap<LengthObject>(self);
    o->writable();
    // Value and context are both fetched before set(), because the old unit is needed to work out
    // the pixels.
    Length l = o->get();
    LengthContext c = o->context();
    // The result is dropped; the call is here to vet the unit number before it picks the divisor
    // in the next step.
    checked_length_unit(unit_type);
    // Old unit to pixels, then pixels to the new unit: 10 in a unit worth 2 px is 20 px, which
    // becomes 5 in a unit worth 4 px. The length stays the same apart from rounding, while its
    // number and unit change.
    o->set(Length{unit_type, narrow(px_of(l, c) / px_per_length_unit(unit_type, c))});
}
float datatypes_hook::SVGLength_get_Value(ClrHandle self) {
    auto o = unwrap<LengthObject>(self);
    // Worked out on each read from the current context and not stored, so the same held length can
    // give another pixel value once its context differs.
    return static_cast<float>(px_of(o->get(), o->context()));
}
void datatypes_hook::SVGLength_set_Value(ClrHandle self, float value) {
    auto o = unwrap<LengthObject>(self);
    // Tested ahead of writable(), so NaN or infinity raises ArgumentError even on an object that
    // would refuse the write.
    finite(value);
    o->writable();
    Length l = o->get();
    // The given value is in pixels and the unit is kept: setting 20 on a length whose unit is
    // worth 4 px stores 5. Reading the value back multiplies by the same factor, so it returns 20
    // while the context is unchanged.
    l.value = narrow(finite(value) / px_per_length_unit(l.unit, o->context()));
    o->set(l);
}

// SVGAngle
PEXALO_SVG_UNIT_VALUE(datatypes, SVGAngle, AngleObject, format_angle, parse_angle)
void datatypes_hook::SVGAngle_call_000_NewValueSpecifiedUnits(ClrHandle self, std::uint16_t new_unit_type,
                                                              float value_in_specified_units) {
    // As with lengths, the old value is discarded and not converted. The new angle is built in
    // full before set(), so a bad number or unit leaves the old one untouched.
    auto o = unwrap<AngleObject>(self);
    float value = finite(value_in_specified_units);
    o->writable();
    o->set(Angle{checked_angle_unit(new_unit_type), value});
}
void datatypes_hook::SVGAngle_call_000_ConvertToSpecifiedUnits(ClrHandle self, std::uint16_t unit_type) {
    auto o = unwrap<AngleObject>(self);
    o->writable();
    Angle a = o->get();
    // Degrees are the common measure here. Angle units have a fixed size, so unlike the length
    // version this needs no context.
    double deg = a.value * degrees_per_angle_unit(a.unit);
    // Example: 90 degrees turned into radians is 90 / 57.2958, stored as about 1.5708 with the new
    // unit.
    o->set(Angle{unit_type, narrow(deg / degrees_per_angle_unit(unit_type))});
}
float datatypes_hook::SVGAngle_get_Value(ClrHandle self) {
    Angle a = unwrap<AngleObject>(self)->get();
    return static_cast<float>(a.value * degrees_per_angle_unit(a.unit));
}
void datatypes_hook::SVGAngle_set_Value(ClrHandle self, float value) {
    auto o = unwrap<AngleObject>(self);
    Angle a = o->get();
    // The given value is in degrees and the unit is kept, so 180 on an angle in radians stores
    // about 3.14159. The two checks cover different cases: finite tests the argument, narrow the
    // quotient. 3.4e38 degrees is a valid float, but in grads (0.9 degrees each) it would be about
    // 3.78e38, beyond the float range, and is refused.
    a.value = narrow(finite(value) / degrees_per_angle_unit(a.unit));
    o->set(a);
}

// SVGNumber
float datatypes_hook::SVGNumber_get_Value(ClrHandle self) {
    return unwrap<NumberObject>(self)->get();
}
void datatypes_hook::SVGNumber_set_Value(ClrHandle self, float value) {
    // The check runs before set() is entered, so a refused number leaves the held one as it was.
    unwrap<NumberObject>(self)->set(finite(value));
}

// SVGPoint
PEXALO_SVG_FIELD(datatypes, SVGPoint, PointObject, float, X, x)
PEXALO_SVG_FIELD(datatypes, SVGPoint, PointObject, float, Y, y)
ClrHandle datatypes_hook::SVGPoint_call_000_MatrixTransform(ClrHandle self, ClrHandle matrix) {
    Point p = unwrap<PointObject>(self)->get();
    // The null test must come before unwrap, so that a missing argument is reported under its own
    // name.
    if (matrix == nullptr)
        throw_null("matrix");
    Point q = unwrap<MatrixObject>(matrix)->get().apply(p);
    // The result is a new point; self and the matrix are only read. The coordinates are checked
    // again because finite input can overflow: 1e30 scaled by 1e30 is 1e60, while a float ends
    // near 3.4e38.
    return make_handle(make_value(Point{finite(q.x), finite(q.y)}));
}

// SVGRect
PEXALO_SVG_FIELD(datatypes, SVGRect, RectObject, float, X, x)
PEXALO_SVG_FIELD(datatypes, SVGRect, RectObject, float, Y, y)
PEXALO_SVG_FIELD(datatypes, SVGRect, RectObject, float, Width, width)
PEXALO_SVG_FIELD(datatypes, SVGRect, RectObject, float, Height, height)

// SVGMatrix: the operations return new matrices and leave this one as it is.
PEXALO_SVG_FIELD(datatypes, SVGMatrix, MatrixObject, float, A, a)
PEXALO_SVG_FIELD(datatypes, SVGMatrix, MatrixObject, float, B, b)
PEXALO_SVG_FIELD(datatypes, SVGMatrix, MatrixObject, float, C, c)
PEXALO_SVG_FIELD(datatypes, SVGMatrix, MatrixObject, float, D, d)
PEXALO_SVG_FIELD(datatypes, SVGMatrix, MatrixObject, float, E, e)
PEXALO_SVG_FIELD(datatypes, SVGMatrix, MatrixObject, float, F, f)

namespace {
// Shared path of the matrix operations: read the held matrix, let op compute a new one, check it,
// and wrap it in a new object. The source matrix is never set. op is called before this returns,
// which is why the lambdas below may capture their arguments by reference. An exception from op or
// from the check means that no object is made.
template <class Op> ClrHandle matrix_op(ClrHandle h, Op op) {
    return make_handle(make_value(finite_result(op(unwrap<MatrixObject>(h)->get()))));
}
} // namespace

ClrHandle datatypes_hook::SVGMatrix_call_000_Multiply(ClrHandle self, ClrHandle second_matrix) {
    return matrix_op(self, [&](const Matrix& m) {
        // Being inside the lambda, this test runs after self has been unwrapped, but before the
        // second handle is used.
        if (second_matrix == nullptr)
            throw_null("secondMatrix");
        // This matrix is the receiver and the second one the argument. Matrix products do not
        // commute, so swapping them would change the result; the operations below keep the same
        // order.
        return m.multiply(unwrap<MatrixObject>(second_matrix)->get());
    });
}
ClrHandle datatypes_hook::SVGMatrix_call_000_Translate(ClrHandle self, float x, float y) {
    // The offsets are not tested one by one; the check on the finished product in matrix_op
    // applies to whatever they lead to.
    return matrix_op(self, [&](const Matrix& m) { return m.multiply(Matrix::translate(x, y)); });
}
ClrHandle datatypes_hook::SVGMatrix_call_000_Scale(ClrHandle self, float scale_factor) {
    // The one factor serves both axes, so the result equals ScaleNonUniform called with the same
    // number twice.
    return matrix_op(self,
                     [&](const Matrix& m) { return m.multiply(Matrix::scale(scale_factor, scale_factor)); });
}
ClrHandle datatypes_hook::SVGMatrix_call_000_ScaleNonUniform(ClrHandle self, float scale_factor_x,
                                                             float scale_factor_y) {
    return matrix_op(
        self, [&](const Matrix& m) { return m.multiply(Matrix::scale(scale_factor_x, scale_factor_y)); });
}
ClrHandle datatypes_hook::SVGMatrix_call_000_Rotate(ClrHandle self, float angle) {
    // The angle is tested before it reaches the trigonometry, since the sine of infinity is NaN.
    // The error then speaks of the argument and not of a matrix entry. The two skews do the same.
    return matrix_op(self, [&](const Matrix& m) { return m.multiply(Matrix::rotate(finite(angle))); });
}
ClrHandle datatypes_hook::SVGMatrix_call_000_SkewX(ClrHandle self, float angle) {
    return matrix_op(self, [&](const Matrix& m) { return m.multiply(Matrix::skew_x(finite(angle))); });
}
ClrHandle datatypes_hook::SVGMatrix_call_000_SkewY(ClrHandle self, float angle) {
    return matrix_op(self, [&](const Matrix& m) { return m.multiply(Matrix::skew_y(finite(angle))); });
}

// SVGTransform
namespace {
// Shared path of the Set methods. make() runs first, so null or non-finite arguments are reported
// before writability is looked at. set() comes last, so a failure in an earlier step leaves the
// old transform whole. The new transform replaces type, angle and matrix together, which keeps the
// three in agreement.
template <class Make> void set_transform(ClrHandle h, Make make) {
    auto o = unwrap<TransformObject>(h);
    Transform t = make();
    o->writable();
    // Called for its check, with the result dropped. Finite arguments do not ensure a finite
    // matrix: a turn of 180 degrees about cx = 3e38 needs a shift of 2 * cx = 6e38, more than a
    // float can hold.
    finite_result(t.matrix);
    o->set(t);
}
} // namespace

void datatypes_hook::SVGTransform_call_000_SetMatrix(ClrHandle self, ClrHandle matrix) {
    set_transform(self, [&] {
        // Thrown from inside make(), so neither writable() nor set() has run by then.
        if (matrix == nullptr)
            throw_null("matrix");
        return Transform::of_matrix(unwrap<MatrixObject>(matrix)->get());
    });
}
void datatypes_hook::SVGTransform_call_000_SetTranslate(ClrHandle self, float tx, float ty) {
    set_transform(self, [&] { return Transform::of_translate(finite(tx), finite(ty)); });
}
void datatypes_hook::SVGTransform_call_000_SetScale(ClrHandle self, float sx, float sy) {
    set_transform(self, [&] { return Transform::of_scale(finite(sx), finite(sy)); });
}
void datatypes_hook::SVGTransform_call_000_SetRotate(ClrHandle self, float angle, float cx, float cy) {
    // All three numbers are tested, the centre included, because cx and cy enter the translation
    // part of the matrix.
    set_transform(self, [&] { return Transform::of_rotate(finite(angle), finite(cx), finite(cy)); });
}
void datatypes_hook::SVGTransform_call_000_SetSkewX(ClrHandle self, float angle) {
    set_transform(self, [&] { return Transform::of_skew_x(finite(angle)); });
}
void datatypes_hook::SVGTransform_call_000_SetSkewY(ClrHandle self, float angle) {
    set_transform(self, [&] { return Transform::of_skew_y(finite(angle)); });
}
std::uint16_t datatypes_hook::SVGTransform_get_Type(ClrHandle self) {
    return unwrap<TransformObject>(self)->get().type;
}
ClrHandle datatypes_hook::SVGTransform_get_Matrix(ClrHandle self) {
    // Passes the holder itself, not the Transform inside it as the neighbouring getters do, so
    // transform_matrix works with the object and not just with its numbers.
    return make_handle(transform_matrix(unwrap<TransformObject>(self)));
}
float datatypes_hook::SVGTransform_get_Angle(ClrHandle self) {
    return unwrap<TransformObject>(self)->get().angle;
}

// SVGPreserveAspectRatio
std::uint16_t datatypes_hook::SVGPreserveAspectRatio_get_Align(ClrHandle self) {
    return unwrap<AspectRatioObject>(self)->get().align;
}
void datatypes_hook::SVGPreserveAspectRatio_set_Align(ClrHandle self, std::uint16_t value) {
    auto o = unwrap<AspectRatioObject>(self);
    // Comes before the range test, so an object that refuses writes does so whatever the value is.
    // The Set methods of SVGTransform go the other way round and look at their arguments first.
    o->writable();
    // A plain range test, which relies on the alignment constants being consecutive from
    // kAlignNone to kAlignXMaxYMax. A constant added outside that span would be refused here.
    if (value < kAlignNone || value > kAlignXMaxYMax)
        throw_dom("NotSupportedError", "The alignment " + std::to_string(value) + " is not supported.");
    // Changes a copy and writes it back whole, so the meet-or-slice half keeps its value.
    AspectRatio r = o->get();
    r.align = value;
    o->set(r);
}
std::uint16_t datatypes_hook::SVGPreserveAspectRatio_get_MeetOrSlice(ClrHandle self) {
    return unwrap<AspectRatioObject>(self)->get().meet_or_slice;
}
void datatypes_hook::SVGPreserveAspectRatio_set_MeetOrSlice(ClrHandle self, std::uint16_t value) {
    auto o = unwrap<AspectRatioObject>(self);
    o->writable();
    // Tests for the two accepted values by equality, so unlike the alignment test it does not
    // depend on how the constants are numbered.
    if (value != kMeet && value != kSlice)
        throw_dom("NotSupportedError",
                  "The meet-or-slice value " + std::to_string(value) + " is not supported.");
    AspectRatio r = o->get();
    r.meet_or_slice = value;
    o->set(r);
}

// ---- lists --------------------------------------------------------------------------------------------
PEXALO_SVG_VALUE_LIST(datatypes, SVGLengthList, LengthList)
PEXALO_SVG_VALUE_LIST(datatypes, SVGNumberList, NumberList)
PEXALO_SVG_VALUE_LIST(datatypes, SVGPointList, PointList)
PEXALO_SVG_VALUE_LIST(datatypes, SVGTransformList, TransformList)

ClrHandle datatypes_hook::SVGTransformList_ctor_000_SVGTransformList() {
    return make_handle(TransformList::make(transform_list_type(), {}));
}
ClrHandle datatypes_hook::SVGTransformList_ctor_001_SVGTransformList(const VariantArg* enumerable) {
    // The enumerable is read to its end before the list is made, so an item that fails to convert
    // leaves no half-filled list behind.
    return make_handle(TransformList::make(
        transform_list_type(), values_of_enumerable<Transform>(enumerable, generic::element::transforms)));
}

// SVGStringList

ClrHandle datatypes_hook::SVGStringList_ctor_000_SVGStringList() {
    return make_handle(std::make_shared<StringList>());
}
ClrHandle datatypes_hook::SVGStringList_ctor_001_SVGStringList(const VariantArg* enumerable) {
    // Null can arrive in two forms: no argument record at all, or a record whose value is null.
    // Both get the same error, and the pointer has to be tested first because the second test
    // reads through it.
    if (enumerable == nullptr || enumerable->value == nullptr)
        throw_null("enumerable");
    std::vector<std::string> items = generic::read_texts(*enumerable, generic::Parameter::Enumerable, "item");
    // The vector was built just for this list, so it is moved in and the strings are not copied.
    return make_handle(std::make_shared<StringList>(std::move(items)));
}
void datatypes_hook::SVGStringList_call_000_Clear(ClrHandle self) {
    unwrap<StringList>(self)->clear();
}
_object* datatypes_hook::SVGStringList_call_000_Initialize(ClrHandle self, const PyStringArg* new_item) {
    // The text is converted to a std::string before the list method is entered, so a failure while
    // reading it leaves the list unchanged. The same holds for the insert, replace and append
    // calls below.
    return py::make_str(unwrap<StringList>(self)->initialize(py::read_string(new_item)));
}
_object* datatypes_hook::SVGStringList_call_000_GetItem(ClrHandle self, std::uint64_t index) {
    // No range test here: the index goes straight to the list, whereas the sequence entry point
    // further down answers a bad index with a code.
    return py::make_str(unwrap<StringList>(self)->get(index));
}
_object* datatypes_hook::SVGStringList_call_000_InsertItemBefore(ClrHandle self, const PyStringArg* new_item,
                                                                 std::uint64_t index) {
    return py::make_str(unwrap<StringList>(self)->insert_before(py::read_string(new_item), index));
}
_object* datatypes_hook::SVGStringList_call_000_ReplaceItem(ClrHandle self, const PyStringArg* new_item,
                                                            std::uint64_t index) {
    return py::make_str(unwrap<StringList>(self)->replace(py::read_string(new_item), index));
}
_object* datatypes_hook::SVGStringList_call_000_RemoveItem(ClrHandle self, std::uint64_t index) {
    return py::make_str(unwrap<StringList>(self)->remove(index));
}
_object* datatypes_hook::SVGStringList_call_000_AppendItem(ClrHandle self, const PyStringArg* new_item) {
    return py::make_str(unwrap<StringList>(self)->append(py::read_string(new_item)));
}
std::uint64_t datatypes_hook::SVGStringList_get_Length(ClrHandle self) {
    // Length and NumberOfItems are two names for the same count, so keep both in step when
    // changing one.
    return std::uint64_t(unwrap<StringList>(self)->size());
}
std::uint64_t datatypes_hook::SVGStringList_get_NumberOfItems(ClrHandle self) {
    return std::uint64_t(unwrap<StringList>(self)->size());
}
std::int32_t datatypes_hook::SVGStringList_btp_SqGetItem(ClrHandle self, std::uint64_t index,
                                                         _object** result) {
    auto list = unwrap<StringList>(self);
    // The index is unsigned, so one comparison covers the whole range: with three items, 2 is the
    // last valid index and 3 returns the code. In that case *result is not written, and the caller
    // may read it only after kItemOk.
    if (index >= list->size())
        return kItemOutOfRange;
    *result = py::make_str(list->get(index));
    return kItemOk;
}
std::int32_t datatypes_hook::SVGStringList_btp_SqSetItem(ClrHandle self, std::uint64_t index,
                                                         const PyStringArg* value) {
    auto list = unwrap<StringList>(self);
    // Tested before the text is read, so a bad index is reported whatever the value is. An index
    // equal to the size is refused too: assignment replaces an item and never appends.
    if (index >= list->size())
        return kItemOutOfRange;
    // replace returns a string, which ReplaceItem passes on; an item assignment has no result, so
    // it is dropped here.
    list->replace(py::read_string(value), index);
    return kItemOk;
}
