/*
 * Converts bools, integers and floats between Python objects and fixed-size values. Integer
 * arguments pass check_integer, are read as 64 bits and are then narrowed with a range check; the
 * argument converters write their result only on success and otherwise return 0 with an error
 * pending. The read callbacks test for null pointers before anything else, and the write callbacks
 * create Python objects.
 */
#include "bridge/convert/scalars.h"

#include <limits>

namespace {

const char* type_name(PyObject* obj) {
    return Py_TYPE(obj)->tp_name;
}

// Step 1 of every integer converter: the type test.
[[nodiscard]] bool check_integer(PyObject* obj) {
    if (PyShLong_Check(obj) > 0)
        return true;
    // An error already raised by the type test is kept rather than replaced.
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "integer argument expected, got '%s'", type_name(obj));
    return false;
}

[[nodiscard]] bool read_signed(PyObject* obj, int64_t& value) {
    if (!check_integer(obj))
        return false;
    value = PyLong_AsLongLong(obj);
    // -1 is both a valid value and the failure mark, so only a pending error tells them apart.
    return !(value == -1 && PyErr_Occurred());
}

[[nodiscard]] bool read_unsigned(PyObject* obj, uint64_t& value) {
    if (!check_integer(obj))
        return false;
    // A negative integer fails here with Python's own OverflowError, before any range check.
    value = PyLong_AsUnsignedLongLong(obj);
    return !(value == static_cast<uint64_t>(-1) && PyErr_Occurred());
}

// range_error must hold exactly one %lu, as it is used as the format. For uint8_t, 255 passes and
// 256 raises OverflowError.
template <typename T> [[nodiscard]] int narrow_unsigned(PyObject* obj, T* out, const char* range_error) {
    uint64_t value = 0;
    if (!read_unsigned(obj, value))
        return 0;
    if (value > std::numeric_limits<T>::max()) {
        PyErr_Format(PyExc_OverflowError, range_error, static_cast<unsigned long>(value));
        return 0;
    }
    *out = static_cast<T>(value);
    return 1;
}

// Accepts float and its subclasses only; an integer such as 1 is refused, not widened.
[[nodiscard]] bool read_float(PyObject* obj, double& value) {
    if (!PyFloat_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "numeric argument expected, got '%s'", type_name(obj));
        return false;
    }
    value = PyFloat_AS_DOUBLE(obj);
    return true;
}

} // namespace

int PyShLong_Check(PyObject* obj) {
    // Plain integers take this quick exit; only subclasses need the two tests below.
    if (PyLong_CheckExact(obj))
        return 1;
    // Enumeration members of the IntFlag kind are int subclasses and count as integers; bool never does.
    return PyLong_Check(obj) && !PyBool_Check(obj) ? 1 : 0;
}

int fn_conv_py_bool_to_clr_bool(PyObject* obj, bool* out) {
    // Truthiness does not count here: 0, 1 and None are all refused.
    if (!PyBool_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "can't build bool from '%s'", type_name(obj));
        return 0;
    }
    *out = obj == Py_True;
    return 1;
}

int fn_conv_py_ulong_to_clr_uint8(PyObject* obj, uint8_t* out) {
    return narrow_unsigned(obj, out, "value '%lu' is out of the UINT8 range");
}

int fn_conv_py_ulong_to_clr_uint16(PyObject* obj, uint16_t* out) {
    return narrow_unsigned(obj, out, "value '%lu' is out of the UINT16 range");
}

int fn_conv_py_ulong_to_clr_uint32(PyObject* obj, uint32_t* out) {
    return narrow_unsigned(obj, out, "value '%lu' is out of the UINT32 range");
}

int fn_conv_py_long_to_clr_int32(PyObject* obj, int32_t* out) {
    int64_t value = 0;
    if (!read_signed(obj, value))
        return 0;
    // Checked on the 64-bit value before the cast, which would otherwise wrap 2147483648 to a
    // negative number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        PyErr_Format(PyExc_OverflowError, "value '%li' is out of the INT32 range", static_cast<long>(value));
        return 0;
    }
    *out = static_cast<int32_t>(value);
    return 1;
}

int fn_conv_py_long_to_clr_int64(PyObject* obj, int64_t* out) {
    int64_t value = 0;
    if (!read_signed(obj, value))
        return 0;
    *out = value;
    return 1;
}

int fn_conv_py_ulong_to_clr_uint64(PyObject* obj, uint64_t* out) {
    uint64_t value = 0;
    if (!read_unsigned(obj, value))
        return 0;
    *out = value;
    return 1;
}

int fn_conv_py_float_to_clr_double(PyObject* obj, double* out) {
    double value = 0;
    if (!read_float(obj, value))
        return 0;
    *out = value;
    return 1;
}

int fn_conv_py_float_to_clr_float(PyObject* obj, float* out) {
    double value = 0;
    if (!read_float(obj, value))
        return 0;
    *out = static_cast<float>(value); // beyond the float range this is an infinity, by design
    return 1;
}

// Returns 0 so that a callback can raise the error and return in one statement.
int fn_refuse_null_out(const char* callback) {
    PyErr_Format(PyExc_SystemError, "%s called with a null pointer", callback);
    return 0;
}

bool fn_read_py_bool(PyObject* obj) {
    if (obj == nullptr)
        return false;
    if (PyBool_Check(obj))
        return obj == Py_True;
    // The truth test gives -1 on failure, and the comparison turns that into false.
    return PyObject_IsTrue(obj) > 0;
}

// The result tells how to read out: 1 fits 32 signed bits, 2 needs 64 signed bits, 3 holds the
// bits of an unsigned value. So 5 gives 1, 2^31 gives 2 and 2^63 gives 3. Unlike the argument
// converters, this accepts bool, as an integer subclass.
int fn_read_py_vers_long(PyObject* obj, int64_t* out) {
    if (obj == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_vers_long");
    if (PyLong_Check(obj)) {
        int overflow = 0;
        const long long value = PyLong_AsLongLongAndOverflow(obj, &overflow);
        if (overflow == 0) {
            *out = value;
            return value >= std::numeric_limits<int32_t>::min() &&
                           value <= std::numeric_limits<int32_t>::max()
                       ? 1
                       : 2;
        }
        // Only positive overflow can still fit unsigned. From 2^64 upward the second read fails
        // too, and its OverflowError is cleared so that the TypeError below is reported, as it is
        // for values under the signed minimum.
        if (overflow > 0) {
            const unsigned long long bits = PyLong_AsUnsignedLongLong(obj);
            if (!(bits == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
                *out = static_cast<int64_t>(bits);
                return 3;
            }
            PyErr_Clear();
        }
    }
    PyErr_Format(PyExc_TypeError, "can't build integer value from '%s'", type_name(obj));
    return 0;
}

int fn_read_py_double(PyObject* obj, double* out) {
    if (obj == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_double");
    return fn_conv_py_float_to_clr_double(obj, out);
}

PyObject* fn_write_py_bool(uint8_t value) {
    // Any nonzero byte becomes True, not just 1.
    return PyBool_FromLong(value != 0);
}

PyObject* fn_write_py_long(int32_t value) {
    // Like the other number writers below, this returns a new reference, or null with an error
    // pending if the object cannot be created.
    return PyLong_FromLong(value);
}

PyObject* fn_write_py_ulong(uint32_t value) {
    return PyLong_FromUnsignedLong(value);
}

PyObject* fn_write_py_longlong(int64_t value) {
    return PyLong_FromLongLong(value);
}

PyObject* fn_write_py_ulonglong(uint64_t value) {
    // Needs the unsigned call: through the signed one, values from 2^63 upward would come out
    // negative.
    return PyLong_FromUnsignedLongLong(value);
}

PyObject* fn_write_py_double(double value) {
    return PyFloat_FromDouble(value);
}
