// By-reference parameters in a call: the in-value comes from item 0 of the caller's list, and the out-value
// that managed code hands back becomes item 0 once the call has succeeded.
#pragma once

#include "bridge/convert/byref.h"

namespace pexalo::tpl {

// The argument record of a by-reference parameter. `ref` comes first, so that the list converter fills it
// through a pointer to the whole record; managed code leaves a new reference to the out-value in `out`.
struct ByRefArg {
    PyParamByRef ref;
    PyObject* out = nullptr;
};

// The result of a call with a by-reference parameter: on success the out-value goes to the caller's list and
// `result` is returned; when the call, its result or the store failed, the out-value is dropped and nothing
// reaches the list.
PyObject* ret_byref(PyObject* result, ByRefArg& arg);

} // namespace pexalo::tpl
