// Argument helpers for hand-written methods that take a variable argument tuple.
#pragma once

#include "bridge/py_compat.h"

// True when `given` lies within min..max; false with TypeError set ("pop() takes at most 1 argument (2
// given)").
[[nodiscard]] bool fn_check_args_count(Py_ssize_t given, const char* name, Py_ssize_t min, Py_ssize_t max);

// An object of the index protocol as a size: 1, or 0 with OverflowError or TypeError set.
[[nodiscard]] int fn_conv_py_obj_to_ssize_t(PyObject* obj, Py_ssize_t* out);

// The first element of `args`: None keeps *out (the caller's default), anything else as above.
[[nodiscard]] int fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out);
