/*
 * Computes the affine matrix operations and ties the drawing classes to their managed types.
 * Matrix elements are checked for finiteness before they are stored, whether they come from the
 * caller or from arithmetic, so a refused operation changes nothing. The brushes and interpolation
 * colours keep their state in the header and add only their type here, defined on first use.
 */
#include "standin/drawing/paint.h"

#include "standin/drawing/color_text.h"
#include "standin/runtime/errors.h"
#include "standin_types/svg.drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pexalo::standin::drawing {
namespace {

// Callers keep the result in a function-local static, so a class is defined once, on the first
// call of its `type()`.
const TypeInfo& drawing_class(const char* name, const TypeInfo& interface) {
    return TypeGraph::instance().define_class(std::string("Pexalo.Svg.Drawing.") + name,
                                              &TypeGraph::instance().object_type(), {&interface});
}

Matrix::Elements product(const Matrix::Elements& a, const Matrix::Elements& b) {
    // a then b, in the row-vector convention: [a] x [b].
    return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],        a[2] * b[0] + a[3] * b[2],
            a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
}

bool all_finite(const Matrix::Elements& e) {
    return std::all_of(e.begin(), e.end(), [](float v) { return std::isfinite(v); });
}

const Matrix::Elements& given(const Matrix::Elements& e) {
    if (!all_finite(e))
        throw ArgumentOutOfRange("The matrix elements must be finite.");
    return e;
}

const Matrix::Elements& made(const Matrix::Elements& e) {
    if (!all_finite(e))
        throw OverflowError("The result has elements out of the range of a 32-bit float.");
    return e;
}

// The product of two floats is exact in double and can't underflow: a scale of 1e-30 both ways
// gives about 1e-60, where float would give 0 and make the matrix look singular.
double determinant(const Matrix::Elements& e) {
    return double(e[0]) * e[3] - double(e[1]) * e[2];
}

} // namespace

Matrix::Matrix(const Elements& e) : m_e(given(e)) {}

void Matrix::set(int index, float value) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRange("The matrix elements must be finite. (Parameter 'value')");
    m_e[static_cast<std::size_t>(index)] = value;
}

const TypeInfo& Matrix::type() const {
    static const TypeInfo& info = drawing_class("Matrix", api::pexalo_ti_0056BB3E_IMatrix());
    return info;
}

std::u16string Matrix::to_string() const {
    std::string s = "matrix(";
    // Six decimals make the text lossy: an element of 1e-7 prints as 0, so equal text does not
    // prove equal matrices.
    for (std::size_t i = 0; i < m_e.size(); ++i)
        s += (i ? " " : "") + format_number(m_e[i], 6);
    return to_u16(s + ")");
}

bool Matrix::equals(const Object& other) const {
    auto* o = dynamic_cast<const Matrix*>(&other);
    return o != nullptr && o->m_e == m_e;
}

// Equal matrices must hash alike, yet `equals` compares floats by value while this mixes their
// bits.
std::int32_t Matrix::hash_code() const {
    std::uint32_t h = 2166136261u;
    for (float f : m_e) {
        float v = f == 0 ? 0.0f : f; // -0 equals 0
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

bool Matrix::is_identity() const {
    return m_e == Elements{1, 0, 0, 1, 0, 0};
}

bool Matrix::is_invertible() const {
    double d = determinant(m_e);
    return d != 0 && std::isfinite(d);
}

void Matrix::invert() {
    if (!is_invertible())
        throw InvalidOperation("The matrix is not invertible.");
    double d = determinant(m_e);
    const Elements& e = m_e;
    double a = e[3] / d, b = -e[1] / d, c = -e[2] / d, dd = e[0] / d;
    // The inverse translation undoes the old one through the inverted linear part: {2, 0, 0, 2,
    // 10, 0} gives a = 0.5 and x = -(10 * 0.5) = -5.
    double x = -(e[4] * a + e[5] * c), y = -(e[4] * b + e[5] * dd);
    // An inverse may not fit: a scale of 1e-39 passes `is_invertible` but needs 1e39, beyond
    // float, so `made` throws before `m_e` changes.
    m_e = made({float(a), float(b), float(c), float(dd), float(x), float(y)});
}

void Matrix::multiply(const Elements& other, Order order) {
    given(other);
    // `product` builds a new array before the assignment, so `other` may be this matrix's own
    // elements.
    m_e = made(order == Order::Append ? product(m_e, other) : product(other, m_e));
}

ShlPointFObject Matrix::apply(ShlPointFObject p) const {
    const Elements& e = m_e;
    return {float(double(e[0]) * p.x + double(e[2]) * p.y + e[4]),
            float(double(e[1]) * p.x + double(e[3]) * p.y + e[5])};
}

// All four corners are needed, since a rotation or skew can make any of them the extreme: a
// quarter turn maps {0, 0, 2, 1} to {-1, 0, 1, 2}. A negative width or height comes out positive.
ShlRectangleFObject Matrix::apply(const ShlRectangleFObject& r) const {
    ShlPointFObject corners[4] = {
        apply(ShlPointFObject{r.x, r.y}), apply(ShlPointFObject{r.x + r.width, r.y}),
        apply(ShlPointFObject{r.x, r.y + r.height}), apply(ShlPointFObject{r.x + r.width, r.y + r.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

const TypeInfo& SolidBrush::type() const {
    static const TypeInfo& info = drawing_class("SolidBrush", api::pexalo_ti_D8D992D1_ISolidBrush());
    return info;
}

const TypeInfo& InterpolationColor::type() const {
    static const TypeInfo& info =
        drawing_class("InterpolationColor", api::pexalo_ti_1CC5A55F_IInterpolationColor());
    return info;
}

const TypeInfo& LinearGradientBrush::type() const {
    static const TypeInfo& info =
        drawing_class("LinearGradientBrush", api::pexalo_ti_F697FA11_ILinearGradientBrush());
    return info;
}

const TypeInfo& TextureBrush::type() const {
    static const TypeInfo& info = drawing_class("TextureBrush", api::pexalo_ti_32D7EDAA_ITextureBrush());
    return info;
}

} // namespace pexalo::standin::drawing
