// The plain values of SVG attributes, their unit codes as the SVG DOM numbers them, and the one parser and
// one writer of each. Parsers refuse malformed text with a SyntaxError and never return a partial value;
// writers give text that parses back to the same value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::svg {

// ---- lengths and angles ------------------------------------------------------------------------------
enum LengthUnit : std::uint16_t {
    kLengthUnknown = 0,
    kLengthNumber,
    kLengthPercentage,
    kLengthEms,
    kLengthExs,
    kLengthPx,
    kLengthCm,
    kLengthMm,
    kLengthIn,
    kLengthPt,
    kLengthPc,
};

struct Length {
    std::uint16_t unit = kLengthNumber;
    float value = 0; // in the unit
    bool operator==(const Length&) const = default;
};

// Which dimension of the viewport a percentage refers to.
enum class Axis { X, Y, Other };

// What relative units are resolved against: the font size of the element and the size of its viewport
// (negative when there is no viewport to refer to).
struct LengthContext {
    double font_size = 16;
    // Works the font size out only when a length needs it, in place of `font_size` (it costs a cascade).
    std::function<double()> font_size_of;
    double viewport_width = -1;
    double viewport_height = -1;
    Axis axis = Axis::Other;

    double em() const { return font_size_of ? font_size_of() : font_size; }
};

// Refuses a unit code outside 1..10 (0, unknown, too) with NotSupportedError.
std::uint16_t checked_length_unit(std::uint16_t unit);
// User units (px) of one unit of `unit`; NotSupportedError when the context can't resolve it.
double px_per_length_unit(std::uint16_t unit, const LengthContext& context);

Length parse_length(std::string_view text);
std::string format_length(const Length& length);
std::vector<Length> parse_length_list(std::string_view text);

enum AngleUnit : std::uint16_t { kAngleUnknown = 0, kAngleUnspecified, kAngleDeg, kAngleRad, kAngleGrad };

struct Angle {
    std::uint16_t unit = kAngleUnspecified;
    float value = 0;
    bool operator==(const Angle&) const = default;
};

std::uint16_t checked_angle_unit(std::uint16_t unit);
double degrees_per_angle_unit(std::uint16_t unit);
Angle parse_angle(std::string_view text);
std::string format_angle(const Angle& angle);

// ---- numbers, points, rectangles ---------------------------------------------------------------------
float parse_single_number(std::string_view text);
std::vector<float> parse_number_list(std::string_view text);
std::string format_number_list(const std::vector<float>& numbers);

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
// Pairs of numbers; an odd count is an error.
std::vector<Point> parse_points(std::string_view text);
// The pairs before the first error, as a polyline whose points are in error is drawn (an odd last
// coordinate is dropped); `complete` tells whether all of it parsed.
std::vector<Point> parse_points(std::string_view text, bool* complete);
std::string format_points(const std::vector<Point>& points);

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};
// A view box: four numbers; a negative width or height is an error.
Rect parse_view_box(std::string_view text);
std::string format_rect(const Rect& rect);

// ---- matrices and transforms -------------------------------------------------------------------------
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool operator==(const Matrix&) const = default;
    // this * other: `other` is applied first.
    Matrix multiply(const Matrix& other) const;
    static Matrix translate(double x, double y);
    static Matrix scale(double x, double y);
    static Matrix rotate(double degrees);
    static Matrix skew_x(double degrees);
    static Matrix skew_y(double degrees);
    Point apply(const Point& p) const;
    bool finite() const; // all six coefficients
    bool invertible() const;
    Matrix inverse() const; // InvalidStateError for a singular matrix
};

// Refuses the result of an operation that is not a finite matrix: ArgumentException.
const Matrix& finite_result(const Matrix& m);

enum TransformType : std::uint16_t {
    kTransformUnknown = 0,
    kTransformMatrix,
    kTransformTranslate,
    kTransformScale,
    kTransformRotate,
    kTransformSkewX,
    kTransformSkewY,
};

// One transform as written: its kind and arguments, and the matrix they make. A transform whose matrix is not
// finite (a rotation about a centre far out) is in error where it is read from text.
struct Transform {
    std::uint16_t type = kTransformMatrix;
    Matrix matrix;
    float angle = 0;                    // rotate, skewX, skewY
    std::array<float, 3> args{0, 0, 0}; // translate tx ty, scale sx sy, rotate angle cx cy
    bool operator==(const Transform&) const = default;

    static Transform of_matrix(const Matrix& m);
    static Transform of_translate(float tx, float ty);
    static Transform of_scale(float sx, float sy);
    static Transform of_rotate(float angle, float cx, float cy);
    static Transform of_skew_x(float angle);
    static Transform of_skew_y(float angle);
};

std::vector<Transform> parse_transform_list(std::string_view text);
std::string format_transform(const Transform& transform);
std::string format_transform_list(const std::vector<Transform>& transforms);
// The product of the list, first item outermost.
Matrix consolidate(const std::vector<Transform>& transforms);

// ---- preserveAspectRatio -----------------------------------------------------------------------------
enum Align : std::uint16_t {
    kAlignUnknown = 0,
    kAlignNone,
    kAlignXMinYMin,
    kAlignXMidYMin,
    kAlignXMaxYMin,
    kAlignXMinYMid,
    kAlignXMidYMid,
    kAlignXMaxYMid,
    kAlignXMinYMax,
    kAlignXMidYMax,
    kAlignXMaxYMax,
};
enum MeetOrSlice : std::uint16_t { kMeetOrSliceUnknown = 0, kMeet, kSlice };

struct AspectRatio {
    std::uint16_t align = kAlignXMidYMid;
    std::uint16_t meet_or_slice = kMeet;
    bool operator==(const AspectRatio&) const = default;
};
AspectRatio parse_aspect_ratio(std::string_view text);
std::string format_aspect_ratio(const AspectRatio& value);

// ---- path data ---------------------------------------------------------------------------------------
enum PathSegType : std::uint16_t {
    kSegUnknown = 0,
    kSegClosePath,
    kSegMovetoAbs,
    kSegMovetoRel,
    kSegLinetoAbs,
    kSegLinetoRel,
    kSegCubicAbs,
    kSegCubicRel,
    kSegQuadAbs,
    kSegQuadRel,
    kSegArcAbs,
    kSegArcRel,
    kSegHorizontalAbs,
    kSegHorizontalRel,
    kSegVerticalAbs,
    kSegVerticalRel,
    kSegCubicSmoothAbs,
    kSegCubicSmoothRel,
    kSegQuadSmoothAbs,
    kSegQuadSmoothRel,
};

// One segment as written: its kind and the parameters that kind has (the others stay 0).
struct PathSeg {
    std::uint16_t type = kSegClosePath;
    float x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, r1 = 0, r2 = 0, angle = 0;
    bool large_arc = false, sweep = false;
    bool operator==(const PathSeg&) const = default;
};

char path_seg_letter(std::uint16_t type);
// Parses path data up to the first error, as a renderer draws it; `complete` tells whether all of it
// parsed. The strict form refuses anything but complete data.
std::vector<PathSeg> parse_path_data(std::string_view text, bool* complete);
std::vector<PathSeg> parse_path_data_strict(std::string_view text);
void append_path_seg(std::string& out, const PathSeg& seg);
std::string format_path_data(const std::vector<PathSeg>& segs);

} // namespace pexalo::standin::svg
