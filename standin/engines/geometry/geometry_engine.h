// The geometry engine: bounding boxes, lengths, points along outlines and Boolean combination of outlines
// given as SVG path data, over lib2geom and Clipper. Plain C++ types only; malformed path data is a
// FormatException.
#pragma once

#include <string>

namespace pexalo::standin::geometry {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

struct Box {
    bool empty = true;
    double x = 0, y = 0, width = 0, height = 0;
};

// The codes of BooleanPathOp.
enum class PathOp { Union = 0, Difference = 1, Intersection = 2, Exclusion = 3 };

class GeometryEngine {
public:
    virtual ~GeometryEngine() = default;
    // The tight bounds of the outline after `transform`; empty for an outline without points.
    virtual Box bounds(const std::string& path_data, const Affine& transform) const = 0;
    // The length of the outline, closing segments included.
    virtual double length(const std::string& path_data) const = 0;
    // The point at `distance` along the outline (clamped to its ends); false for an empty outline.
    virtual bool point_at_length(const std::string& path_data, double distance, double& x,
                                 double& y) const = 0;
    // The area of `a` (after `ta`) combined with that of `b` (after `tb`), as absolute path data.
    virtual std::string combine(const std::string& a, const Affine& ta, const std::string& b,
                                const Affine& tb, PathOp op) const = 0;
};

} // namespace pexalo::standin::geometry
