// Null stand-ins for hand-over accessors whose owners have not been written yet. Whoever defines one of them
// in its own file deletes its line here.
#include "bridge/startup/handover.h"

namespace pexalo::handover {

void* u16_buffer_builder() {
    return nullptr;
}
void* py_string_builder() {
    return nullptr;
}
void* py_unraisable_string_builder() {
    return nullptr;
}
void* py_bytes_builder() {
    return nullptr;
}

void** read_callbacks() {
    return nullptr;
}
void** write_callbacks() {
    return nullptr;
}
void** buffer_callbacks() {
    return nullptr;
}
void** tpo_api_callbacks() {
    return nullptr;
}
void** iter_callbacks() {
    return nullptr;
}
void** ucol_callbacks() {
    return nullptr;
}
void** olist_callbacks() {
    return nullptr;
}
void** oseq_callbacks() {
    return nullptr;
}
void** rawio_callbacks() {
    return nullptr;
}

void*** generic_callbacks() {
    return nullptr;
}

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

#include "bridge/core/errors.h"
#include "bridge/startup/root_module.h"

// Until the builtin wrapper modules are in place: an empty `_wrpgen` with empty `_interop` and `_generic`.
PyObject* wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject* parent) {
    PyObject* wrpgen = PyModule_New("pexalo.svg._wrpgen");
    if (wrpgen == nullptr || PyModule_AddObject(parent, "_wrpgen", wrpgen) < 0) {
        Py_XDECREF(wrpgen);
        PyShlErr_ModuleInitializationInternalError(PyShInit_AddSubmodule, "pexalo.svg", "_wrpgen");
        return nullptr;
    }
    const char* const children[][2] = {{"_interop", "pexalo.svg._wrpgen._interop"},
                                       {"_generic", "pexalo.svg._wrpgen._generic"}};
    for (const auto& [name, full_name] : children) {
        PyObject* child = PyModule_New(full_name);
        if (child == nullptr || PyModule_AddObject(wrpgen, name, child) < 0) {
            Py_XDECREF(child);
            PyShlErr_ModuleInitializationInternalError(PyShInit_AddSubmodule, "pexalo.svg._wrpgen", name);
            return nullptr;
        }
    }
    return wrpgen;
}
