// Entry points of the value types: lengths, angles, numbers, points, rectangles, matrices, transforms and
// aspect ratios, and their lists.
#include "standin/svg/entry_support.h"
#include "standin/svg/holders.h"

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

namespace {

// ---- lengths and angles, which share their shape ------------------------------------------------------
double px_of(const Length& l, const LengthContext& c) {
    return l.value * px_per_length_unit(l.unit, c);
}

float narrow(double v) {
    float f = static_cast<float>(v);
    return finite(f);
}

Matrix checked(const Matrix& m) {
    for (float v : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(v))
            throw ArgumentError("The result is not a finite matrix.");
    return m;
}

} // namespace

// What lengths and angles share: the unit, the value in it, and the value as text.
#define PEXALO_SVG_UNIT_VALUE(HASH, CLASS, OBJECT, FORMAT, PARSE)                                            \
    extern "C" std::uint16_t pxs_##HASH##_##CLASS##_get_UnitType(ClrHandle h) {                              \
        return run(#CLASS ".get_UnitType", std::uint16_t{}, [&] { return unwrap<OBJECT>(h)->get().unit; });  \
    }                                                                                                        \
    extern "C" float pxs_##HASH##_##CLASS##_get_ValueInSpecifiedUnits(ClrHandle h) {                         \
        return run(#CLASS ".get_ValueInSpecifiedUnits", 0.0f,                                                \
                   [&] { return unwrap<OBJECT>(h)->get().value; });                                          \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_ValueInSpecifiedUnits(ClrHandle h, float v) {                 \
        run(#CLASS ".set_ValueInSpecifiedUnits", [&] {                                                       \
            auto o = unwrap<OBJECT>(h);                                                                      \
            auto value = o->get();                                                                           \
            value.value = finite(v);                                                                         \
            o->set(value);                                                                                   \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" _object* pxs_##HASH##_##CLASS##_get_ValueAsString(ClrHandle h) {                              \
        return run(#CLASS ".get_ValueAsString", kNoStr,                                                      \
                   [&] { return py::make_str(FORMAT(unwrap<OBJECT>(h)->get())); });                          \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_ValueAsString(ClrHandle h, const PyStringArg* text) {         \
        run(#CLASS ".set_ValueAsString", [&] { unwrap<OBJECT>(h)->set(PARSE(py::read_string(text))); });     \
    }

// SVGLength
PEXALO_SVG_UNIT_VALUE(470DD0A0, SVGLength, LengthObject, format_length, parse_length)
extern "C" void pxs_470DD0A0_SVGLength_call_000_NewValueSpecifiedUnits(ClrHandle h, std::uint16_t unit,
                                                                       float v) {
    run("SVGLength.NewValueSpecifiedUnits", [&] {
        auto o = unwrap<LengthObject>(h);
        o->set(Length{checked_length_unit(unit), finite(v)});
    });
}
extern "C" void pxs_470DD0A0_SVGLength_call_000_ConvertToSpecifiedUnits(ClrHandle h, std::uint16_t unit) {
    run("SVGLength.ConvertToSpecifiedUnits", [&] {
        auto o = unwrap<LengthObject>(h);
        Length l = o->get();
        LengthContext c = o->context();
        checked_length_unit(unit);
        o->set(Length{unit, narrow(px_of(l, c) / px_per_length_unit(unit, c))});
    });
}
extern "C" float pxs_470DD0A0_SVGLength_get_Value(ClrHandle h) {
    return run("SVGLength.get_Value", 0.0f, [&] {
        auto o = unwrap<LengthObject>(h);
        return static_cast<float>(px_of(o->get(), o->context()));
    });
}
extern "C" void pxs_470DD0A0_SVGLength_set_Value(ClrHandle h, float v) {
    run("SVGLength.set_Value", [&] {
        auto o = unwrap<LengthObject>(h);
        Length l = o->get();
        l.value = narrow(finite(v) / px_per_length_unit(l.unit, o->context()));
        o->set(l);
    });
}

// SVGAngle
PEXALO_SVG_UNIT_VALUE(0A4AAD26, SVGAngle, AngleObject, format_angle, parse_angle)
extern "C" void pxs_0A4AAD26_SVGAngle_call_000_NewValueSpecifiedUnits(ClrHandle h, std::uint16_t unit,
                                                                      float v) {
    run("SVGAngle.NewValueSpecifiedUnits", [&] {
        unwrap<AngleObject>(h)->set(Angle{checked_angle_unit(unit), finite(v)});
    });
}
extern "C" void pxs_0A4AAD26_SVGAngle_call_000_ConvertToSpecifiedUnits(ClrHandle h, std::uint16_t unit) {
    run("SVGAngle.ConvertToSpecifiedUnits", [&] {
        auto o = unwrap<AngleObject>(h);
        Angle a = o->get();
        double deg = a.value * degrees_per_angle_unit(a.unit);
        o->set(Angle{unit, narrow(deg / degrees_per_angle_unit(unit))});
    });
}
extern "C" float pxs_0A4AAD26_SVGAngle_get_Value(ClrHandle h) {
    return run("SVGAngle.get_Value", 0.0f, [&] {
        Angle a = unwrap<AngleObject>(h)->get();
        return static_cast<float>(a.value * degrees_per_angle_unit(a.unit));
    });
}
extern "C" void pxs_0A4AAD26_SVGAngle_set_Value(ClrHandle h, float v) {
    run("SVGAngle.set_Value", [&] {
        auto o = unwrap<AngleObject>(h);
        Angle a = o->get();
        a.value = narrow(finite(v) / degrees_per_angle_unit(a.unit));
        o->set(a);
    });
}

// SVGNumber
extern "C" float pxs_F0F31142_SVGNumber_get_Value(ClrHandle h) {
    return run("SVGNumber.get_Value", 0.0f, [&] { return unwrap<NumberObject>(h)->get(); });
}
extern "C" void pxs_F0F31142_SVGNumber_set_Value(ClrHandle h, float v) {
    run("SVGNumber.set_Value", [&] { unwrap<NumberObject>(h)->set(finite(v)); });
}

// SVGPoint
PEXALO_SVG_FIELD(97319A40, SVGPoint, PointObject, float, X, x)
PEXALO_SVG_FIELD(97319A40, SVGPoint, PointObject, float, Y, y)
extern "C" ClrHandle pxs_97319A40_SVGPoint_call_000_MatrixTransform(ClrHandle h, ClrHandle matrix) {
    return run("SVGPoint.MatrixTransform", ClrHandle{}, [&] {
        Point p = unwrap<PointObject>(h)->get();
        if (matrix == nullptr)
            throw_null("matrix");
        Point q = unwrap<MatrixObject>(matrix)->get().apply(p);
        return make_handle(make_value(Point{finite(q.x), finite(q.y)}));
    });
}

// SVGRect
PEXALO_SVG_FIELD(03BB0B4D, SVGRect, RectObject, float, X, x)
PEXALO_SVG_FIELD(03BB0B4D, SVGRect, RectObject, float, Y, y)
PEXALO_SVG_FIELD(03BB0B4D, SVGRect, RectObject, float, Width, width)
PEXALO_SVG_FIELD(03BB0B4D, SVGRect, RectObject, float, Height, height)

// SVGMatrix: the operations return new matrices and leave this one as it is.
PEXALO_SVG_FIELD(18DD9431, SVGMatrix, MatrixObject, float, A, a)
PEXALO_SVG_FIELD(18DD9431, SVGMatrix, MatrixObject, float, B, b)
PEXALO_SVG_FIELD(18DD9431, SVGMatrix, MatrixObject, float, C, c)
PEXALO_SVG_FIELD(18DD9431, SVGMatrix, MatrixObject, float, D, d)
PEXALO_SVG_FIELD(18DD9431, SVGMatrix, MatrixObject, float, E, e)
PEXALO_SVG_FIELD(18DD9431, SVGMatrix, MatrixObject, float, F, f)

namespace {
template <class Op> ClrHandle matrix_op(const char* entry, ClrHandle h, Op op) {
    return run(entry, ClrHandle{},
               [&] { return make_handle(make_value(checked(op(unwrap<MatrixObject>(h)->get())))); });
}
} // namespace

extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_Multiply(ClrHandle h, ClrHandle second) {
    return matrix_op("SVGMatrix.Multiply", h, [&](const Matrix& m) {
        if (second == nullptr)
            throw_null("secondMatrix");
        return m.multiply(unwrap<MatrixObject>(second)->get());
    });
}
extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_Translate(ClrHandle h, float x, float y) {
    return matrix_op("SVGMatrix.Translate", h,
                     [&](const Matrix& m) { return m.multiply(Matrix::translate(x, y)); });
}
extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_Scale(ClrHandle h, float s) {
    return matrix_op("SVGMatrix.Scale", h, [&](const Matrix& m) { return m.multiply(Matrix::scale(s, s)); });
}
extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_ScaleNonUniform(ClrHandle h, float sx, float sy) {
    return matrix_op("SVGMatrix.ScaleNonUniform", h,
                     [&](const Matrix& m) { return m.multiply(Matrix::scale(sx, sy)); });
}
extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_Rotate(ClrHandle h, float angle) {
    return matrix_op("SVGMatrix.Rotate", h,
                     [&](const Matrix& m) { return m.multiply(Matrix::rotate(finite(angle))); });
}
extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_SkewX(ClrHandle h, float angle) {
    return matrix_op("SVGMatrix.SkewX", h,
                     [&](const Matrix& m) { return m.multiply(Matrix::skew_x(finite(angle))); });
}
extern "C" ClrHandle pxs_18DD9431_SVGMatrix_call_000_SkewY(ClrHandle h, float angle) {
    return matrix_op("SVGMatrix.SkewY", h,
                     [&](const Matrix& m) { return m.multiply(Matrix::skew_y(finite(angle))); });
}

// SVGTransform
namespace {
template <class Make> void set_transform(const char* entry, ClrHandle h, Make make) {
    run(entry, [&] {
        auto o = unwrap<TransformObject>(h);
        Transform t = make();
        checked(t.matrix);
        o->set(t);
    });
}
} // namespace

extern "C" void pxs_FFB97941_SVGTransform_call_000_SetMatrix(ClrHandle h, ClrHandle matrix) {
    set_transform("SVGTransform.SetMatrix", h, [&] {
        if (matrix == nullptr)
            throw_null("matrix");
        return Transform::of_matrix(unwrap<MatrixObject>(matrix)->get());
    });
}
extern "C" void pxs_FFB97941_SVGTransform_call_000_SetTranslate(ClrHandle h, float tx, float ty) {
    set_transform("SVGTransform.SetTranslate", h,
                  [&] { return Transform::of_translate(finite(tx), finite(ty)); });
}
extern "C" void pxs_FFB97941_SVGTransform_call_000_SetScale(ClrHandle h, float sx, float sy) {
    set_transform("SVGTransform.SetScale", h, [&] { return Transform::of_scale(finite(sx), finite(sy)); });
}
extern "C" void pxs_FFB97941_SVGTransform_call_000_SetRotate(ClrHandle h, float angle, float cx, float cy) {
    set_transform("SVGTransform.SetRotate", h,
                  [&] { return Transform::of_rotate(finite(angle), finite(cx), finite(cy)); });
}
extern "C" void pxs_FFB97941_SVGTransform_call_000_SetSkewX(ClrHandle h, float angle) {
    set_transform("SVGTransform.SetSkewX", h, [&] { return Transform::of_skew_x(finite(angle)); });
}
extern "C" void pxs_FFB97941_SVGTransform_call_000_SetSkewY(ClrHandle h, float angle) {
    set_transform("SVGTransform.SetSkewY", h, [&] { return Transform::of_skew_y(finite(angle)); });
}
extern "C" std::uint16_t pxs_FFB97941_SVGTransform_get_Type(ClrHandle h) {
    return run("SVGTransform.get_Type", std::uint16_t{},
               [&] { return unwrap<TransformObject>(h)->get().type; });
}
extern "C" ClrHandle pxs_FFB97941_SVGTransform_get_Matrix(ClrHandle h) {
    return run("SVGTransform.get_Matrix", ClrHandle{},
               [&] { return make_handle(transform_matrix(unwrap<TransformObject>(h))); });
}
extern "C" float pxs_FFB97941_SVGTransform_get_Angle(ClrHandle h) {
    return run("SVGTransform.get_Angle", 0.0f, [&] { return unwrap<TransformObject>(h)->get().angle; });
}

// SVGPreserveAspectRatio
extern "C" std::uint16_t pxs_BA7B30B2_SVGPreserveAspectRatio_get_Align(ClrHandle h) {
    return run("SVGPreserveAspectRatio.get_Align", std::uint16_t{},
               [&] { return unwrap<AspectRatioObject>(h)->get().align; });
}
extern "C" void pxs_BA7B30B2_SVGPreserveAspectRatio_set_Align(ClrHandle h, std::uint16_t v) {
    run("SVGPreserveAspectRatio.set_Align", [&] {
        if (v < kAlignNone || v > kAlignXMaxYMax)
            throw_dom("NotSupportedError", "The alignment " + std::to_string(v) + " is not supported.");
        auto o = unwrap<AspectRatioObject>(h);
        AspectRatio r = o->get();
        r.align = v;
        o->set(r);
    });
}
extern "C" std::uint16_t pxs_BA7B30B2_SVGPreserveAspectRatio_get_MeetOrSlice(ClrHandle h) {
    return run("SVGPreserveAspectRatio.get_MeetOrSlice", std::uint16_t{},
               [&] { return unwrap<AspectRatioObject>(h)->get().meet_or_slice; });
}
extern "C" void pxs_BA7B30B2_SVGPreserveAspectRatio_set_MeetOrSlice(ClrHandle h, std::uint16_t v) {
    run("SVGPreserveAspectRatio.set_MeetOrSlice", [&] {
        if (v != kMeet && v != kSlice)
            throw_dom("NotSupportedError",
                      "The meet-or-slice value " + std::to_string(v) + " is not supported.");
        auto o = unwrap<AspectRatioObject>(h);
        AspectRatio r = o->get();
        r.meet_or_slice = v;
        o->set(r);
    });
}

// ---- lists --------------------------------------------------------------------------------------------
PEXALO_SVG_VALUE_LIST(4D4214FB, SVGLengthList, LengthList)
PEXALO_SVG_VALUE_LIST(5AC9D092, SVGNumberList, NumberList)
PEXALO_SVG_VALUE_LIST(9DF349BF, SVGPointList, PointList)
PEXALO_SVG_VALUE_LIST(450DD261, SVGTransformList, TransformList)

extern "C" ClrHandle pxs_450DD261_SVGTransformList_ctor_000_SVGTransformList() {
    return run("SVGTransformList.ctor", ClrHandle{},
               [&] { return make_handle(TransformList::make(transform_list_type(), {})); });
}
extern "C" ClrHandle pxs_450DD261_SVGTransformList_ctor_001_SVGTransformList(const VariantArg* items) {
    return run("SVGTransformList.ctor", ClrHandle{}, [&] {
        return make_handle(TransformList::make(
            transform_list_type(), values_of_enumerable<Transform>(items, generic::element::transforms)));
    });
}

// SVGStringList

extern "C" ClrHandle pxs_34FD73E9_SVGStringList_ctor_000_SVGStringList() {
    return run("SVGStringList.ctor", ClrHandle{},
               [&] { return make_handle(std::make_shared<StringList>()); });
}
extern "C" ClrHandle pxs_34FD73E9_SVGStringList_ctor_001_SVGStringList(const VariantArg* arg) {
    return run("SVGStringList.ctor", ClrHandle{}, [&] {
        if (arg == nullptr || arg->value == nullptr)
            throw_null("enumerable");
        std::vector<std::string> items = generic::read_texts(*arg, generic::Parameter::Enumerable, "item");
        return make_handle(std::make_shared<StringList>(std::move(items)));
    });
}
extern "C" void pxs_34FD73E9_SVGStringList_call_000_Clear(ClrHandle h) {
    run("SVGStringList.Clear", [&] { unwrap<StringList>(h)->clear(); });
}
extern "C" _object* pxs_34FD73E9_SVGStringList_call_000_Initialize(ClrHandle h, const PyStringArg* item) {
    return run("SVGStringList.Initialize", kNoStr,
               [&] { return py::make_str(unwrap<StringList>(h)->initialize(py::read_string(item))); });
}
extern "C" _object* pxs_34FD73E9_SVGStringList_call_000_GetItem(ClrHandle h, std::uint64_t i) {
    return run("SVGStringList.GetItem", kNoStr, [&] { return py::make_str(unwrap<StringList>(h)->get(i)); });
}
extern "C" _object* pxs_34FD73E9_SVGStringList_call_000_InsertItemBefore(ClrHandle h, const PyStringArg* item,
                                                                         std::uint64_t i) {
    return run("SVGStringList.InsertItemBefore", kNoStr,
               [&] { return py::make_str(unwrap<StringList>(h)->insert_before(py::read_string(item), i)); });
}
extern "C" _object* pxs_34FD73E9_SVGStringList_call_000_ReplaceItem(ClrHandle h, const PyStringArg* item,
                                                                    std::uint64_t i) {
    return run("SVGStringList.ReplaceItem", kNoStr,
               [&] { return py::make_str(unwrap<StringList>(h)->replace(py::read_string(item), i)); });
}
extern "C" _object* pxs_34FD73E9_SVGStringList_call_000_RemoveItem(ClrHandle h, std::uint64_t i) {
    return run("SVGStringList.RemoveItem", kNoStr,
               [&] { return py::make_str(unwrap<StringList>(h)->remove(i)); });
}
extern "C" _object* pxs_34FD73E9_SVGStringList_call_000_AppendItem(ClrHandle h, const PyStringArg* item) {
    return run("SVGStringList.AppendItem", kNoStr,
               [&] { return py::make_str(unwrap<StringList>(h)->append(py::read_string(item))); });
}
extern "C" std::uint64_t pxs_34FD73E9_SVGStringList_get_Length(ClrHandle h) {
    return run("SVGStringList.get_Length", std::uint64_t{},
               [&] { return std::uint64_t(unwrap<StringList>(h)->size()); });
}
extern "C" std::uint64_t pxs_34FD73E9_SVGStringList_get_NumberOfItems(ClrHandle h) {
    return run("SVGStringList.get_NumberOfItems", std::uint64_t{},
               [&] { return std::uint64_t(unwrap<StringList>(h)->size()); });
}
extern "C" std::int32_t pxs_34FD73E9_SVGStringList_btp_SqGetItem(ClrHandle h, std::uint64_t i,
                                                                 _object** out) {
    return run("SVGStringList.SqGetItem", std::int32_t{-1}, [&] {
        auto list = unwrap<StringList>(h);
        if (i >= list->size())
            return kItemOutOfRange;
        *out = py::make_str(list->get(i));
        return kItemOk;
    });
}
extern "C" std::int32_t pxs_34FD73E9_SVGStringList_btp_SqSetItem(ClrHandle h, std::uint64_t i,
                                                                 const PyStringArg* item) {
    return run("SVGStringList.SqSetItem", std::int32_t{-1}, [&] {
        auto list = unwrap<StringList>(h);
        if (i >= list->size())
            return kItemOutOfRange;
        list->replace(py::read_string(item), i);
        return kItemOk;
    });
}
