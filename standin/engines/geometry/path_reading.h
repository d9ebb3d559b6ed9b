// Path data read into lib2geom's paths, with each elliptical arc as cubic curves.
#pragma once

#include <2geom/pathvector.h>

#include <string>

namespace pexalo::standin::geometry {

// The paths of `data`; FormatError when it can't be read.
Geom::PathVector read_path(const std::string& data);

} // namespace pexalo::standin::geometry
