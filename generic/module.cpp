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
    PyTypeObject* iterable = &wrpPye_tyds_IterableWrapper;
    PyTypeObject* ilist = &wrpPye_tyds_IListWrapper;
    PyTypeObject* icol = &wrpPye_tyds_IColWrapper;
    const Interfaces list_like = {ilist, icol, iterable};
    const Interfaces iter = {&wrpPye_tyds_IDisposableWrapper, &wrpPye_tyds_IterWrapper};
    const Interfaces only_iterable = {iterable};
    // In the order the types are readied and added.
    const GenericType types[] = {
        {&wrpPygn_tyds_CBE911FC_IterableWrapper, only_iterable},
        {&wrpPygn_tyds_CBE911FC_ArrayWrapper,
         {ilist, icol, iterable, &wrpPygn_tyds_CBE911FC_IterableWrapper, &wrpPygn_tyds_CBE911FC_IColWrapper,
          &wrpPygn_tyds_CBE911FC_IListWrapper}},
        {&wrpPygn_tyds_FCB07591_ArrayWrapper, list_like},
        {&wrpPygn_tyds_2A1D6ECF_IterableWrapper, only_iterable},
        {&wrpPygn_tyds_872CD734_IColWrapper, only_iterable},
        {&wrpPygn_tyds_D625BA66_ColWrapper, list_like},
        {&wrpPygn_tyds_7C29B40F_ArrayWrapper, list_like},
        {&wrpPygn_tyds_B4D929B1_IListWrapper, only_iterable},
        {&wrpPygn_tyds_B4D53FA0_IListWrapper, only_iterable},
        {&wrpPygn_tyds_CBE911FC_IListWrapper,
         {&wrpPygn_tyds_CBE911FC_IColWrapper, &wrpPygn_tyds_CBE911FC_IterableWrapper, iterable}},
        {&wrpPygn_tyds_AC2AC90B_IterWrapper, iter},
        {&wrpPygn_tyds_9435ED09_IterWrapper, iter},
        {&wrpPygn_tyds_CBE911FC_IterWrapper, iter},
        {&wrpPygn_tyds_82851B48_IterWrapper, iter},
        {&wrpPygn_tyds_92872728_IterWrapper, iter},
        {&wrpPygn_tyds_3F5AD091_IterWrapper, iter},
        {&wrpPygn_tyds_ADFCB9C9_ArrayWrapper, list_like},
        {&wrpPygn_tyds_59B69C43_IterWrapper, iter},
        {&wrpPygn_tyds_0756D689_IterWrapper, iter},
        {&wrpPygn_tyds_D700C56F_IterWrapper, iter},
        {&wrpPygn_tyds_B029803F_IterWrapper, iter},
        {&wrpPygn_tyds_CBE911FC_IColWrapper, {&wrpPygn_tyds_CBE911FC_IterableWrapper, iterable}},
        {&wrpPygn_tyds_F372CE9B_IColWrapper, only_iterable},
        {&wrpPygn_tyds_456588AB_IterWrapper, iter},
        {&wrpPygn_tyds_B3AEA51D_IterWrapper, iter},
        {&wrpPygn_tyds_A3E0FC97_IterWrapper, iter},
        {&wrpPygn_tyds_951D0259_IterWrapper, iter},
        {&wrpPygn_tyds_568CC616_IterWrapper, iter},
        {&wrpPygn_tyds_2A1D6ECF_IterWrapper, iter},
        {&wrpPygn_tyds_FCB07591_IterWrapper, iter},
        {&wrpPygn_tyds_872CD734_IterWrapper, iter},
        {&wrpPygn_tyds_D625BA66_IterWrapper, iter},
        {&wrpPygn_tyds_7C29B40F_IterWrapper, iter},
        {&wrpPygn_tyds_B4D929B1_IterWrapper, iter},
        {&wrpPygn_tyds_B4D53FA0_IterWrapper, iter},
        {&wrpPygn_tyds_ADFCB9C9_IterWrapper, iter},
        {&wrpPygn_tyds_F372CE9B_IterWrapper, iter},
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
