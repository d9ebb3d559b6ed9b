#include "bridge/convert/datetime.h"

#include <datetime.h>

#include "bridge/convert/datetime_arg_builder.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"
#include "bridge/convert/timespan_arg_builder.h"
#include "bridge/core/imports.h"
#include "bridge/core/interned.h"

namespace {

constexpr const char* datetime_range_error = "value too large or too small for .Net DateTime";

struct UtcOffset {
    bool failed = false;
    bool present = false;
    int64_t ticks = 0;
};

UtcOffset failed_offset() {
    UtcOffset result;
    result.failed = true;
    return result;
}

// The UTC offset of a datetime or time: none without a tzinfo or when utcoffset() gives None.
UtcOffset get_utc_offset(PyObject* obj) {
    if (!fn_import_datetime_capi())
        return failed_offset();
    PyObject* tzinfo = PyObject_GetAttr(obj, PyWrpIdDateTime_Tzinfo);
    if (tzinfo == nullptr)
        return failed_offset();
    const bool naive = tzinfo == Py_None;
    Py_DECREF(tzinfo);
    if (naive)
        return {};
    PyObject* delta = PyObject_CallMethodObjArgs(obj, PyWrpIdDateTime_UtcOffset, nullptr);
    if (delta == nullptr)
        return failed_offset();
    UtcOffset result;
    if (delta == Py_None) {
        Py_DECREF(delta);
        return result;
    }
    if (!PyDelta_Check(delta)) {
        Py_DECREF(delta);
        PyErr_SetString(PyExc_TypeError, "instance utcoffset() return wrong value");
        return failed_offset();
    }
    TimeSpanArgBuilder span(PyDateTime_DELTA_GET_DAYS(delta), PyDateTime_DELTA_GET_SECONDS(delta),
                            PyDateTime_DELTA_GET_MICROSECONDS(delta));
    Py_DECREF(delta);
    if (!span.to_ticks(result.ticks)) {
        PyErr_SetString(PyExc_OverflowError, "value too large or too small utc offset");
        return failed_offset();
    }
    result.present = true;
    return result;
}

DateTimeArgBuilder date_fields(PyObject* d) {
    DateTimeArgBuilder fields;
    fields.year = PyDateTime_GET_YEAR(d);
    fields.month = PyDateTime_GET_MONTH(d);
    fields.day = PyDateTime_GET_DAY(d);
    return fields;
}

DateTimeArgBuilder datetime_fields(PyObject* dt) {
    DateTimeArgBuilder fields = date_fields(dt);
    fields.hour = PyDateTime_DATE_GET_HOUR(dt);
    fields.minute = PyDateTime_DATE_GET_MINUTE(dt);
    fields.second = PyDateTime_DATE_GET_SECOND(dt);
    fields.microsecond = PyDateTime_DATE_GET_MICROSECOND(dt);
    return fields;
}

DateTimeArgBuilder time_fields(PyObject* t) {
    DateTimeArgBuilder fields;
    fields.hour = PyDateTime_TIME_GET_HOUR(t);
    fields.minute = PyDateTime_TIME_GET_MINUTE(t);
    fields.second = PyDateTime_TIME_GET_SECOND(t);
    fields.microsecond = PyDateTime_TIME_GET_MICROSECOND(t);
    return fields;
}

[[nodiscard]] int refuse_type(PyObject* obj, const char* target) {
    PyErr_Format(PyExc_TypeError, "can't build %s from '%s'", target, Py_TYPE(obj)->tp_name);
    return 0;
}

// Both words of a DateTime or DateTimeOffset, read as a date and time with the given tzinfo.
PyObject* create_py_datetime(int64_t ticks, PyObject* tzinfo) {
    const DateTimeArgBuilder f(ticks);
    return PyDateTimeAPI->DateTime_FromDateAndTime(f.year, f.month, f.day, f.hour, f.minute, f.second,
                                                   f.microsecond, tzinfo, PyDateTimeAPI->DateTimeType);
}

PyObject* create_py_datetime_from_tz_ticks(int64_t ticks, int64_t offset) {
    PyObject* delta = fn_conv_clr_timespan_to_py_datetimedelta(offset);
    if (delta == nullptr)
        return nullptr;
    PyObject* tz = PyDateTimeAPI->TimeZone_FromTimeZone(delta, nullptr);
    Py_DECREF(delta);
    if (tz == nullptr)
        return nullptr;
    PyObject* result = create_py_datetime(ticks, tz);
    Py_DECREF(tz);
    return result;
}

PyObject* refuse_null_value(const char* callback) {
    fn_refuse_null_out(callback);
    return nullptr;
}

} // namespace

bool fn_import_datetime_capi() {
    if (PyDateTimeAPI == nullptr)
        PyDateTime_IMPORT;
    return PyDateTimeAPI != nullptr;
}

int fn_classify_py_datetime(PyObject* obj) {
    if (!fn_import_datetime_capi())
        return -1;
    if (PyDelta_Check(obj))
        return 13;
    if (PyDateTime_Check(obj))
        return 10;
    if (PyDate_Check(obj))
        return 11;
    if (PyTime_Check(obj))
        return 12;
    return 0;
}

int fn_conv_py_datetime_to_clr_datetime(PyObject* obj, int64_t* out) {
    if (!fn_import_datetime_capi())
        return 0;
    if (PyDateTime_Check(obj))
        return fn_conv_py_datetime_ex_to_clr_datetime(obj, out);
    if (PyDate_Check(obj))
        return fn_conv_py_date_to_clr_datetime(obj, out);
    if (PyTime_Check(obj))
        return fn_conv_py_time_to_clr_datetime(obj, out);
    return refuse_type(obj, "DateTime");
}

int fn_conv_py_datetime_ex_to_clr_datetime(PyObject* dt, int64_t* out) {
    const UtcOffset offset = get_utc_offset(dt);
    if (offset.failed)
        return 0;
    DateTimeArgBuilder fields = datetime_fields(dt);
    fields.kind = offset.present ? 1 : 0;
    const bool valid = offset.present ? fields.to_utc_ticks(offset.ticks, *out) : fields.to_ticks(*out);
    if (!valid) {
        PyErr_SetString(PyExc_OverflowError, datetime_range_error);
        return 0;
    }
    return 1;
}

int fn_conv_py_date_to_clr_datetime(PyObject* d, int64_t* out) {
    if (!date_fields(d).to_ticks(*out)) {
        PyErr_SetString(PyExc_OverflowError, datetime_range_error);
        return 0;
    }
    return 1;
}

int fn_conv_py_time_to_clr_datetime(PyObject* t, int64_t* out) {
    const UtcOffset offset = get_utc_offset(t);
    if (offset.failed)
        return 0;
    DateTimeArgBuilder fields = time_fields(t);
    if (offset.present) {
        fields.kind = 1;
        return fields.to_time_ticks(offset.ticks, *out) ? 1 : 0;
    }
    return fields.to_ticks(*out) ? 1 : 0; // a time of day on 0001-01-01 is always valid
}

int fn_conv_py_datetimedelta_to_clr_timespan(PyObject* obj, int64_t* out) {
    if (!fn_import_datetime_capi())
        return 0;
    if (!PyDelta_Check(obj))
        return refuse_type(obj, "TimeSpan");
    return fn_conv_py_datetimedelta_to_clr_timespan_value(obj, out);
}

int fn_conv_py_datetimedelta_to_clr_timespan_value(PyObject* td, int64_t* out) {
    TimeSpanArgBuilder span(PyDateTime_DELTA_GET_DAYS(td), PyDateTime_DELTA_GET_SECONDS(td),
                            PyDateTime_DELTA_GET_MICROSECONDS(td));
    if (!span.to_ticks(*out)) {
        PyErr_SetString(PyExc_OverflowError, "value too large or too small for .Net TimeSpan");
        return 0;
    }
    return 1;
}

PyObject* fn_conv_clr_timespan_to_py_datetimedelta(int64_t ticks) {
    if (!fn_import_datetime_capi())
        return nullptr;
    TimeSpanArgBuilder span;
    span.from_ticks(ticks);
    return PyDateTimeAPI->Delta_FromDelta(span.days, span.seconds, span.microseconds, 1,
                                          PyDateTimeAPI->DeltaType);
}

PyObject* fn_conv_clr_datetime_to_py_datetime(const int64_t value[2]) {
    if (!fn_import_datetime_capi())
        return nullptr;
    const int kind = static_cast<int>(static_cast<uint64_t>(value[0]) >> clr_ticks::kind_shift);
    if (kind == 0)
        return create_py_datetime(value[0], Py_None);
    if (kind == 1)
        return create_py_datetime(value[0], PyDateTimeAPI->TimeZone_UTC);
    return create_py_datetime_from_tz_ticks(value[0], value[1]);
}

PyObject* fn_conv_clr_datetimeoffset_to_py_datetime(const int64_t value[2]) {
    if (!fn_import_datetime_capi())
        return nullptr;
    return create_py_datetime_from_tz_ticks(value[0] & clr_ticks::value_mask, value[1]);
}

int fn_read_py_vers_datetime(PyObject* dt, int64_t out[2]) {
    if (dt == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_vers_datetime");
    if (!fn_import_datetime_capi())
        return 0;
    if (!PyDateTime_Check(dt))
        return refuse_type(dt, "DateTime");
    const UtcOffset offset = get_utc_offset(dt);
    if (offset.failed)
        return 0;
    if (!datetime_fields(dt).to_ticks(out[0])) {
        PyErr_SetString(PyExc_OverflowError, offset.present
                                                 ? "value too large or too small for .Net DateTimeOffSet"
                                                 : datetime_range_error);
        return 0;
    }
    if (!offset.present)
        return 1;
    out[1] = offset.ticks;
    return 2;
}

int fn_read_py_vers_date(PyObject* d, int64_t* out) {
    if (d == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_vers_date");
    if (!fn_import_datetime_capi())
        return 0;
    if (!PyDate_Check(d))
        return refuse_type(d, "DateTime");
    return fn_conv_py_date_to_clr_datetime(d, out);
}

int fn_read_py_vers_time(PyObject* t, int64_t out[2]) {
    if (t == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_vers_time");
    if (!fn_import_datetime_capi())
        return 0;
    if (!PyTime_Check(t))
        return refuse_type(t, "DateTime");
    const UtcOffset offset = get_utc_offset(t);
    if (offset.failed)
        return 0;
    // A time of day on the first day always has ticks.
    [[maybe_unused]] bool fits = time_fields(t).to_ticks(out[0]);
    if (!offset.present)
        return 1;
    out[1] = offset.ticks;
    return 2;
}

int fn_read_py_datetimedelta(PyObject* td, int64_t* out) {
    if (td == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_datetimedelta");
    return fn_conv_py_datetimedelta_to_clr_timespan(td, out);
}

PyObject* fn_write_py_date_time(const int64_t value[2]) {
    if (value == nullptr)
        return refuse_null_value("fn_write_py_date_time");
    return fn_conv_clr_datetime_to_py_datetime(value);
}

PyObject* fn_write_py_date_time_offset(const int64_t value[2]) {
    if (value == nullptr)
        return refuse_null_value("fn_write_py_date_time_offset");
    return fn_conv_clr_datetimeoffset_to_py_datetime(value);
}

PyObject* fn_write_py_datetimedelta(int64_t ticks) {
    return fn_conv_clr_timespan_to_py_datetimedelta(ticks);
}

PyObject* fn_write_py_timezone(const char16_t* name, int32_t count, int64_t offset) {
    if (!fn_import_datetime_capi())
        return nullptr;
    PyObject* delta = fn_conv_clr_timespan_to_py_datetimedelta(offset);
    if (delta == nullptr)
        return nullptr;
    PyObject* text = count == -1 ? nullptr : fn_conv_clr_string_to_py_string_value(name, count);
    if (count != -1 && text == nullptr) {
        Py_DECREF(delta);
        return nullptr;
    }
    PyObject* tz = PyDateTimeAPI->TimeZone_FromTimeZone(delta, text);
    Py_XDECREF(text);
    Py_DECREF(delta);
    return tz;
}
