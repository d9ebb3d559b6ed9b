// The module `pexalo.svg._wrpgen._generic`: its types readied and marked in a fixed order. The generic
// types stay out of the type registry, so a managed generic result always takes the type its caller
// declares.
#include "bridge/builtins/collection.h"
#include "bridge/builtins/disposable.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/interop_module.h"
#include "bridge/builtins/iterator.h"
#include "bridge/builtins/list.h"
#include "bridge/core/errors.h"
#include "generic/units.h"

#include <initializer_list>

namespace {

constexpr const char kModuleName[] = "pexalo.svg._wrpgen._generic";

PyMethodDef module_methods[] = {{}};
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, kModuleName, nullptr, -1, module_methods, nullptr, nullptr, nullptr, nullptr};

using Interfaces = std::initializer_list<PyTypeObject*>;

struct GenericType {
    PyTypeObject* type;
    Interfaces interfaces;
};

} // namespace

PyObject* wrpPygn_mlit_FFFFFFFF_generic_wrappers() {
    PyObject* module = PyModule_Create2(&module_def, 1013);
    if (module == nullptr) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_CreateModule, kModuleName);
        return nullptr;
    }
    // The interfaces the generated list names; a description need not use each.
    [[maybe_unused]] PyTypeObject* iterable = &wrpPye_tyds_IterableWrapper;
    [[maybe_unused]] PyTypeObject* ilist = &wrpPye_tyds_IListWrapper;
    [[maybe_unused]] PyTypeObject* icol = &wrpPye_tyds_IColWrapper;
    [[maybe_unused]] const Interfaces list_like = {ilist, icol, iterable};
    [[maybe_unused]] const Interfaces iter = {&wrpPye_tyds_IDisposableWrapper, &wrpPye_tyds_IterWrapper};
    [[maybe_unused]] const Interfaces only_iterable = {iterable};
    // The generic types of the description (build/generated/generic/module_types.inc), readied and added in
    // that order.
    const GenericType types[] = {
#include "generic/module_types.inc"
    };
    for (const GenericType& entry : types) {
        if (PyType_Ready(entry.type) < 0) {
            PyShlErr_TypeInitializationInternalError(PyShInit_ReadyType, entry.type->tp_name);
            Py_DECREF(module);
            return nullptr;
        }
    }
    for (const GenericType& entry : types) {
        // The short name: the part after the module's.
        const char* short_name = entry.type->tp_name + sizeof(kModuleName);
        if (!add_marked_type(module, kModuleName, entry.type, short_name, entry.interfaces, true)) {
            Py_DECREF(module);
            return nullptr;
        }
    }
    return module;
}
