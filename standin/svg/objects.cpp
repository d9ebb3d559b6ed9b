#include "standin/svg/objects.h"

#include "standin_types/svg.datatypes.h"
#include "standin_types/svg.paths.h"

namespace pexalo::standin::svg {
using namespace pexalo::standin::api;

const TypeInfo& length_type() {
    return pexalo_ti_470DD0A0_SVGLength();
}
const TypeInfo& angle_type() {
    return pexalo_ti_0A4AAD26_SVGAngle();
}
const TypeInfo& number_type() {
    return pexalo_ti_F0F31142_SVGNumber();
}
const TypeInfo& point_type() {
    return pexalo_ti_97319A40_SVGPoint();
}
const TypeInfo& rect_type() {
    return pexalo_ti_03BB0B4D_SVGRect();
}
const TypeInfo& matrix_type() {
    return pexalo_ti_18DD9431_SVGMatrix();
}
const TypeInfo& transform_type() {
    return pexalo_ti_FFB97941_SVGTransform();
}
const TypeInfo& aspect_ratio_type() {
    return pexalo_ti_BA7B30B2_SVGPreserveAspectRatio();
}

const TypeInfo& path_seg_type(std::uint16_t seg_type) {
    switch (seg_type) {
    case kSegClosePath:
        return pexalo_ti_29509917_SVGPathSegClosePath();
    case kSegMovetoAbs:
        return pexalo_ti_206E8E09_SVGPathSegMovetoAbs();
    case kSegMovetoRel:
        return pexalo_ti_DBC02A46_SVGPathSegMovetoRel();
    case kSegLinetoAbs:
        return pexalo_ti_17136DB0_SVGPathSegLinetoAbs();
    case kSegLinetoRel:
        return pexalo_ti_3CEB8273_SVGPathSegLinetoRel();
    case kSegCubicAbs:
        return pexalo_ti_08AEEE5B_SVGPathSegCurvetoCubicAbs();
    case kSegCubicRel:
        return pexalo_ti_13378502_SVGPathSegCurvetoCubicRel();
    case kSegQuadAbs:
        return pexalo_ti_C29EBB80_SVGPathSegCurvetoQuadraticAbs();
    case kSegQuadRel:
        return pexalo_ti_79073BBD_SVGPathSegCurvetoQuadraticRel();
    case kSegArcAbs:
        return pexalo_ti_9203678C_SVGPathSegArcAbs();
    case kSegArcRel:
        return pexalo_ti_09B3C30A_SVGPathSegArcRel();
    case kSegHorizontalAbs:
        return pexalo_ti_310A0DEC_SVGPathSegLinetoHorizontalAbs();
    case kSegHorizontalRel:
        return pexalo_ti_5A67ECFF_SVGPathSegLinetoHorizontalRel();
    case kSegVerticalAbs:
        return pexalo_ti_254F52A0_SVGPathSegLinetoVerticalAbs();
    case kSegVerticalRel:
        return pexalo_ti_CED15A15_SVGPathSegLinetoVerticalRel();
    case kSegCubicSmoothAbs:
        return pexalo_ti_1AE139D4_SVGPathSegCurvetoCubicSmoothAbs();
    case kSegCubicSmoothRel:
        return pexalo_ti_21A038B5_SVGPathSegCurvetoCubicSmoothRel();
    case kSegQuadSmoothAbs:
        return pexalo_ti_705D5B44_SVGPathSegCurvetoQuadraticSmoothAbs();
    case kSegQuadSmoothRel:
        return pexalo_ti_6B691A3F_SVGPathSegCurvetoQuadraticSmoothRel();
    }
    return pexalo_ti_F2A84858_SVGPathSeg();
}

template <> const TypeInfo& type_of_value(const Length&) {
    return length_type();
}
template <> const TypeInfo& type_of_value(const Angle&) {
    return angle_type();
}
template <> const TypeInfo& type_of_value(const float&) {
    return number_type();
}
template <> const TypeInfo& type_of_value(const Point&) {
    return point_type();
}
template <> const TypeInfo& type_of_value(const Rect&) {
    return rect_type();
}
template <> const TypeInfo& type_of_value(const Matrix&) {
    return matrix_type();
}
template <> const TypeInfo& type_of_value(const Transform&) {
    return transform_type();
}
template <> const TypeInfo& type_of_value(const AspectRatio&) {
    return aspect_ratio_type();
}
template <> const TypeInfo& type_of_value(const PathSeg& seg) {
    return path_seg_type(seg.type);
}

namespace {

class TransformMatrixCell : public Cell<Matrix> {
public:
    explicit TransformMatrixCell(std::shared_ptr<TransformObject> transform)
        : m_transform(std::move(transform)) {}
    Matrix read() const override { return m_transform->get().matrix; }
    void write(const Matrix& m) override { m_transform->set(Transform::of_matrix(m)); }
    std::shared_ptr<Object> keepalive() const override { return m_transform->keepalive(); }
    const Object* disposal_root() const override { return m_transform.get(); }

private:
    std::shared_ptr<TransformObject> m_transform;
};

} // namespace

std::shared_ptr<MatrixObject> transform_matrix(std::shared_ptr<TransformObject> transform) {
    bool read_only = transform->read_only();
    return std::make_shared<MatrixObject>(
        matrix_type(), std::make_shared<TransformMatrixCell>(std::move(transform)), read_only);
}

} // namespace pexalo::standin::svg
