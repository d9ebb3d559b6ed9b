// Object-typed parameters: any Python value, handed to managed code with a tag that says what it is.
#pragma once
#include "bridge/py_compat.h"

#include "bridge/abi/records.h"

// Classifies `obj`; 1, or 0 with TypeError "unknown variant type" (or an import error). The object is
// borrowed: the caller keeps it alive for the call.
[[nodiscard]] int fn_conv_py_variant_to_clr_variant(PyObject* obj, VariantArg* out);
