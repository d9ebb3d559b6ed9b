// Optional (nullable) parameters: None, or a value of the underlying converter.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

#include "bridge/convert/byref.h"

struct PyNullableArg {
    int32_t has_value; // 0 until a value was converted
    PyArgConverter converter;
    void* target;
};

[[nodiscard]] int fn_conv_py_nullable_to_clr_nullable(PyObject* obj, PyNullableArg* arg);
