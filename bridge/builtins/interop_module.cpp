#include "bridge/builtins/interop_module.h"

#include "bridge/builtins/array.h"
#include "bridge/builtins/buffer_view.h"
#include "bridge/builtins/collection.h"
#include "bridge/builtins/disposable.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/iterator.h"
#include "bridge/builtins/list.h"
#include "bridge/builtins/stream.h"
#include "bridge/core/errors.h"
#include "bridge/core/markers.h"

#include <initializer_list>

namespace {

constexpr const char kWrpgenName[] = "pexalo.svg._wrpgen";
constexpr const char kInteropName[] = "pexalo.svg._wrpgen._interop";

PyModuleDef wrpgen_def = {
    PyModuleDef_HEAD_INIT, kWrpgenName, nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
PyModuleDef interop_def = {
    PyModuleDef_HEAD_INIT, kInteropName, nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};

// One builtin type of `_interop`: its attribute name, the interfaces it declares (up to three) and whether it
// carries the wrapper markers (every type but the buffer view).
struct InteropType {
    PyTypeObject* type;
    const char* name;
    std::initializer_list<PyTypeObject*> interfaces;
    bool wrapper;
};

[[nodiscard]] bool set_interface_markers(PyTypeObject* type, std::initializer_list<PyTypeObject*> ifcs) {
    constexpr std::size_t kMax = 6;
    PyTypeObject* at[kMax] = {};
    std::size_t n = 0;
    for (PyTypeObject* ifc : ifcs) {
        // A marker set holds type objects, which hash only once readied; readying is idempotent.
        if (n == kMax || PyType_Ready(ifc) < 0) {
            PyShlErr_TypeInitializationInternalError(PyShInit_AdditionalIfcsMarker, type->tp_name);
            return false;
        }
        at[n++] = ifc;
    }
    int count = static_cast<int>(n);
    if (!fn_set_additional_ifcs_markattr(type, count, at[0], at[1], at[2], at[3], at[4], at[5])) {
        PyShlErr_TypeInitializationInternalError(PyShInit_AdditionalIfcsMarker, type->tp_name);
        return false;
    }
    if (!fn_set_implicit_ifcs_markattr(type, count, at[0], at[1], at[2], at[3], at[4], at[5])) {
        PyShlErr_TypeInitializationInternalError(PyShInit_ImplicitIfcsMarker, type->tp_name);
        return false;
    }
    return true;
}

// Adds `child` (named `full_name`) to `_wrpgen` under `name`; on failure the child is dropped.
[[nodiscard]] bool add_submodule(PyObject* wrpgen, const char* name, PyObject* child, const char* full_name) {
    if (PyModule_AddObject(wrpgen, name, child) == 0)
        return true;
    Py_DECREF(child);
    PyShlErr_ModuleInitializationInternalError(PyShInit_AddSubmodule, kWrpgenName, full_name);
    return false;
}

} // namespace

bool add_marked_type(PyObject* module, const char* module_name, PyTypeObject* type, const char* name,
                     std::initializer_list<PyTypeObject*> interfaces, bool wrapper) {
    if (interfaces.size() != 0 && !set_interface_markers(type, interfaces))
        return false;
    if (wrapper) {
        if (!fn_set_obj_type_host_markattr(type)) {
            PyShlErr_TypeInitializationInternalError(PyShInit_HostMarker, type->tp_name);
            return false;
        }
        if (!fn_set_castable_type_markattr(type, Py_None)) {
            PyShlErr_TypeInitializationInternalError(PyShInit_CastableMarker, type->tp_name);
            return false;
        }
    }
    if (PyModule_AddObjectRef(module, name, reinterpret_cast<PyObject*>(type)) < 0) {
        PyShlErr_TypeInitializationInternalError(PyShInit_AddType, module_name, type->tp_name);
        return false;
    }
    return true;
}

PyObject* wrpPye_mlit_FFFFFFFF_interop_wrappers() {
    PyObject* module = PyModule_Create2(&interop_def, 1013);
    if (module == nullptr) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_CreateModule, kInteropName);
        return nullptr;
    }
    PyTypeObject* iterable = &wrpPye_tyds_IterableWrapper;
    // In module order; the collection kinds stand between the enumerable and the buffer view.
    const InteropType types[] = {
        {&wrpPye_tyds_IDisposableWrapper, "_IDisposableWrapper", {}, true},
        {&wrpPye_tyds_IterWrapper, "_IterWrapper", {}, true},
        {iterable, "_IterableWrapper", {}, true},
        {&wrpPye_tyds_IColWrapper, "_IColWrapper", {iterable}, true},
        {&wrpPye_tyds_IListWrapper, "_IListWrapper", {iterable, &wrpPye_tyds_IColWrapper}, true},
        {&wrpPye_tyds_RoColBaseWrapper, "_RoColBaseWrapper", {iterable, &wrpPye_tyds_IColWrapper}, true},
        {&wrpPye_tyds_ColBaseWrapper,
         "_ColBaseWrapper",
         {iterable, &wrpPye_tyds_IColWrapper, &wrpPye_tyds_IListWrapper},
         true},
        {&wrpPye_tyds_ArrayWrapper,
         "_ArrayWrapper",
         {iterable, &wrpPye_tyds_IColWrapper, &wrpPye_tyds_IListWrapper},
         true},
        {&wrpPye_tyds_ArrListWrapper,
         "_ArrListWrapper",
         {iterable, &wrpPye_tyds_IColWrapper, &wrpPye_tyds_IListWrapper},
         true},
        {&wrpPye_tyds_ShlBufferView, "_ShlBufferView", {}, false},
        {&wrpPye_tyds_StreamWrapper, "_StreamWrapper", {&wrpPye_tyds_IDisposableWrapper}, true},
    };
    for (const InteropType& entry : types) {
        if (PyType_Ready(entry.type) < 0) {
            PyShlErr_TypeInitializationInternalError(PyShInit_ReadyType, entry.type->tp_name);
            Py_DECREF(module);
            return nullptr;
        }
        if (!add_marked_type(module, kInteropName, entry.type, entry.name, entry.interfaces, entry.wrapper)) {
            Py_DECREF(module);
            return nullptr;
        }
    }
    return module;
}

PyObject* wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject* parent) {
    PyObject* wrpgen = PyModule_Create2(&wrpgen_def, 1013);
    if (wrpgen == nullptr) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_CreateModule, kWrpgenName);
        return nullptr;
    }
    if (PyModule_AddObject(parent, "_wrpgen", wrpgen) < 0) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_AddSubmodule, PyModule_GetName(parent),
                                                   kWrpgenName);
        Py_DECREF(wrpgen);
        return nullptr;
    }
    // From here on the parent owns `_wrpgen`: a later failure leaves it there.
    PyObject* interop = wrpPye_mlit_FFFFFFFF_interop_wrappers();
    if (interop == nullptr || !add_submodule(wrpgen, "_interop", interop, kInteropName))
        return nullptr;
    PyObject* generic = wrpPygn_mlit_FFFFFFFF_generic_wrappers();
    if (generic == nullptr || !add_submodule(wrpgen, "_generic", generic, "pexalo.svg._wrpgen._generic"))
        return nullptr;
    return wrpgen;
}
