// Module initialisation: every generated module is described by a ModuleSpec and built by build_module,
// step by step, with the import-time error codes of each step.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/py_compat.h"

#include <cstdint>
#include <string>

namespace pexalo::tpl {

struct Submodule {
    const char* attribute;
    PyObject* (*build)();
};

struct OwnType {
    PyTypeObject* type;
    const char16_t* registry_key;
    PyTypeObject* const* marks; // the interface marks, in argument order (none: no marker sets)
    int mark_count;
    bool value_type;
    bool class_type;     // its instances hold objects of a managed class: neither value types nor interfaces
    PyTypeObject* outer; // a nested type is stored in its outer type's dictionary
    const char* attribute;
    int (*install_static_values)();
};

struct EnumType {
    PyObject* (*make)();
    const char* dotted_name;
    const char* attribute;
};

struct ModuleSpec {
    PyModuleDef* definition;
    bool root;
    const Submodule* submodules;
    int submodule_count;
    PyTypeObject* const* foreign; // types of other modules that the marks list
    int foreign_count;
    const OwnType* types;
    int type_count;
    const EnumType* enums;
    int enum_count;
    const char* package;
    bool is_package;
};

// A new reference to the module, or NULL with its ImportError pending.
PyObject* build_module(const ModuleSpec& spec);

// The root module's one function.
PyObject* get_pyinstaller_hook_dirs(PyObject* self, PyObject* unused);
extern const char doc_get_pyinstaller_hook_dirs[];

} // namespace pexalo::tpl
