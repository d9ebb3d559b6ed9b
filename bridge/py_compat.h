// Every difference between the CPython versions we build against (3.8, 3.10, 3.11) lives here, so that the
// rest of the bridge is written once against the newest spelling.
#pragma once

#include <Python.h>

#if PY_VERSION_HEX < 0x03080000
#error "pexalo.svg needs CPython 3.8 or newer"
#endif

// 3.9 added the one-argument call helpers.
#if PY_VERSION_HEX < 0x03090000
static inline PyObject* PyObject_CallNoArgs(PyObject* callable) {
    return PyObject_CallFunctionObjArgs(callable, nullptr);
}
static inline PyObject* PyObject_CallOneArg(PyObject* callable, PyObject* arg) {
    return PyObject_CallFunctionObjArgs(callable, arg, nullptr);
}
static inline PyObject* PyObject_CallMethodNoArgs(PyObject* obj, PyObject* name) {
    return PyObject_CallMethodObjArgs(obj, name, nullptr);
}
static inline PyObject* PyObject_CallMethodOneArg(PyObject* obj, PyObject* name, PyObject* arg) {
    return PyObject_CallMethodObjArgs(obj, name, arg, nullptr);
}
#endif

#if PY_VERSION_HEX < 0x03090000
#define Py_IS_TYPE(obj, type) (Py_TYPE(obj) == (type))
#endif

// 3.10 added the strong-reference helpers, the None/True/False tests and PyModule_AddObjectRef.
#if PY_VERSION_HEX < 0x030A0000
static inline PyObject* Py_NewRef(PyObject* obj) {
    Py_INCREF(obj);
    return obj;
}
static inline PyObject* Py_XNewRef(PyObject* obj) {
    Py_XINCREF(obj);
    return obj;
}
#define Py_Is(x, y) ((x) == (y))
#define Py_IsNone(x) Py_Is((x), Py_None)
#define Py_IsTrue(x) Py_Is((x), Py_True)
#define Py_IsFalse(x) Py_Is((x), Py_False)
[[nodiscard]] static inline int PyModule_AddObjectRef(PyObject* module, const char* name, PyObject* value) {
    if (value == nullptr) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_SystemError,
                            "PyModule_AddObjectRef() must be called with an exception raised "
                            "if value is NULL");
        return -1;
    }
    Py_INCREF(value);
    if (PyModule_AddObject(module, name, value) < 0) {
        Py_DECREF(value);
        return -1;
    }
    return 0;
}
#endif

// In 3.8 the index and iterator checks are macros that read the type record directly; from 3.10 on
// they are functions. These wrappers give one callable spelling (usable where a function pointer is needed).
[[nodiscard]] static inline int pexalo_index_check(PyObject* obj) {
    return PyIndex_Check(obj);
}
[[nodiscard]] static inline int pexalo_iter_check(PyObject* obj) {
    return PyIter_Check(obj);
}

// Strings: from 3.12 every str is ready; earlier a legacy string may need PyUnicode_READY first.
[[nodiscard]] static inline int pexalo_unicode_ready(PyObject* str) {
#if PY_VERSION_HEX >= 0x030C0000
    (void)str;
    return 0;
#else
    return PyUnicode_READY(str);
#endif
}

// Whether the interpreter has begun to finish: public API from 3.13, a private helper before.
[[nodiscard]] static inline int pexalo_is_finalizing(void) {
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsFinalizing();
#else
    return _Py_IsFinalizing();
#endif
}

// The collector's switch: 3.10 made it C API; before, the gc module is asked. Disabling gives the previous
// state (1 enabled, 0 disabled, -1 unknown); neither call leaves an error pending or disturbs one in flight.
#if PY_VERSION_HEX >= 0x030A0000
[[nodiscard]] static inline int pexalo_gc_disable() {
    return PyGC_Disable();
}
static inline void pexalo_gc_enable() {
    PyGC_Enable();
}
#else
static inline PyObject* pexalo_gc_call(const char* method) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* gc = PyImport_ImportModule("gc");
    PyObject* result = gc != nullptr ? PyObject_CallMethod(gc, method, nullptr) : nullptr;
    Py_XDECREF(gc);
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
    return result;
}
[[nodiscard]] static inline int pexalo_gc_disable() {
    PyObject* enabled = pexalo_gc_call("isenabled");
    int state = enabled != nullptr ? (enabled == Py_True ? 1 : 0) : -1;
    Py_XDECREF(enabled);
    Py_XDECREF(pexalo_gc_call("disable"));
    return state;
}
static inline void pexalo_gc_enable() {
    Py_XDECREF(pexalo_gc_call("enable"));
}
#endif

// The start of a static type record written with designated initialisers:
//     PyTypeObject T = {PEXALO_TYPE_HEAD, .tp_name = "...", ...};
// Trailing fields (3.8 has one more, tp_print) stay zero.
#define PEXALO_TYPE_HEAD .ob_base = PyVarObject_HEAD_INIT(nullptr, 0).tp_name
