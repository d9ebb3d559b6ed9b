#include "bridge/core/args.h"

[[nodiscard]] bool fn_check_args_count(Py_ssize_t given, const char* name, Py_ssize_t min, Py_ssize_t max) {
    if (given >= min && given <= max)
        return true;
    bool too_few = given < min;
    Py_ssize_t bound = too_few ? min : max;
    const char* how = min == max ? "exactly" : too_few ? "at least" : "at most";
    PyErr_Format(PyExc_TypeError, "%.150s%s takes %s %d argument%s (%zd given)",
                 name != nullptr ? name : "function", name != nullptr ? "()" : "", how,
                 static_cast<int>(bound), bound == 1 ? "" : "s", given);
    return false;
}

[[nodiscard]] int fn_conv_py_obj_to_ssize_t(PyObject* obj, Py_ssize_t* out) {
    if (!pexalo_index_check(obj)) {
        PyErr_Format(PyExc_TypeError, "argument should be integer or None, not '%.200s'",
                     Py_TYPE(obj)->tp_name);
        return 0;
    }
    Py_ssize_t value = PyNumber_AsSsize_t(obj, PyExc_OverflowError);
    if (value == -1 && PyErr_Occurred())
        return 0;
    *out = value;
    return 1;
}

[[nodiscard]] int fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out) {
    PyObject* first = PyTuple_GET_ITEM(args, 0);
    if (first == Py_None)
        return 1;
    return fn_conv_py_obj_to_ssize_t(first, out);
}
