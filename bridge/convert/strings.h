// Strings and characters: views of Python str objects for managed code, and the builders through which
// managed code makes Python strings from UTF-16.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>
#include <string>

#include "bridge/abi/records.h"

// None gives length -1; a str (or subclass) its view; anything else TypeError.
[[nodiscard]] int fn_conv_py_string_to_clr_string(PyObject* obj, PyStringArg* out);
// The view of a str: its own canonical storage, not copied; valid while the string lives.
[[nodiscard]] int fn_conv_py_string_to_clr_string_value(PyObject* str, PyStringArg* out);

[[nodiscard]] int fn_conv_py_string_to_clr_char(PyObject* obj, uint16_t* out);
PyObject* fn_conv_clr_char_to_py_string(uint16_t unit);

// Builders handed to managed code.
std::u16string* fn_create_u16_buffer(const char16_t* text, int32_t count);
PyObject* fn_conv_clr_string_to_py_string(const char16_t* text, int32_t count);
PyObject* fn_conv_clr_string_to_py_string_value(const char16_t* text, int32_t count);
PyObject* fn_conv_clr_string_to_py_unraisable(const char16_t* text, int32_t count);

// Read and write callbacks.
[[nodiscard]] int fn_read_py_string(PyObject* str, PyStringArg* out);
PyObject* fn_write_py_char(uint16_t unit);

// A managed count of code points or bytes is signed 32-bit: true with *out set when `length` fits.
[[nodiscard]] bool fn_fits_clr_length(Py_ssize_t length, int32_t* out);
