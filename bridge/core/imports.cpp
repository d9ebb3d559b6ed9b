/*
 * Imports modules for their attributes or as version-checked siblings, and puts types into
 * modules, turning failures into ImportError. The sibling check first proves that an attribute has
 * the version layout and only then compares it, because the comparison reads the object's fields
 * without a check of its own. References are held in PyRef, so an early return releases them, and
 * a sibling is handed to the caller only after both bounds have passed.
 */
#include "bridge/core/imports.h"

#include "bridge/core/errors.h"
#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"
#include "bridge/core/version.h"

using pexalo::PyRef;

namespace {

// The sibling's version attribute `name`, checked to have the version layout; NULL with ImportError set
// (replacing any error of the lookup) when it is missing or of another kind.
PyRef version_attr(PyObject* sibling, PyObject* name, const char* module, const char* missing_text) {
    PyRef attr = PyRef::steal(PyObject_GetAttr(sibling, name));
    // The layout test reads the object's memory as a version, so it runs only on an attribute that
    // was found.
    if (attr && PyShVersionAttr_Check(attr.get()))
        return attr;
    // Drops the AttributeError of a failed lookup; when the attribute exists but is of another
    // kind there is nothing to drop.
    PyErr_Clear();
    // The module name is passed twice, so each missing_text must hold exactly two %s.
    PyErr_Format(PyExc_ImportError, missing_text, module, module);
    return {};
}

} // namespace

PyObject* PyShImport_ImportRefModule(const char* importer, const char* module, const int reference[4]) {
    PyRef sibling = PyRef::steal(PyImport_ImportModule(module));
    if (!sibling) {
        PyShlErr_DependencyImportError(module);
        return nullptr;
    }
    PyRef version =
        version_attr(sibling.get(), PyWrpIdOwn_Version, module,
                     "Unable to import module dependencies. Cannot import the %s module. The %s module "
                     "found does not have 'VERSION' attribute to check version compatibility.");
    if (!version)
        return nullptr;
    if (PyShVersionAttr_Compare(reference, version.get()) > 0) {
        PyErr_Format(
            PyExc_ImportError,
            "Unable to import module dependencies. Cannot import the %s module. The %s module found has a "
            "version ('%U') that is lower than the referenced version of that module ('%i.%i.%i.%i').",
            module, module, PyShVersionAttr_GetView(version.get()), reference[0], reference[1], reference[2],
            reference[3]);
        return nullptr;
    }
    PyRef threshold =
        version_attr(sibling.get(), PyWrpIdOwn_BackwardCompatibilityThreshold, module,
                     "Unable to import module dependencies. Cannot import the %s module. The %s module "
                     "found does not have 'BACKWARD_COMPATIBILITY_THRESHOLD' attribute to check "
                     "version compatibility.");
    if (!threshold)
        return nullptr;
    if (PyShVersionAttr_Compare(reference, threshold.get()) < 0) {
        PyErr_Format(
            PyExc_ImportError,
            "Unable to import module dependencies. Cannot import the %s module. The installed version of the "
            "module ('%U') is not compatible with the referenced vesion of the module ('%i.%i.%i.%i'). The "
            "installed version of the module is not compatible with the module versions < '%U'. Update "
            "dendend module '%s' to a latest version.",
            module, PyShVersionAttr_GetView(version.get()), reference[0], reference[1], reference[2],
            reference[3], PyShVersionAttr_GetView(threshold.get()), importer);
        return nullptr;
    }
    return sibling.release();
}

PyObject* PyShImport_ImportType(const char* module, PyObject* name) {
    PyRef imported = PyRef::steal(PyImport_ImportModule(module));
    if (!imported) {
        PyShlErr_UnableToImportModule(module);
        return nullptr;
    }
    // A null name skips the lookup and goes straight to the import error, then with no earlier
    // error to chain.
    PyObject* attr = name != nullptr ? PyObject_GetAttr(imported.get(), name) : nullptr;
    if (attr == nullptr)
        PyShlErr_UnableToImportType(name, module);
    return attr;
}

int PyShModule_AddType(PyObject* module, PyTypeObject* type, const char* name) {
    // Readying comes first, since it fills in the inherited slots and the type's dictionary; a
    // type that can't be readied never becomes visible in the module.
    if (PyType_Ready(type) < 0) {
        PyShlErr_TypeInitializationInternalError(PyShInit_ReadyType, type->tp_name);
        return -1;
    }
    // Takes its own reference to the type and leaves the caller's alone, so there is nothing to
    // release on either path.
    if (PyModule_AddObjectRef(module, name, reinterpret_cast<PyObject*>(type)) < 0) {
        PyModuleDef* def = PyModule_GetDef(module);
        if (def == nullptr)
            PyErr_Clear();
        // The message needs a module name, and a module made without a definition has none to
        // offer, hence the placeholder.
        PyShlErr_TypeInitializationInternalError(PyShInit_AddType, def != nullptr ? def->m_name : "<unknown>",
                                                 type->tp_name);
        return -1;
    }
    return 0;
}
