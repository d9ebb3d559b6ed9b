// What the collection wrappers use of the rest of the bridge.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/frame.h"
#include "bridge/builtins/type_record.h"
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"

int fn_conv_py_variant_to_clr_variant(PyObject* obj, VariantArg* out);
bool fn_check_args_count_out_of_range(Py_ssize_t given, const char* name, Py_ssize_t min, Py_ssize_t max);
int fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out);
