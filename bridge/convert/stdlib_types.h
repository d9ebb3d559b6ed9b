// Standard library types that conversions test against or build (decimal.Decimal, uuid.UUID ...).
#pragma once
#include "bridge/py_compat.h"

// The attribute `name` of the module `module` (new reference), read from the loaded module when there is one
// and imported otherwise; null with the import error pending.
PyObject* fn_conv_stdlib_type(const char* module, PyObject* name);
// 1 when `obj` is an instance of that type, 0 when not, -1 with an error pending.
[[nodiscard]] int fn_conv_is_stdlib_instance(PyObject* obj, const char* module, PyObject* name);
