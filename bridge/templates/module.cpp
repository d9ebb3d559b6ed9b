/*
 * Builds a Python module from its ModuleSpec, children first: build_module creates the module
 * object and fill works through the spec in a fixed order, stopping at the first step that fails.
 * Submodules are built and attached before this module's own types are touched, then the types are
 * made ready, the enumerations added, and the types marked and attached. The helpers signal
 * failure by returning false, which makes build_module drop the half-filled module and return
 * null.
 */
#include "bridge/templates/module.h"

#include "bridge/core/errors.h"
#include "bridge/core/hook_dirs.h"
#include "bridge/core/imports.h"
#include "bridge/core/interned.h"
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/descr/descriptors.h"
#include "bridge/objects/type_registry.h"
#include "bridge/startup/root_module.h"

namespace pexalo::tpl {

namespace {

// The set of a type's marks, from an array of types.
PyRef mark_set(PyTypeObject* const* marks, int count) {
    // If the set cannot be made, the loop is skipped and the null reference goes back, the same
    // signal as a failed add. A count of 0 gives an empty set.
    PyRef set = PyRef::steal(PySet_New(nullptr));
    for (int i = 0; set && i < count; ++i)
        if (marks[i] != nullptr && PySet_Add(set.get(), reinterpret_cast<PyObject*>(marks[i])) < 0)
            return PyRef(); // a null mark is a generic wrapper that is not part of this build
    return set;
}

// Stores the type's "_additional_interfaces" or "_implicit_interfaces" set.
[[nodiscard]] bool set_marks(PyTypeObject* type, PyObject* key, const PyRef& marks) {
    // A null set is refused here, so the result of mark_set can be passed on unchecked.
    if (!marks || PyDict_SetItem(type->tp_dict, key, marks.get()) < 0)
        return false;
    // The write went straight into tp_dict, past the type's own attribute setter, so cached
    // lookups have to be invalidated by hand.
    PyType_Modified(type);
    return true;
}

// The result is false in every case, so a caller can report and fail in one return statement.
[[nodiscard]] bool fail_type(int code, const char* name) {
    PyShlErr_TypeInitializationInternalError(code, name);
    return false;
}

[[nodiscard]] bool fail_type(int code, const char* first, const char* second) {
    PyShlErr_TypeInitializationInternalError(code, first, second);
    return false;
}

[[nodiscard]] bool ready(PyTypeObject* type) {
    return PyType_Ready(type) == 0 || fail_type(PyShInit_ReadyType, type->tp_name);
}

[[nodiscard]] bool add_submodules(PyObject* module, const ModuleSpec& spec) {
    for (int i = 0; i < spec.submodule_count; ++i) {
        PyObject* sub = spec.submodules[i].build();
        if (sub == nullptr)
            return false; // its own report stands
        // PyModule_AddObject takes over the reference only when it succeeds; on failure it is
        // still ours to release.
        if (PyModule_AddObject(module, spec.submodules[i].attribute, sub) < 0) {
            Py_DECREF(sub);
            PyShlErr_ModuleInitializationInternalError(PyShInit_AddSubmodule, spec.definition->m_name,
                                                       spec.submodules[i].attribute);
            return false;
        }
    }
    return true;
}

[[nodiscard]] bool add_enums(PyObject* module, const ModuleSpec& spec) {
    for (int i = 0; i < spec.enum_count; ++i) {
        const EnumType& e = spec.enums[i];
        PyObject* cls = e.make();
        if (cls == nullptr)
            return fail_type(PyShInit_CreateEnum, e.dotted_name);
        if (PyModule_AddObject(module, e.attribute, cls) < 0) {
            Py_DECREF(cls);
            return fail_type(PyShInit_AddType, spec.definition->m_name, e.dotted_name);
        }
    }
    return true;
}

[[nodiscard]] bool add_type(PyObject* module, const ModuleSpec& spec, const OwnType& t) {
    PyWrpTypesMap::get_instance()->add(std::u16string(t.registry_key), t.type);
    if (t.class_type)
        PyWrpTypesMap::get_instance()->add_class(t.type);
    const char* name = t.type->tp_name;
    if (t.mark_count > 0) {
        // Two sets of the same marks: the second is copied, which sizes its table once.
        PyRef additional = mark_set(t.marks, t.mark_count);
        if (!set_marks(t.type, PyWrpIdMarkattr_AdditionalInterfaces, additional))
            return fail_type(PyShInit_AdditionalIfcsMarker, name);
        // The copy is a separate object, so a later change to one set does not show up in the
        // other.
        if (!set_marks(t.type, PyWrpIdMarkattr_ImplicitInterfaces, PyRef::steal(PySet_New(additional.get()))))
            return fail_type(PyShInit_ImplicitIfcsMarker, name);
    }
    bool host = t.value_type ? fn_set_stc_type_host_markattr(t.type) : fn_set_obj_type_host_markattr(t.type);
    if (!host)
        return fail_type(PyShInit_HostMarker, name);
    if (!fn_set_castable_type_markattr(t.type, Py_None))
        return fail_type(PyShInit_CastableMarker, name);
    PyType_Modified(t.type);
    if (t.outer != nullptr) {
        // A nested type lives in its outer type's dictionary, which must exist by now:
        // PyType_Ready creates it. The dictionary takes its own reference, so unlike the module
        // branch this one needs no Py_INCREF.
        if (PyDict_SetItemString(t.outer->tp_dict, t.attribute, reinterpret_cast<PyObject*>(t.type)) < 0)
            return fail_type(PyShInit_AddType, t.outer->tp_name, name);
        PyType_Modified(t.outer);
    } else {
        Py_INCREF(t.type);
        if (PyModule_AddObject(module, t.attribute, reinterpret_cast<PyObject*>(t.type)) < 0) {
            Py_DECREF(t.type);
            return fail_type(PyShInit_AddType, spec.definition->m_name, name);
        }
    }
    // Runs last, once the type is marked and attached. A type without the callback succeeds; a
    // negative result from it fails the module.
    return t.install_static_values == nullptr || t.install_static_values() >= 0;
}

[[nodiscard]] bool add_package_attributes(PyObject* module, const ModuleSpec& spec) {
    PyRef package = PyRef::steal(PyUnicode_FromString(spec.package));
    if (!package || PyModule_AddObjectRef(module, "__package__", package.get()) < 0) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_PackageAttrs, spec.definition->m_name);
        return false;
    }
    if (!spec.is_package)
        return true;
    // Having `__path__` at all is what makes the import system treat a module as a package; the
    // empty list gives it no directory to search.
    PyRef path = PyRef::steal(PyList_New(0));
    if (!path || PyModule_AddObjectRef(module, "__path__", path.get()) < 0) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_PackageAttrs, spec.definition->m_name);
        return false;
    }
    return true;
}

[[nodiscard]] bool fill(PyObject* module, const ModuleSpec& spec) {
    if (spec.root &&
        (PyShModule_AddType(module, &wrpPye_tyds_FFFFFFFF_FieldDescr, "_FieldDescrType") < 0 ||
         PyShModule_AddType(module, &wrpPye_tyds_FFFFFFFF_MixMethodDescr, "_MixMethodDescrType") < 0))
        return false;
    if (!add_submodules(module, spec))
        return false;
    for (int i = 0; i < spec.foreign_count; ++i)
        if (spec.foreign[i] != nullptr && !ready(spec.foreign[i]))
            return false;
    // Readying is a pass of its own because add_type writes into the dictionaries of both the type
    // and its outer type, and the outer type may stand anywhere in the list.
    for (int i = 0; i < spec.type_count; ++i)
        if (!ready(spec.types[i].type))
            return false;
    if (!add_enums(module, spec))
        return false;
    for (int i = 0; i < spec.type_count; ++i)
        if (!add_type(module, spec, spec.types[i]))
            return false;
    return add_package_attributes(module, spec);
}

} // namespace

PyObject* build_module(const ModuleSpec& spec) {
    PyRef module = PyRef::steal(PyModule_Create2(spec.definition, PYTHON_API_VERSION));
    if (!module) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_CreateModule, spec.definition->m_name);
        return nullptr;
    }
    // On failure the PyRef still owns the module and releases it on return; on success ownership
    // passes to the caller.
    return fill(module.get(), spec) ? module.release() : nullptr;
}

PyObject* get_pyinstaller_hook_dirs(PyObject*, PyObject*) {
    static const char* names[] = {"svg", "graphix", "introspex", "lifekeep", "trellum"};
    // The count is passed by hand and has to match the number of entries in `names`.
    return fn_get_pyinstaller_hook_dirs(&wrpPy_mlds_AA8C5C8B_svg, names, 5, "__pyinstaller");
}

const char doc_get_pyinstaller_hook_dirs[] = "Function required by PyInstaller. Returns paths to module\n"
                                             "PyInstaller hooks. Not intended to be called explicitly.\n\n";

} // namespace pexalo::tpl
