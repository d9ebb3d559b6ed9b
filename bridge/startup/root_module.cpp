// The root module in its least form: the module itself, its one function, the two published descriptor
// types and the package attributes. The generated module initialisation takes its place once it exists.
#include "bridge/startup/root_module.h"

#include "bridge/core/errors.h"
#include "bridge/core/hook_dirs.h"
#include "bridge/core/imports.h"
#include "bridge/core/py_ref.h"
#include "bridge/descr/descriptors.h"

using pexalo::PyRef;

namespace {

PyObject* wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs(PyObject*, PyObject*) {
    static const char* names[] = {"svg", "graphix", "introspex", "lifekeep", "trellum"};
    return fn_get_pyinstaller_hook_dirs(&wrpPy_mlds_AA8C5C8B_svg, names, 5, "__pyinstaller");
}

PyDoc_STRVAR(doc_get_pyinstaller_hook_dirs, "Function required by PyInstaller. Returns paths to module\n"
                                            "PyInstaller hooks. Not intended to be called explicitly.\n\n");

PyMethodDef wrpPy_mlmd_AA8C5C8B_svg[] = {
    {"get_pyinstaller_hook_dirs", wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs, METH_NOARGS,
     doc_get_pyinstaller_hook_dirs},
    {nullptr, nullptr, 0, nullptr},
};

// `__package__` and `__path__` (an empty list: the submodules are attributes, not files).
bool set_package_attributes(PyObject* module, const char* name) {
    PyRef package = PyRef::steal(PyUnicode_FromString(name));
    PyRef path = PyRef::steal(PyList_New(0));
    return package && path && PyModule_AddObjectRef(module, "__package__", package.get()) == 0 &&
           PyModule_AddObjectRef(module, "__path__", path.get()) == 0;
}

} // namespace

PyModuleDef wrpPy_mlds_AA8C5C8B_svg = {
    PyModuleDef_HEAD_INIT,
    "pexalo.svg",
    nullptr,
    -1,
    wrpPy_mlmd_AA8C5C8B_svg,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

PyObject* wrpPy_mlit_AA8C5C8B_svg() {
    PyRef root = PyRef::steal(PyModule_Create(&wrpPy_mlds_AA8C5C8B_svg));
    if (!root) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_CreateModule, "pexalo.svg");
        return nullptr;
    }
    if (PyShModule_AddType(root.get(), &wrpPye_tyds_FFFFFFFF_FieldDescr, "_FieldDescrType") < 0 ||
        PyShModule_AddType(root.get(), &wrpPye_tyds_FFFFFFFF_MixMethodDescr, "_MixMethodDescrType") < 0)
        return nullptr;
    if (!set_package_attributes(root.get(), "pexalo.svg")) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_PackageAttrs, "pexalo.svg");
        return nullptr;
    }
    return root.release();
}
