// Booleans, integers and floats: argument converters ("O&") and the scalar read and write callbacks.
// A converter returns 1 with *out written, or 0 with a Python error set; none calls __int__, __float__,
// __index__ or __bool__.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

// 1 for an int or a subclass of int other than bool; 0 for bool and any other type. Never raises, but
// callers keep treating a negative result as an error pending.
[[nodiscard]] int PyShLong_Check(PyObject* obj);

[[nodiscard]] int fn_conv_py_bool_to_clr_bool(PyObject* obj, bool* out);

[[nodiscard]] int fn_conv_py_ulong_to_clr_uint8(PyObject* obj, uint8_t* out);
[[nodiscard]] int fn_conv_py_ulong_to_clr_uint16(PyObject* obj, uint16_t* out);
[[nodiscard]] int fn_conv_py_long_to_clr_int32(PyObject* obj, int32_t* out);
[[nodiscard]] int fn_conv_py_ulong_to_clr_uint32(PyObject* obj, uint32_t* out);
[[nodiscard]] int fn_conv_py_long_to_clr_int64(PyObject* obj, int64_t* out);
[[nodiscard]] int fn_conv_py_ulong_to_clr_uint64(PyObject* obj, uint64_t* out);

[[nodiscard]] int fn_conv_py_float_to_clr_double(PyObject* obj, double* out);
[[nodiscard]] int fn_conv_py_float_to_clr_float(PyObject* obj, float* out);

// Read callbacks.
[[nodiscard]] bool fn_read_py_bool(PyObject* obj);
[[nodiscard]] int fn_read_py_vers_long(PyObject* obj, int64_t* out);
[[nodiscard]] int fn_read_py_double(PyObject* obj, double* out);

// Write callbacks.
PyObject* fn_write_py_bool(uint8_t value);
PyObject* fn_write_py_long(int32_t value);
PyObject* fn_write_py_ulong(uint32_t value);
PyObject* fn_write_py_longlong(int64_t value);
PyObject* fn_write_py_ulonglong(uint64_t value);
PyObject* fn_write_py_double(double value);

// Raises SystemError for a null pointer that managed code handed to a callback; always 0.
int fn_refuse_null_out(const char* callback);
