#include "bridge/convert/stdlib_types.h"

#include "bridge/core/imports.h"

PyObject* fn_conv_stdlib_type(const char* module, PyObject* name) {
    // A full import costs microseconds even for a loaded module; the module table answers in nanoseconds.
    PyObject* module_name = PyUnicode_FromString(module);
    if (module_name == nullptr)
        return nullptr;
    PyObject* loaded = PyImport_GetModule(module_name);
    Py_DECREF(module_name);
    if (loaded == nullptr) {
        if (PyErr_Occurred())
            return nullptr;
        return PyShImport_ImportType(module, name);
    }
    PyObject* type = PyObject_GetAttr(loaded, name);
    Py_DECREF(loaded);
    if (type == nullptr) {
        PyErr_Clear();
        return PyShImport_ImportType(module, name); // raises the import error of a missing type
    }
    return type;
}

int fn_conv_is_stdlib_instance(PyObject* obj, const char* module, PyObject* name) {
    PyObject* type = fn_conv_stdlib_type(module, name);
    if (type == nullptr)
        return -1;
    const int result = PyObject_IsInstance(obj, type);
    Py_DECREF(type);
    return result;
}
