// The root module `pexalo.svg` and the common wrapper module that the start-up adds to it.
#pragma once

#include "bridge/py_compat.h"

// Builds the root module with its submodule tree, types and package attributes: a new reference, or NULL with
// an ImportError pending.
PyObject* wrpPy_mlit_AA8C5C8B_svg();

// Adds `_wrpgen` with `_interop` and `_generic` to `parent`: the module (borrowed), or NULL with an
// ImportError.
PyObject* wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject* parent);

extern PyModuleDef wrpPy_mlds_AA8C5C8B_svg;
