// Areas are combined by Clipper in fixed point, not by lib2geom's intersection graph: that one fails, or
// answers with the wrong area, as soon as two outlines share part of an edge (squares side by side, a shape
// with itself), which shapes of one drawing often do. In fixed point shared edges are exact. Curves are
// flattened into chords first, so the result is made of straight segments.
#include "standin/engines/geometry/boolean_ops.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/numeric.h"

#include <2geom/path.h>
#include <clipper.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pexalo::standin::geometry {
namespace {

constexpr double kScale = 1e4;        // fixed point: a ten-thousandth of a user unit
constexpr double kLimit = 1e15;       // well inside the range that Clipper computes exactly
constexpr double kChordLength = 0.25; // a flattened curve has chords of about this length ...
constexpr int kMaxChords = 1024;      // ... and at most this many

ClipperLib::IntPoint fixed(const Geom::Point& p) {
    double x = p[Geom::X] * kScale, y = p[Geom::Y] * kScale;
    if (!(std::abs(x) < kLimit && std::abs(y) < kLimit))
        throw ArgumentError("The outline is too large to be combined.");
    return {std::llround(x), std::llround(y)};
}

void flatten(const Geom::Curve& curve, ClipperLib::Path& polygon) {
    int chords = 1;
    if (!curve.isLineSegment()) {
        double length = curve.length(1e-3);
        chords = rounded_within(std::ceil(length / kChordLength), 4, kMaxChords);
    }
    for (int k = 1; k <= chords; ++k)
        polygon.push_back(fixed(curve.pointAt(static_cast<double>(k) / chords)));
}

ClipperLib::Paths polygons(const Geom::PathVector& paths) {
    ClipperLib::Paths out;
    for (const Geom::Path& path : paths) {
        ClipperLib::Path polygon{fixed(path.initialPoint())};
        for (std::size_t i = 0; i < path.size_open(); ++i) // the closing segment is implied
            flatten(path[i], polygon);
        if (polygon.size() >= 3)
            out.push_back(std::move(polygon));
    }
    return out;
}

void append_coordinate(std::string& out, ClipperLib::cInt v) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, static_cast<double>(v) / kScale).ptr;
    out.append(text, end);
}

std::string path_data(const ClipperLib::Paths& polygons) {
    std::string out;
    for (const ClipperLib::Path& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            out += out.empty() ? "M " : i == 0 ? " M " : " L ";
            append_coordinate(out, polygon[i].X);
            out += ' ';
            append_coordinate(out, polygon[i].Y);
        }
        out += " Z";
    }
    return out;
}

} // namespace

std::string combine_areas(const Geom::PathVector& a, const Geom::PathVector& b, PathOp op) {
    // In the order of the PathOp codes.
    static constexpr ClipperLib::ClipType kTypes[] = {ClipperLib::ctUnion, ClipperLib::ctDifference,
                                                      ClipperLib::ctIntersection, ClipperLib::ctXor};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(polygons(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(polygons(b), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(kTypes[static_cast<int>(op)], result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return path_data(result);
}

} // namespace pexalo::standin::geometry
