// The value types of pexalo.graphix, each with its capsule of converters.
#pragma once

#include <Python.h>

namespace pexalo::graphix {

int add_color(PyObject* module);
int add_geometry(PyObject* module); // PointF, SizeF, RectangleF

} // namespace pexalo::graphix
