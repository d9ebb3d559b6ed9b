#include "bridge/convert/strings.h"

#include <cstring>
#include <limits>
#include <new>

#include "bridge/convert/scalars.h"
#include "bridge/core/imports.h"
#include "bridge/core/interned.h"

namespace {

const char* type_name(PyObject* obj) {
    return Py_TYPE(obj)->tp_name;
}

[[nodiscard]] bool is_surrogate(Py_UCS4 unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

[[nodiscard]] bool is_bad_managed_text(const void* text, int32_t count, const char* builder) {
    if (count >= 0 && (text != nullptr || count == 0))
        return false;
    PyErr_Format(PyExc_SystemError, "%s: invalid text (count %d)", builder, static_cast<int>(count));
    return true;
}

[[nodiscard]] bool has_surrogate(const char16_t* text, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (is_surrogate(text[i]))
            return true;
    return false;
}

// A str of `count` code points, each a unit of `text`; `bits` is the or of them all, which bounds the
// largest.
PyObject* narrowed(const char16_t* text, int32_t count, char16_t bits) {
    const Py_UCS4 bound = bits < 0x80 ? 0x7F : bits < 0x100 ? 0xFF : 0xFFFF;
    PyObject* str = PyUnicode_New(count, bound);
    if (str == nullptr)
        return nullptr;
    if (bound == 0xFFFF) {
        std::memcpy(PyUnicode_DATA(str), text, sizeof(char16_t) * static_cast<size_t>(count));
        return str;
    }
    auto* out = static_cast<Py_UCS1*>(PyUnicode_DATA(str));
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<Py_UCS1>(text[i]);
    return str;
}

} // namespace

bool fn_fits_clr_length(Py_ssize_t length, int32_t* out) {
    if (length > std::numeric_limits<int32_t>::max())
        return false;
    *out = static_cast<int32_t>(length);
    return true;
}

int fn_conv_py_string_to_clr_string(PyObject* obj, PyStringArg* out) {
    if (obj == Py_None) {
        out->length = -1;
        return 1;
    }
    if (!PyUnicode_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "can't build String from '%s'", type_name(obj));
        return 0;
    }
    return fn_conv_py_string_to_clr_string_value(obj, out);
}

int fn_conv_py_string_to_clr_string_value(PyObject* str, PyStringArg* out) {
    if (pexalo_unicode_ready(str) != 0) {
        PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
        return 0;
    }
    const int kind = PyUnicode_KIND(str);
    if (kind != PyUnicode_1BYTE_KIND && kind != PyUnicode_2BYTE_KIND && kind != PyUnicode_4BYTE_KIND) {
        PyErr_Format(PyExc_TypeError, "unknown unicode encoding '%i'", kind);
        return 0;
    }
    int32_t length = 0;
    if (!fn_fits_clr_length(PyUnicode_GET_LENGTH(str), &length)) {
        PyErr_SetString(PyExc_OverflowError, "string is too long");
        return 0;
    }
    out->length = length;
    out->width = kind;
    // PyUnicode_DATA knows the three layouts: compact ASCII, compact, and a separate data block.
    out->data = PyUnicode_DATA(str);
    return 1;
}

int fn_conv_py_string_to_clr_char(PyObject* obj, uint16_t* out) {
    if (!PyUnicode_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "can't build Char from '%s'", type_name(obj));
        return 0;
    }
    if (pexalo_unicode_ready(obj) != 0) {
        PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
        return 0;
    }
    // One UTF-16 code unit is one code point of the Basic Multilingual Plane that is no surrogate.
    if (PyUnicode_GET_LENGTH(obj) == 1) {
        const Py_UCS4 unit = PyUnicode_READ_CHAR(obj, 0);
        if (unit < 0x10000 && !is_surrogate(unit)) {
            *out = static_cast<uint16_t>(unit);
            return 1;
        }
    }
    // Any other str is refused. A surrogate code point has no UTF-16 form at all, so the encoder's own error
    // says why, as it does wherever text is encoded; only a str of one byte per code point can hold none.
    if (PyUnicode_KIND(obj) != PyUnicode_1BYTE_KIND) {
        PyObject* encoded = PyUnicode_AsUTF16String(obj);
        if (encoded == nullptr) {
            if (!PyErr_Occurred())
                PyErr_SetString(PyExc_TypeError, "cannot convert unicode object to byte string");
            return 0;
        }
        Py_DECREF(encoded);
    }
    PyErr_SetString(PyExc_TypeError, "string must contain one UTF-16 code unit");
    return 0;
}

PyObject* fn_conv_clr_char_to_py_string(uint16_t unit) {
    if (!is_surrogate(unit))
        return PyUnicode_FromOrdinal(unit);
    // A lone surrogate: let the decoder raise its own error.
    const unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF),
                                    static_cast<unsigned char>(unit >> 8)};
    int byteorder = -1;
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(bytes), 2, "strict", &byteorder);
}

std::u16string* fn_create_u16_buffer(const char16_t* text, int32_t count) {
    if (count < 0 || (text == nullptr && count != 0))
        return nullptr;
    try {
        return count == 0 ? new std::u16string() : new std::u16string(text, static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PyObject* fn_conv_clr_string_to_py_string_value(const char16_t* text, int32_t count) {
    if (is_bad_managed_text(text, count, "string builder"))
        return nullptr;
    // Text without surrogates is one code point a unit: the str is made at its width and filled in one
    // pass. Most results are such text, and most of that is ASCII.
    char16_t widest = 0;
    for (int32_t i = 0; i < count; ++i)
        widest |= text[i];
    if (widest < 0xD800 || !has_surrogate(text, count))
        return narrowed(text, count, widest);
    int byteorder = -1; // little-endian, the machine's order
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(text), Py_ssize_t{count} * 2, "strict",
                                 &byteorder);
}

PyObject* fn_conv_clr_string_to_py_string(const char16_t* text, int32_t count) {
    return fn_conv_clr_string_to_py_string_value(text, count);
}

PyObject* fn_conv_clr_string_to_py_unraisable(const char16_t* text, int32_t count) {
    PyObject* str = fn_conv_clr_string_to_py_string_value(text, count);
    if (str == nullptr)
        PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
    return str;
}

int fn_read_py_string(PyObject* str, PyStringArg* out) {
    if (str == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_string");
    if (!PyUnicode_Check(str)) {
        PyErr_Format(PyExc_TypeError, "can't build String from '%s'", type_name(str));
        return 0;
    }
    return fn_conv_py_string_to_clr_string_value(str, out);
}

PyObject* fn_write_py_char(uint16_t unit) {
    return fn_conv_clr_char_to_py_string(unit);
}
