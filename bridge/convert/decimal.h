// decimal.Decimal and decimal.DecimalTuple to and from the four words of a managed decimal.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

// A DecimalTuple, or a Decimal through its as_tuple(); 1, or 0 with an error.
[[nodiscard]] int fn_conv_py_decimal_to_clr_decimal(PyObject* obj, uint32_t words[4]);
[[nodiscard]] int fn_conv_py_decimal_tuple_to_clr_decimal(PyObject* tuple, uint32_t words[4]);
// Consumes the three integer words of `words`.
PyObject* fn_conv_clr_decimal_to_py_decimal(uint32_t words[4]);

// Read and write callbacks; the write callback leaves the caller's words as they are.
[[nodiscard]] int fn_read_py_decimal(PyObject* obj, uint32_t words[4]);
[[nodiscard]] int fn_read_py_decimal_tuple(PyObject* tuple, uint32_t words[4]);
PyObject* fn_write_py_decimal(const uint32_t words[4]);

// 1 for an instance of decimal.DecimalTuple, 0 for another object, -1 with an error pending; the same for
// decimal.Decimal.
[[nodiscard]] int fn_is_py_decimal_tuple(PyObject* obj);
[[nodiscard]] int fn_is_py_decimal(PyObject* obj);
