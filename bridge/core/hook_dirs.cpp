/*
 * Builds the list of hook folders by asking Python's own os.path to take the module's folder and
 * join the names to it. Each failing step returns NULL with an error pending, and the PyRef owners
 * drop whatever was made up to then.
 */
#include "bridge/core/hook_dirs.h"

#include "bridge/core/errors.h"
#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"

#include <vector>

using pexalo::list_of;
using pexalo::PyRef;

PyObject* fn_get_pyinstaller_hook_dirs(PyModuleDef* def, const char** names, Py_ssize_t count,
                                       const char* subfolder) {
    PyObject* module = PyState_FindModule(def); // borrowed
    if (module == nullptr) {
        // PyState_FindModule reports a missing module by returning NULL without raising, so an
        // error is set here; returning NULL with none pending would itself be an error to the
        // interpreter.
        if (!PyErr_Occurred())
            PyErr_Format(PyExc_SystemError, "module %s is not loaded", def->m_name);
        return nullptr;
    }
    PyRef file = PyRef::steal(PyModule_GetFilenameObject(module));
    if (!file)
        return nullptr;
    PyRef os_path = PyRef::steal(PyImport_ImportModule("os.path"));
    if (!os_path) {
        PyShlErr_UnableToImportModule("os.path");
        return nullptr;
    }
    PyRef dirname = PyRef::steal(PyObject_GetAttr(os_path.get(), PyWrpIdOsPath_DirName));
    // Looked up only if dirname was found, so the one test below covers both lookups and the first
    // error stays pending.
    PyRef join = dirname ? PyRef::steal(PyObject_GetAttr(os_path.get(), PyWrpIdOsPath_Join)) : PyRef();
    if (!join)
        return nullptr;
    PyRef folder = PyRef::steal(PyObject_CallOneArg(dirname.get(), file.get()));
    if (!folder)
        return nullptr;
    std::vector<PyRef> paths;
    // Runs count + 1 times, index 0 being the folder itself. With folder "/p", names {"a", "b"}
    // and subfolder "h" the result is /p/h, /p/a/h, /p/b/h; a count of 0 gives just /p/h.
    for (Py_ssize_t i = 0; i <= count; ++i) {
        PyObject* path =
            i == 0 ? PyObject_CallFunction(join.get(), "Os", folder.get(), subfolder)
                   : PyObject_CallFunction(join.get(), "Oss", folder.get(), names[i - 1], subfolder);
        if (path == nullptr)
            return nullptr;
        paths.push_back(PyRef::steal(path));
    }
    return list_of(paths).release();
}
