/*
 * Turns SVG attribute text into plain values and back for lengths, angles, numbers, points, view
 * boxes, transforms and aspect ratios, and does the unit and matrix arithmetic that goes with
 * them. Parsing moves a Scanner forward over the text and leaves through syntax_error at a
 * mismatch, except in the two-argument parse_points, which keeps the pairs read so far. Length,
 * number and transform lists share scan_list, and unit words and align keywords are read and
 * written through the same UnitName tables. A Transform carries its arguments beside the matrix
 * built from them: consolidate multiplies the matrices, while the writer uses the arguments except
 * for the matrix kind. Nothing is remembered between calls.
 */
#include "standin/svg/values.h"

#include "standin/svg/dom_errors.h"
#include "standin/svg/text.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace pexalo::standin::svg {
namespace {

// The items of a list separated by commas, spaces or both, each read by `scan`; a comma may not end it.
// Where `repeated`, items may stand apart by several commas, as transforms may ("rotate(1),,rotate(2)").
template <class Scan>
auto scan_list(std::string_view text, std::string_view what, Scan&& scan, bool repeated = false) {
    // The element type is whatever `scan` returns, so one template serves lengths, numbers and
    // transforms. Empty or blank text skips the loop and gives an empty list, not an error.
    std::vector<decltype(scan(std::declval<Scanner&>()))> out;
    Scanner s(text);
    s.skip_space();
    while (!s.at_end()) {
        out.push_back(scan(s));
        bool comma = s.skip_comma_space();
        // The empty loop eats further commas until a call finds none. `comma` keeps the answer of
        // the first call, so the check for a trailing comma below still holds after several of
        // them.
        while (repeated && comma && s.skip_comma_space()) {
        }
        if (comma && s.at_end())
            syntax_error(what, text);
    }
    return out;
}

} // namespace

// ---- lengths -----------------------------------------------------------------------------------------
namespace {

// Pairs a keyword with its DOM code; unit_of searches by text and name_of by code.
struct UnitName {
    std::string_view text;
    std::uint16_t unit;
};
// The empty text is a real entry: a number with no unit word matches it and becomes kLengthNumber.
// Texts must be lower case here, because the comparison folds only the word that was read.
constexpr UnitName kLengthUnits[] = {
    {"", kLengthNumber}, {"%", kLengthPercentage}, {"em", kLengthEms}, {"ex", kLengthExs}, {"px", kLengthPx},
    {"cm", kLengthCm},   {"mm", kLengthMm},        {"in", kLengthIn},  {"pt", kLengthPt},  {"pc", kLengthPc},
};
constexpr UnitName kAngleUnits[] = {
    {"", kAngleUnspecified}, {"deg", kAngleDeg}, {"rad", kAngleRad}, {"grad", kAngleGrad}};

// Compares without regard to ASCII case, but folds only `a`; `b` must already be lower case. "PX"
// matches "px", while an upper-case `b` could never match a letter.
bool same_ascii_lower(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

// Returns int rather than the code's own type so that -1 can mean "no such unit" without clashing
// with a code.
template <std::size_t N> int unit_of(const UnitName (&units)[N], std::string_view word) {
    for (const UnitName& u : units)
        if (same_ascii_lower(word, u.text))
            return u.unit;
    return -1;
}

// A code that is not in the table gives an empty string, so the writers then put out the bare
// number instead of failing.
template <std::size_t N> std::string_view name_of(const UnitName (&units)[N], std::uint16_t unit) {
    for (const UnitName& u : units)
        if (u.unit == unit)
            return u.text;
    return "";
}

// Reads one length and leaves the scanner just after its unit, so that it serves both a single
// length and a list item. `text` is the whole attribute and is used only for the error.
Length scan_length(Scanner& s, std::string_view text) {
    Length length;
    if (!s.number(length.value))
        syntax_error("length", text);
    int unit = unit_of(kLengthUnits, s.word(true));
    if (unit < 0)
        syntax_error("length", text);
    length.unit = static_cast<std::uint16_t>(unit);
    return length;
}

} // namespace

std::uint16_t checked_length_unit(std::uint16_t unit) {
    if (unit < kLengthNumber || unit > kLengthPc)
        throw_dom("NotSupportedError", "The length unit type " + std::to_string(unit) +
                                           " is not one of the SVGLength unit types.");
    return unit;
}

double px_per_length_unit(std::uint16_t unit, const LengthContext& context) {
    // The cases cover all codes from 1 to 10. The font size is asked for only under em and ex,
    // which keeps a costly `font_size_of` from running for other units.
    switch (unit) {
    case kLengthNumber:
    case kLengthPx:
        return 1;
    case kLengthCm:
        return 96 / 2.54;
    case kLengthMm:
        return 96 / 25.4;
    case kLengthIn:
        return 96;
    case kLengthPt:
        // The 96.0 matters: in integers 96 / 72 would be 1 instead of 1.333.
        return 96.0 / 72;
    case kLengthPc:
        return 16;
    case kLengthEms:
        return context.em();
    case kLengthExs:
        // An ex is taken as half an em; no font metrics are consulted.
        return context.em() / 2;
    case kLengthPercentage: {
        double w = context.viewport_width, h = context.viewport_height;
        // Both dimensions must be known, even when the axis uses only one of them. Zero is
        // accepted and makes percentages resolve to 0.
        if (w < 0 || h < 0)
            throw_dom("NotSupportedError",
                      "A percentage can't be resolved: the length has no viewport to refer to.");
        // For Axis::Other the base is the root mean square of the two sides. A viewport of 100 by
        // 700 gives sqrt((10000 + 490000) / 2) = 500, so one percent is 5 px.
        double base = context.axis == Axis::X   ? w
                      : context.axis == Axis::Y ? h
                                                : std::sqrt((w * w + h * h) / 2);
        return base / 100;
    }
    }
    // Only codes outside 1 to 10 get here, so this call throws; the return after it just completes
    // the function.
    checked_length_unit(unit);
    return 1;
}

Length parse_length(std::string_view text) {
    Scanner s(text);
    s.skip_space();
    Length length = scan_length(s, text);
    s.skip_space();
    // Anything left after the length and its trailing spaces is an error, so "5px 6px" is refused
    // here though it is a valid list.
    if (!s.at_end())
        syntax_error("length", text);
    return length;
}

std::string format_length(const Length& length) {
    std::string out = format_number(length.value);
    out += name_of(kLengthUnits, length.unit);
    return out;
}

std::vector<Length> parse_length_list(std::string_view text) {
    return scan_list(text, "length list", [&](Scanner& s) { return scan_length(s, text); });
}

// ---- angles ------------------------------------------------------------------------------------------
std::uint16_t checked_angle_unit(std::uint16_t unit) {
    // Accepts codes 1 to 4; 0, the unknown unit, is refused like one that is too large.
    if (unit < kAngleUnspecified || unit > kAngleGrad)
        throw_dom("NotSupportedError",
                  "The angle unit type " + std::to_string(unit) + " is not one of the SVGAngle unit types.");
    return unit;
}

double degrees_per_angle_unit(std::uint16_t unit) {
    // The check comes first, so the default case can only mean degrees or an unspecified unit,
    // which counts as degrees. A grad is 0.9 because 400 of them make 360 degrees.
    switch (checked_angle_unit(unit)) {
    case kAngleRad:
        return 180 / std::numbers::pi;
    case kAngleGrad:
        return 0.9;
    default:
        return 1;
    }
}

Angle parse_angle(std::string_view text) {
    Scanner s(text);
    s.skip_space();
    Angle angle;
    if (!s.number(angle.value))
        syntax_error("angle", text);
    int unit = unit_of(kAngleUnits, s.word());
    s.skip_space();
    if (unit < 0 || !s.at_end())
        syntax_error("angle", text);
    angle.unit = static_cast<std::uint16_t>(unit);
    return angle;
}

std::string format_angle(const Angle& angle) {
    std::string out = format_number(angle.value);
    out += name_of(kAngleUnits, angle.unit);
    return out;
}

// ---- numbers, points, rectangles ---------------------------------------------------------------------
float parse_single_number(std::string_view text) {
    float value = 0;
    if (!parse_number(text, value))
        syntax_error("number", text);
    return value;
}

std::vector<float> parse_number_list(std::string_view text) {
    return scan_list(text, "number list", [&](Scanner& s) {
        float v = 0;
        if (!s.number(v))
            syntax_error("number list", text);
        return v;
    });
}

std::string format_number_list(const std::vector<float>& numbers) {
    std::string out;
    for (float v : numbers) {
        if (!out.empty())
            out += ' ';
        append_number(out, v);
    }
    return out;
}

std::vector<Point> parse_points(std::string_view text, bool* complete) {
    std::vector<Point> out;
    Scanner s(text);
    s.skip_space();
    bool ok = true;
    // `ok` turns false when a coordinate is missing or a comma ends the text. In "1,2 3" the lone
    // 3 is read into `p` but never pushed, so one point comes back and the result is incomplete.
    // In "1,2," the point has already been pushed and stays.
    while (ok && !s.at_end()) {
        Point p;
        ok = s.number(p.x);
        if (ok) {
            s.skip_comma_space();
            ok = s.number(p.y);
        }
        if (!ok)
            break;
        out.push_back(p);
        if (s.skip_comma_space() && s.at_end())
            ok = false; // a comma may not end the list
    }
    // `complete` may be null when the caller does not care whether all the text parsed.
    if (complete)
        *complete = ok;
    return out;
}

std::vector<Point> parse_points(std::string_view text) {
    bool complete = false;
    std::vector<Point> points = parse_points(text, &complete);
    if (!complete)
        syntax_error("point list", text);
    return points;
}

std::string format_points(const std::vector<Point>& points) {
    std::string out;
    for (const Point& p : points) {
        if (!out.empty())
            out += ' ';
        append_number(out, p.x);
        out += ',';
        append_number(out, p.y);
    }
    return out;
}

Rect parse_view_box(std::string_view text) {
    std::vector<float> n = parse_number_list(text);
    // The count is tested first, which keeps n[2] and n[3] within the vector. Zero width or height
    // is accepted.
    if (n.size() != 4 || n[2] < 0 || n[3] < 0)
        syntax_error("view box", text);
    return {n[0], n[1], n[2], n[3]};
}

std::string format_rect(const Rect& r) {
    return format_number_list({r.x, r.y, r.width, r.height});
}

// ---- matrices ----------------------------------------------------------------------------------------
namespace {
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Narrows the six coefficients to float in one place, so that the callers can do their arithmetic
// in double.
Matrix of(double a, double b, double c, double d, double e, double f) {
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
            static_cast<float>(d), static_cast<float>(e), static_cast<float>(f)};
}
} // namespace

Matrix Matrix::multiply(const Matrix& o) const {
    // In double, rounded once, so that a product is as exact as single precision allows.
    double A = a, B = b, C = c, D = d, E = e, F = f;
    // Points are columns: x' = a*x + c*y + e and y' = b*x + d*y + f. So translate(10, 0) times
    // scale(2, 2) has a = d = 2 and e = 10, and takes (1, 1) to (12, 2): scaled first, then moved.
    return of(A * o.a + C * o.b, B * o.a + D * o.b, A * o.c + C * o.d, B * o.c + D * o.d,
              A * o.e + C * o.f + E, B * o.e + D * o.f + F);
}

Matrix Matrix::translate(double x, double y) {
    return of(1, 0, 0, 1, x, y);
}
Matrix Matrix::scale(double x, double y) {
    return of(x, 0, 0, y, 0, 0);
}

Matrix Matrix::rotate(double degrees) {
    // Exact for the quarter turns, where cos and sin of a rounded pi are not.
    double r = std::fmod(degrees, 360);
    // fmod keeps the sign of its input, so `r` lies strictly between -360 and 360 and each quarter
    // turn has to be tested in both signs: 450 becomes 90, and -270 is the same turn.
    double cs, sn;
    if (r == 0)
        cs = 1, sn = 0;
    else if (r == 90 || r == -270)
        cs = 0, sn = 1;
    else if (r == 180 || r == -180)
        cs = -1, sn = 0;
    else if (r == 270 || r == -90)
        cs = 0, sn = -1;
    else
        cs = std::cos(radians(r)), sn = std::sin(radians(r));
    // With this order of signs a turn of 90 takes (1, 0) to (0, 1).
    return of(cs, sn, -sn, cs, 0, 0);
}

Matrix Matrix::skew_x(double degrees) {
    // The tangent goes into c, so x shifts in proportion to y; skew_y puts it into b for the
    // reverse.
    return of(1, 0, std::tan(radians(degrees)), 1, 0, 0);
}
Matrix Matrix::skew_y(double degrees) {
    return of(1, std::tan(radians(degrees)), 0, 1, 0, 0);
}

Point Matrix::apply(const Point& p) const {
    // The casts keep products and sums in double, with one rounding to float at the end.
    return {static_cast<float>(double(a) * p.x + double(c) * p.y + e),
            static_cast<float>(double(b) * p.x + double(d) * p.y + f)};
}

bool Matrix::finite() const {
    for (float v : {a, b, c, d, e, f})
        if (!std::isfinite(v))
            return false;
    return true;
}

// Hands back the very reference it was given. If `m` is a temporary, copy the result within the
// same expression rather than keeping the reference.
const Matrix& finite_result(const Matrix& m) {
    if (!m.finite())
        throw ArgumentError("The result is not a finite matrix.");
    return m;
}

bool Matrix::invertible() const {
    // The product of two floats fits a double exactly, so small or large finite coefficients
    // neither vanish nor overflow here. An infinite or NaN coefficient among a, b, c and d makes
    // the determinant non-finite and is refused; e and f play no part.
    double det = double(a) * d - double(b) * c;
    return det != 0 && std::isfinite(det);
}

Matrix Matrix::inverse() const {
    if (!invertible())
        throw_dom("InvalidStateError", "The matrix is not invertible.");
    double det = double(a) * d - double(b) * c;
    // The last two terms undo the translation after the inverse linear part. For a = d = 2 and e =
    // 10 the determinant is 4, giving a = d = 0.5 and e = -20 / 4 = -5, which takes x = 12 back to
    // 1.
    return of(d / det, -b / det, -c / det, a / det, (double(c) * f - double(d) * e) / det,
              (double(b) * e - double(a) * f) / det);
}

// ---- transforms --------------------------------------------------------------------------------------
Transform Transform::of_matrix(const Matrix& m) {
    Transform t;
    t.type = kTransformMatrix;
    t.matrix = m;
    return t;
}
Transform Transform::of_translate(float tx, float ty) {
    Transform t;
    t.type = kTransformTranslate;
    t.args = {tx, ty, 0};
    t.matrix = Matrix::translate(tx, ty);
    return t;
}
Transform Transform::of_scale(float sx, float sy) {
    Transform t;
    t.type = kTransformScale;
    t.args = {sx, sy, 0};
    t.matrix = Matrix::scale(sx, sy);
    return t;
}
// Moves the centre to the origin, turns, and moves it back; the rightmost factor acts first. With
// 90 degrees about (10, 0), the point (11, 0) goes to (1, 0), then (0, 1), then (10, 1). The angle
// is stored both in `angle` and in args[0], and the two must agree.
Transform Transform::of_rotate(float angle, float cx, float cy) {
    Transform t;
    t.type = kTransformRotate;
    t.angle = angle;
    t.args = {angle, cx, cy};
    t.matrix =
        Matrix::translate(cx, cy).multiply(Matrix::rotate(angle)).multiply(Matrix::translate(-cx, -cy));
    return t;
}
Transform Transform::of_skew_x(float angle) {
    Transform t;
    t.type = kTransformSkewX;
    t.angle = angle;
    t.args = {angle, 0, 0};
    t.matrix = Matrix::skew_x(angle);
    return t;
}
Transform Transform::of_skew_y(float angle) {
    Transform t;
    t.type = kTransformSkewY;
    t.angle = angle;
    t.args = {angle, 0, 0};
    t.matrix = Matrix::skew_y(angle);
    return t;
}

namespace {

// The numbers between the parentheses of one transform function.
std::vector<float> transform_arguments(Scanner& s, std::string_view text) {
    s.skip_space();
    if (!s.take('('))
        syntax_error("transform list", text);
    std::vector<float> args;
    s.skip_space();
    // Only a closing parenthesis ends the loop. When the text runs out first, reading a number
    // fails and raises the error, so an unclosed function can't loop forever. "()" gives no
    // arguments, which transform_of then refuses.
    while (!s.take(')')) {
        float v = 0;
        if (!s.number(v))
            syntax_error("transform list", text);
        args.push_back(v);
        bool comma = s.skip_comma_space();
        // Catches a comma right before the parenthesis, as in "scale(2,)", which the loop
        // condition would otherwise accept as the end.
        if (comma && s.peek() == ')')
            syntax_error("transform list", text);
    }
    return args;
}

// The transform that the function `name` of arguments `a` makes.
Transform transform_of(std::string_view name, const std::vector<float>& a, std::string_view text) {
    // Each branch checks the count before it indexes. Omitted arguments differ by function:
    // translate(5) moves y by 0, scale(2) uses 2 for y as well, and rotate takes its centre whole
    // or not at all, so two arguments are refused.
    std::size_t n = a.size();
    if (name == "matrix" && n == 6)
        return Transform::of_matrix({a[0], a[1], a[2], a[3], a[4], a[5]});
    if (name == "translate" && (n == 1 || n == 2))
        return Transform::of_translate(a[0], n == 2 ? a[1] : 0);
    if (name == "scale" && (n == 1 || n == 2))
        return Transform::of_scale(a[0], n == 2 ? a[1] : a[0]);
    if (name == "rotate" && (n == 1 || n == 3))
        return Transform::of_rotate(a[0], n == 3 ? a[1] : 0, n == 3 ? a[2] : 0);
    if (name == "skewX" && n == 1)
        return Transform::of_skew_x(a[0]);
    if (name == "skewY" && n == 1)
        return Transform::of_skew_y(a[0]);
    // Reached for an unknown name or a wrong count. There is no return after it, so syntax_error
    // must not return.
    syntax_error("transform list", text);
}

Transform scan_transform(Scanner& s, std::string_view text) {
    std::string_view name = s.word();
    Transform t = transform_of(name, transform_arguments(s, text), text);
    // Finite arguments can still give a matrix that overflows, so the check is made on the result.
    if (!t.matrix.finite())
        syntax_error("transform list", text);
    return t;
}

} // namespace

std::vector<Transform> parse_transform_list(std::string_view text) {
    return scan_list(
        text, "transform list", [&](Scanner& s) { return scan_transform(s, text); }, true);
}

std::string format_transform(const Transform& t) {
    std::string out;
    // Appends one function call to `out`, with its values separated by spaces.
    auto args = [&](const char* name, std::initializer_list<float> values) {
        out += name;
        out += '(';
        bool first = true;
        for (float v : values) {
            if (!first)
                out += ' ';
            first = false;
            append_number(out, v);
        }
        out += ')';
    };
    const Matrix& m = t.matrix;
    // Except for the matrix kind, the text comes from `args`, so changing only `matrix` of such a
    // transform does not show in the output. Defaults are written out for translate and scale:
    // "scale(2)" comes back as "scale(2 2)".
    switch (t.type) {
    case kTransformTranslate:
        args("translate", {t.args[0], t.args[1]});
        break;
    case kTransformScale:
        args("scale", {t.args[0], t.args[1]});
        break;
    case kTransformRotate:
        // A centre at the origin is what the one-argument form means, so it is left out.
        if (t.args[1] == 0 && t.args[2] == 0)
            args("rotate", {t.args[0]});
        else
            args("rotate", {t.args[0], t.args[1], t.args[2]});
        break;
    case kTransformSkewX:
        args("skewX", {t.args[0]});
        break;
    case kTransformSkewY:
        args("skewY", {t.args[0]});
        break;
    default:
        args("matrix", {m.a, m.b, m.c, m.d, m.e, m.f});
        break;
    }
    return out;
}

std::string format_transform_list(const std::vector<Transform>& transforms) {
    std::string out;
    for (const Transform& t : transforms) {
        if (!out.empty())
            out += ' ';
        out += format_transform(t);
    }
    return out;
}

Matrix consolidate(const std::vector<Transform>& transforms) {
    // Starts as the identity, which is also the result for an empty list. Multiplying on the right
    // makes the last transform the first one applied to a point.
    Matrix m;
    for (const Transform& t : transforms)
        m = m.multiply(t.matrix);
    return m;
}

// ---- preserveAspectRatio -----------------------------------------------------------------------------
namespace {
// There is no empty entry here, unlike in the unit tables, so a missing align word matches nothing
// and is refused.
constexpr UnitName kAligns[] = {
    {"none", kAlignNone},         {"xMinYMin", kAlignXMinYMin}, {"xMidYMin", kAlignXMidYMin},
    {"xMaxYMin", kAlignXMaxYMin}, {"xMinYMid", kAlignXMinYMid}, {"xMidYMid", kAlignXMidYMid},
    {"xMaxYMid", kAlignXMaxYMid}, {"xMinYMax", kAlignXMinYMax}, {"xMidYMax", kAlignXMidYMax},
    {"xMaxYMax", kAlignXMaxYMax},
};
} // namespace

AspectRatio parse_aspect_ratio(std::string_view text) {
    Scanner s(text);
    s.skip_space();
    std::string_view word = s.word();
    if (word == "defer") { // kept for compatibility; it changes nothing here
        s.skip_space();
        word = s.word();
    }
    AspectRatio value;
    // Clears the xMidYMid default, so that 0 after the search means no keyword matched. The
    // comparison is exact in case, unlike that of units.
    value.align = 0;
    for (const UnitName& a : kAligns)
        if (word == a.text)
            value.align = a.unit;
    if (value.align == 0)
        syntax_error("preserveAspectRatio value", text);
    s.skip_space();
    std::string_view mode = s.word();
    // A missing second word means meet. It is also accepted after "none", where it is stored all
    // the same.
    if (mode == "slice")
        value.meet_or_slice = kSlice;
    else if (mode == "meet" || mode.empty())
        value.meet_or_slice = kMeet;
    else
        syntax_error("preserveAspectRatio value", text);
    s.skip_space();
    if (!s.at_end())
        syntax_error("preserveAspectRatio value", text);
    return value;
}

std::string format_aspect_ratio(const AspectRatio& value) {
    std::string out(name_of(kAligns, value.align));
    // Meet is left out because the parser assumes it when no word follows the alignment.
    if (value.meet_or_slice == kSlice)
        out += " slice";
    return out;
}

} // namespace pexalo::standin::svg
