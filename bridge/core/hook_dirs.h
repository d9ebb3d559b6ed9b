// The folders of PyInstaller hooks shipped with the packages.
#pragma once

#include "bridge/py_compat.h"

// [join(folder, subfolder), join(folder, names[0], subfolder), ...] where folder holds the module of `def`;
// a new list, or NULL with the error set.
PyObject* fn_get_pyinstaller_hook_dirs(PyModuleDef* def, const char** names, Py_ssize_t count,
                                       const char* subfolder);
