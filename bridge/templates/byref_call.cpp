/*
 * Settles who owns a by-reference call's out-value once the call has returned.
 */
#include "bridge/templates/byref_call.h"

namespace pexalo::tpl {

PyObject* ret_byref(PyObject* result, ByRefArg& arg) {
    PyObject* out = arg.out;
    arg.out = nullptr;
    if (result == nullptr) {
        Py_XDECREF(out);
        return nullptr;
    }
    if (fn_push_parbyref_outvalue(arg.ref.list, out) < 0) {
        // Only a failed store leaves `out` to release here; `result` goes too, as null is
        // returned.
        Py_XDECREF(out);
        Py_DECREF(result);
        return nullptr;
    }
    return result;
}

} // namespace pexalo::tpl
