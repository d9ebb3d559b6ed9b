/*
 * Carries decimals between Python objects and the four words of a managed decimal. Reading goes
 * through the tuple form: exponent, sign and digits are checked one after the other, then
 * convert_digits decides how many digits DecimalArgOutBuilder receives and which one settles the
 * rounding. Writing lets DecimalArgInBuilder split the words and calls the Python Decimal type
 * with a sign, digits and exponent tuple. A read that fails leaves a Python error pending and may
 * leave the words partly filled.
 */
#include "bridge/convert/decimal.h"

#include <algorithm>

#include "bridge/convert/decimal_arg_in_builder.h"
#include "bridge/convert/decimal_arg_out_builder.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/stdlib_types.h"
#include "bridge/core/interned.h"

namespace {

constexpr int max_scale = 28;
constexpr int max_digits = 29;
constexpr int group_digits = 9;
// Exponents beyond this behave like infinitely large ones and keep the arithmetic below in 64 bits.
constexpr int64_t exponent_clamp = int64_t{1} << 40;

[[nodiscard]] int too_large() {
    PyErr_SetString(PyExc_OverflowError, "value too large for .Net decimal");
    return 0;
}

// The exponent of a decimal tuple; false with an error for the special values and foreign types.
[[nodiscard]] bool read_exponent(PyObject* tuple, int64_t& exponent) {
    PyObject* value = PyObject_GetAttr(tuple, PyWrpIdDecimal_Exponent);
    if (value == nullptr)
        return false;
    bool ok = false;
    if (PyLong_Check(value)) {
        int overflow = 0;
        const long long e = PyLong_AsLongLongAndOverflow(value, &overflow);
        // On overflow the flag is 1 or -1, so the product is the clamp with the right sign.
        exponent = overflow != 0 ? overflow * exponent_clamp
                                 : std::clamp<int64_t>(e, -exponent_clamp, exponent_clamp);
        ok = true;
    } else if (PyUnicode_Check(value)) {
        // Python marks infinity with the exponent 'F' and the quiet and signaling NaN with 'n' and
        // 'N'; a managed decimal can hold none of them.
        if (PyUnicode_CompareWithASCIIString(value, "F") == 0)
            PyErr_Format(PyExc_OverflowError, "value too large for .Net '%s'", "Decimal");
        else if (PyUnicode_CompareWithASCIIString(value, "n") == 0 ||
                 PyUnicode_CompareWithASCIIString(value, "N") == 0)
            PyErr_SetString(PyExc_OverflowError, "value is not a number");
        else
            PyErr_Format(PyExc_TypeError, "can't build '%s' from exponent value '%U'", "Decimal", value);
    } else {
        PyErr_Format(PyExc_TypeError, "unknown exponent type '%s'", Py_TYPE(value)->tp_name);
    }
    // Released only here because the messages above still use the value and its type name.
    Py_DECREF(value);
    return ok;
}

// The sign as 0 or 1; a tuple built by hand may hold anything, so anything else is refused.
[[nodiscard]] bool read_sign(PyObject* tuple, int& sign) {
    PyObject* value = PyObject_GetAttr(tuple, PyWrpIdDecimal_Sign);
    if (value == nullptr)
        return false;
    // A foreign type is mapped to -1 and so refused below. An integer too large for long also
    // gives -1 but leaves an OverflowError, which is cleared before the ValueError is set.
    const long s = PyLong_Check(value) ? PyLong_AsLong(value) : -1;
    Py_DECREF(value);
    if (s != 0 && s != 1) {
        PyErr_Clear();
        PyErr_SetString(PyExc_ValueError, "sign must be an integer with the value 0 or 1");
        return false;
    }
    sign = static_cast<int>(s);
    return true;
}

// Borrows the item from the tuple, so there is no reference to release; i must lie within the
// tuple, as the macro does not check it.
[[nodiscard]] bool read_digit(PyObject* digits, Py_ssize_t i, uint64_t& digit) {
    PyObject* item = PyTuple_GET_ITEM(digits, i);
    const long d = PyLong_Check(item) ? PyLong_AsLong(item) : -1;
    if (d < 0 || d > 9) {
        PyErr_Clear();
        PyErr_SetString(PyExc_ValueError, "coefficient must be a tuple of digits");
        return false;
    }
    digit = static_cast<uint64_t>(d);
    return true;
}

// Feeds the first `take` digits to the builder in groups of nine.
[[nodiscard]] bool accept_digits(PyObject* digits, Py_ssize_t take, DecimalArgOutBuilder& builder) {
    for (Py_ssize_t start = 0; start < take; start += group_digits) {
        // Thirteen digits go out as groups of 9 and 4. The count travels with the group because
        // its value alone would lose leading zeros, as in 000000012.
        const int count = static_cast<int>(std::min<Py_ssize_t>(group_digits, take - start));
        uint64_t group = 0;
        for (int i = 0; i < count; ++i) {
            uint64_t digit = 0;
            if (!read_digit(digits, start + i, digit))
                return false;
            group = group * 10 + digit;
        }
        builder.accept_decimal_mantissa(group, count);
    }
    return true;
}

// The value is the digits times 10^exponent. Digits past the one that decides the rounding are
// neither read nor validated.
[[nodiscard]] int convert_digits(PyObject* digits, int sign, int64_t exponent, uint32_t words[4]) {
    const int64_t n = PyTuple_GET_SIZE(digits);
    // n + exponent is the number of digits before the decimal point. A single digit is let through
    // so that a zero with a large exponent still converts to zero; a nonzero one that is too big
    // fails later in the builder.
    if (n > 1 && n + exponent > max_digits)
        return too_large();
    int64_t kept = n;
    int64_t round_at = -1;
    if (exponent < -max_scale) {
        // The scale stops at 28: the digits beyond it fall away, the first of them decides the rounding.
        const int64_t dropped = -max_scale - exponent;
        // Even the first digit lies beyond the rounding position, so the result is zero. With n
        // equal to dropped, that first digit decides instead: 6E-29 becomes 1E-28.
        if (n < dropped) {
            // The constructor alone does the work here, by zeroing all four words.
            DecimalArgOutBuilder zero(words);
            return 1;
        }
        kept = n - dropped;
        round_at = kept + 1;
        exponent = -max_scale;
    }
    // round_at is -1 when nothing was dropped; otherwise it is one past kept, so the deciding
    // digit is fed as well.
    int64_t take = std::max(kept, round_at);
    // At most 29 digits fit, so the 30th decides and each lost digit raises the exponent: 35
    // digits at exponent -10 go on as 29 digits at -4. The length check above keeps the new
    // exponent at zero or below.
    if (kept > max_digits) {
        take = max_digits + 1;
        round_at = max_digits + 1;
        exponent += kept - max_digits;
    }
    DecimalArgOutBuilder builder(words);
    builder.begin_accept_decimal(sign, exponent, static_cast<int>(round_at));
    if (!accept_digits(digits, take, builder))
        return 0;
    if (builder.overflowed() || !builder.end_accept_decimal())
        return too_large();
    return 1;
}

} // namespace

int fn_is_py_decimal_tuple(PyObject* obj) {
    return fn_conv_is_stdlib_instance(obj, "decimal", PyWrpIdTypeName_DecimalTuple);
}

int fn_is_py_decimal(PyObject* obj) {
    return fn_conv_is_stdlib_instance(obj, "decimal", PyWrpIdTypeName_Decimal);
}

int fn_conv_py_decimal_tuple_to_clr_decimal(PyObject* tuple, uint32_t words[4]) {
    int64_t exponent = 0;
    if (!read_exponent(tuple, exponent))
        return 0;
    int sign = 0;
    if (!read_sign(tuple, sign))
        return 0;
    PyObject* digits = PyObject_GetAttr(tuple, PyWrpIdDecimal_Digits);
    if (digits == nullptr)
        return 0;
    int result = 0;
    // convert_digits uses the unchecked tuple macros, so other sequences, lists included, must be
    // turned away here.
    if (PyTuple_Check(digits))
        result = convert_digits(digits, sign, exponent, words);
    else
        PyErr_SetString(PyExc_ValueError, "coefficient must be a tuple of digits");
    Py_DECREF(digits);
    return result;
}

int fn_conv_py_decimal_to_clr_decimal(PyObject* obj, uint32_t words[4]) {
    const int is_tuple = fn_is_py_decimal_tuple(obj);
    // Nonzero covers both a match and the -1 of a failed check, whose pending error is passed on.
    if (is_tuple != 0)
        return is_tuple > 0 ? fn_conv_py_decimal_tuple_to_clr_decimal(obj, words) : 0;
    const int is_decimal = fn_is_py_decimal(obj);
    if (is_decimal < 0)
        return 0;
    if (is_decimal == 0) {
        PyErr_Format(PyExc_TypeError, "can't build Decimal from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    PyObject* tuple = PyObject_CallMethodObjArgs(obj, PyWrpIdDecimal_AsTuple, nullptr);
    if (tuple == nullptr)
        return 0;
    const int result = fn_conv_py_decimal_tuple_to_clr_decimal(tuple, words);
    Py_DECREF(tuple);
    return result;
}

PyObject* fn_conv_clr_decimal_to_py_decimal(uint32_t words[4]) {
    const DecimalArgInBuilder parts(words);
    PyObject* digits = PyTuple_New(parts.mantissa_length());
    if (digits == nullptr)
        return nullptr;
    for (int32_t i = 0; i < parts.mantissa_length(); ++i) {
        PyObject* digit = PyLong_FromLong(parts.mantissa_cbegin()[i]);
        // The tuple may be released half filled, since its unset slots are null.
        if (digit == nullptr) {
            Py_DECREF(digits);
            return nullptr;
        }
        PyTuple_SET_ITEM(digits, i, digit);
    }
    // The N format hands the digits reference over to the new tuple, so digits is not released
    // afterwards. The scale turns into a negative exponent: 150 at scale 2 gives (0, (1, 5, 0),
    // -2), which keeps the trailing zero of 1.50.
    PyObject* tuple = Py_BuildValue("(iNi)", parts.sign(), digits, -parts.exponent());
    if (tuple == nullptr)
        return nullptr;
    PyObject* type = fn_conv_stdlib_type("decimal", PyWrpIdTypeName_Decimal);
    PyObject* result = type == nullptr ? nullptr : PyObject_CallFunctionObjArgs(type, tuple, nullptr);
    Py_XDECREF(type);
    Py_DECREF(tuple);
    return result;
}

int fn_read_py_decimal(PyObject* obj, uint32_t words[4]) {
    if (obj == nullptr || words == nullptr)
        return fn_refuse_null_out("fn_read_py_decimal");
    return fn_conv_py_decimal_to_clr_decimal(obj, words);
}

int fn_read_py_decimal_tuple(PyObject* tuple, uint32_t words[4]) {
    if (tuple == nullptr || words == nullptr)
        return fn_refuse_null_out("fn_read_py_decimal_tuple");
    return fn_conv_py_decimal_tuple_to_clr_decimal(tuple, words);
}

PyObject* fn_write_py_decimal(const uint32_t words[4]) {
    if (words == nullptr) {
        fn_refuse_null_out("fn_write_py_decimal");
        return nullptr;
    }
    // The conversion divides the integer in place; managed code keeps its own value.
    uint32_t copy[4] = {words[0], words[1], words[2], words[3]};
    return fn_conv_clr_decimal_to_py_decimal(copy);
}
