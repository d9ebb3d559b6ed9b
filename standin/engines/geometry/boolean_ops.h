// Boolean combination of two areas, each given as lib2geom paths.
#pragma once

#include "standin/engines/geometry/geometry_engine.h"

#include <2geom/pathvector.h>

#include <string>

namespace pexalo::standin::geometry {

// The area of `a` combined with that of `b` (both filled by the nonzero rule; open paths are closed), as
// absolute path data of straight segments.
std::string combine_areas(const Geom::PathVector& a, const Geom::PathVector& b, PathOp op);

} // namespace pexalo::standin::geometry
