// Array: a managed array of objects, seen from Python as a list of fixed length. Its readiness, its wrapper
// type and its parameter converter.
#pragma once

#include "bridge/builtins/frame.h"

bool wrpPye_bltp_array_is_not_valid(std::string& message);

extern PyTypeObject wrpPye_tyds_ArrayWrapper;

// "O&" converter for parameters of managed type object[] (typed arrays derive from the wrapper type).
[[nodiscard]] int wrpPye_conv_py_to_clr_array(PyObject* obj, VariantArg* out);
