/*
 * Accepts None without running the converter or touching has_value, which the caller must preset.
 */
#include "bridge/convert/nullable.h"

int fn_conv_py_nullable_to_clr_nullable(PyObject* obj, PyNullableArg* arg) {
    if (obj == Py_None)
        return 1;
    if (arg->converter(obj, arg->target) != 1)
        return 0;
    arg->has_value = 1;
    return 1;
}
