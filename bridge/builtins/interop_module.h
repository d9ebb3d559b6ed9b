// The common wrapper module `_wrpgen` and its `_interop` submodule with the builtin wrapper types.
#pragma once

#include "bridge/py_compat.h"

#include <initializer_list>

// Adds `_wrpgen` (with `_interop` and `_generic`) to `parent`; the module (borrowed: the parent holds it), or
// NULL with an ImportError set.
PyObject* wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject* parent);
// A new `_interop` module, or NULL with an ImportError set.
PyObject* wrpPye_mlit_FFFFFFFF_interop_wrappers();
// A new `_generic` module, or NULL with an ImportError set.
PyObject* wrpPygn_mlit_FFFFFFFF_generic_wrappers();

// Adds a readied type to `module` (named `module_name`) under `name`, marked with the interfaces it declares
// (at most six) and, for a wrapper type, with the host and castable markers. False with the type
// initialization error raised.
[[nodiscard]] bool add_marked_type(PyObject* module, const char* module_name, PyTypeObject* type,
                                   const char* name, std::initializer_list<PyTypeObject*> interfaces,
                                   bool wrapper);
