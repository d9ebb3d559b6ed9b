// Null stand-ins for hand-over accessors whose owners have not been written yet. Whoever defines one of them
// in its own file deletes its line here.
#include "bridge/startup/handover.h"

namespace pexalo::handover {

void* u16_buffer_builder() { return nullptr; }
void* py_string_builder() { return nullptr; }
void* py_unraisable_string_builder() { return nullptr; }
void* py_bytes_builder() { return nullptr; }

void** read_callbacks() { return nullptr; }
void** write_callbacks() { return nullptr; }
void** buffer_callbacks() { return nullptr; }
void** tpo_api_callbacks() { return nullptr; }
void** iter_callbacks() { return nullptr; }
void** ucol_callbacks() { return nullptr; }
void** olist_callbacks() { return nullptr; }
void** oseq_callbacks() { return nullptr; }
void** rawio_callbacks() { return nullptr; }

void*** generic_callbacks() { return nullptr; }

} // namespace pexalo::handover

// Until the string conversions are in place: the plain view of a ready str.
int fn_conv_py_string_to_clr_string_value(PyObject* obj, PyStringArg* out) {
    if (pexalo_unicode_ready(obj) < 0) {
        PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
        return 0;
    }
    Py_ssize_t length = PyUnicode_GET_LENGTH(obj);
    if (length > INT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, "string is too long");
        return 0;
    }
    out->length = static_cast<std::int32_t>(length);
    out->width = PyUnicode_KIND(obj);
    out->data = PyUnicode_DATA(obj);
    return 1;
}
