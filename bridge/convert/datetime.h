// Dates, times and time spans: argument and result converters, and the date and time read and write
// callbacks. Exchange values are 100 ns ticks; a DateTime carries its kind in the two top bits.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

// Imports the interpreter's datetime C interface once; false with the import error pending.
[[nodiscard]] bool fn_import_datetime_capi();
// For the variant converter: 13 timedelta, 10 datetime, 11 date, 12 time (subclasses included), 0 none of
// them, -1 with the import error pending.
[[nodiscard]] int fn_classify_py_datetime(PyObject* obj);

[[nodiscard]] int fn_conv_py_datetime_to_clr_datetime(PyObject* obj, int64_t* out);
[[nodiscard]] int fn_conv_py_datetime_ex_to_clr_datetime(PyObject* dt, int64_t* out);
[[nodiscard]] int fn_conv_py_date_to_clr_datetime(PyObject* d, int64_t* out);
[[nodiscard]] int fn_conv_py_time_to_clr_datetime(PyObject* t, int64_t* out);

[[nodiscard]] int fn_conv_py_datetimedelta_to_clr_timespan(PyObject* obj, int64_t* out);
[[nodiscard]] int fn_conv_py_datetimedelta_to_clr_timespan_value(PyObject* td, int64_t* out);
PyObject* fn_conv_clr_timespan_to_py_datetimedelta(int64_t ticks);

PyObject* fn_conv_clr_datetime_to_py_datetime(const int64_t value[2]);
PyObject* fn_conv_clr_datetimeoffset_to_py_datetime(const int64_t value[2]);

// Read callbacks.
[[nodiscard]] int fn_read_py_vers_datetime(PyObject* dt, int64_t out[2]);
[[nodiscard]] int fn_read_py_vers_date(PyObject* d, int64_t* out);
[[nodiscard]] int fn_read_py_vers_time(PyObject* t, int64_t out[2]);
[[nodiscard]] int fn_read_py_datetimedelta(PyObject* td, int64_t* out);

// Write callbacks.
PyObject* fn_write_py_date_time(const int64_t value[2]);
PyObject* fn_write_py_date_time_offset(const int64_t value[2]);
PyObject* fn_write_py_datetimedelta(int64_t ticks);
PyObject* fn_write_py_timezone(const char16_t* name, int32_t count, int64_t offset);
