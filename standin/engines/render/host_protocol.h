// The requests of the drawing host and their answers, for both of its ends.
//
// A request: its operation, the caller's working folder, the document's text, its base, its font folders; a
// measure adds whether the document is then drawn whole and the antialiasing to draw it with, a drawing the
// viewport (x, y, width, height) and the target. An answer: Ok and the size (two numbers) or the drawing (its
// kind, its pixels to a unit, a byte string, a PDF of its links or nothing), or Failed with the managed
// error's type name and message. A measure that asks for the drawing whole and is answered Ok is followed by
// a second answer, that of a drawing of the viewport (0, 0, width, height) onto whole_drawing_target: a
// raster page made to the document's size draws it so, and takes that answer without a request of its own.
#pragma once

#include "standin/engines/render/host_wire.h"
#include "standin/engines/render/internal.h"

#include <algorithm>
#include <cstdint>

namespace pexalo::standin::render::host {

enum Op : std::uint8_t { Measure = 1, Draw = 2 };
enum Status : std::uint8_t { Ok = 0, Failed = 1 };

// The most pixels to a unit of a vector target drawn as an image; the most pixels of that image, and of the
// target at the density of the images inside its drawing.
constexpr int max_scale = 4;
constexpr double max_vector_pixels = 1 << 24;
// Bounds that only a broken message exceeds.
constexpr std::uint64_t max_message = std::uint64_t(1) << 36;

inline void write_target(wire::Writer& out, const HostTarget& t) {
    const cairo_matrix_t& m = t.matrix;
    out.put<std::uint8_t>(t.vector).put(t.x).put(t.y).put(t.width).put(t.height);
    out.put(m.xx).put(m.yx).put(m.xy).put(m.yy).put(m.x0).put(m.y0).put(std::int32_t(t.antialias));
    out.put(t.pixels_x).put(t.pixels_y).put<std::uint8_t>(t.svg);
}

// The raster target of a document drawn whole at its own size, one pixel to the unit.
inline HostTarget whole_drawing_target(double width, double height, cairo_antialias_t antialias) {
    HostTarget t;
    t.width = int(std::min<double>(raster_side(width), max_raster_side + 1));
    t.height = int(std::min<double>(raster_side(height), max_raster_side + 1));
    t.antialias = antialias;
    return t;
}

inline bool same_target(const HostTarget& a, const HostTarget& b) {
    const cairo_matrix_t &m = a.matrix, &n = b.matrix;
    return a.vector == b.vector && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           m.xx == n.xx && m.yx == n.yx && m.xy == n.xy && m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0 &&
           a.antialias == b.antialias && a.pixels_x == b.pixels_x && a.pixels_y == b.pixels_y &&
           a.svg == b.svg;
}

inline HostTarget read_target(wire::Reader& in) {
    HostTarget t;
    t.vector = in.get<std::uint8_t>() != 0;
    t.x = in.get<int>(), t.y = in.get<int>(), t.width = in.get<int>(), t.height = in.get<int>();
    cairo_matrix_t& m = t.matrix;
    m.xx = in.get<double>(), m.yx = in.get<double>(), m.xy = in.get<double>(), m.yy = in.get<double>();
    m.x0 = in.get<double>(), m.y0 = in.get<double>();
    t.antialias = cairo_antialias_t(in.get<std::int32_t>());
    t.pixels_x = in.get<double>(), t.pixels_y = in.get<double>();
    t.svg = in.get<std::uint8_t>() != 0;
    return t;
}

} // namespace pexalo::standin::render::host
