#include "bridge/convert/byref.h"

int fn_conv_py_parbyref_to_clr_parbyref(PyObject* obj, PyParamByRef* ref) {
    if (!PyList_CheckExact(obj)) {
        PyErr_Format(PyExc_TypeError,
                     "argument should be empty list or list contains default value, not '%.200s'",
                     Py_TYPE(obj)->tp_name);
        return 0;
    }
    ref->list = obj;
    if (PyList_GET_SIZE(obj) == 0 || PyList_GET_ITEM(obj, 0) == Py_None)
        return 1;
    // The converter may run Python code that empties the list; what it wrote may point at the item, so the
    // record holds the item until the call is over.
    PyObject* item = Py_NewRef(PyList_GET_ITEM(obj, 0));
    Py_XSETREF(ref->held, item);
    return ref->converter(item, ref->target) == 1 ? 1 : 0;
}

int fn_push_parbyref_outvalue(PyObject* list, PyObject* value) {
    if (list == nullptr || !PyList_Check(list)) {
        PyErr_SetString(PyExc_SystemError, "fn_push_parbyref_outvalue needs the by-reference list");
        return -1;
    }
    // Managed code that leaves the out slot empty returned a null object: the list must not hold a null item.
    PyObject* item = value != nullptr ? value : Py_NewRef(Py_None);
    if (PyList_GET_SIZE(list) > 0)
        return PyList_SetItem(list, 0, item); // steals item, releases the old one
    const int appended = PyList_Append(list, item);
    if (appended == 0 || item != value)
        Py_DECREF(item); // the list holds its own reference; a failed append keeps the caller's
    return appended == 0 ? 0 : -1;
}
