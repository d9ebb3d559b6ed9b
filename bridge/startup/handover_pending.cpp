// Null stand-ins for hand-over accessors whose owners have not been written yet. Whoever defines one of them
// in its own file deletes its line here.
#include "bridge/startup/handover.h"

namespace pexalo::handover {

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
