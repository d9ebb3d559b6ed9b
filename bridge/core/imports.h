// Importing sibling packages (with their version check) and attributes of modules; adding types to modules.
#pragma once

#include "bridge/py_compat.h"

// Imports the sibling `module` and checks that threshold <= reference <= VERSION. New reference, or NULL
// with ImportError set. `importer` is the importing module's name.
PyObject* PyShImport_ImportRefModule(const char* importer, const char* module, const int reference[4]);

// Imports `module` and returns its attribute `name` (new reference), or NULL with ImportError set.
PyObject* PyShImport_ImportType(const char* module, PyObject* name);

// Readies `type` and adds it to `module` under `name`: 0, or -1 with an ImportError (-1015 or -1014).
[[nodiscard]] int PyShModule_AddType(PyObject* module, PyTypeObject* type, const char* name);
