// The module of the generic collection wrappers. Its per-element units join it as they are written.
#include "bridge/builtins/interop_module.h"
#include "bridge/core/errors.h"

namespace {
PyModuleDef generic_def = {PyModuleDef_HEAD_INIT,
                           "pexalo.svg._wrpgen._generic",
                           nullptr,
                           -1,
                           nullptr,
                           nullptr,
                           nullptr,
                           nullptr,
                           nullptr};
} // namespace

PyObject* wrpPygn_mlit_FFFFFFFF_generic_wrappers() {
    PyObject* module = PyModule_Create2(&generic_def, 1013);
    if (module == nullptr)
        PyShlErr_ModuleInitializationInternalError(PyShInit_CreateModule, "pexalo.svg._wrpgen._generic");
    return module;
}
