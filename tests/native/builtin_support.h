// Helpers for the tests of the collection and raw I/O callbacks: Python code run in one shared namespace.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <string>

namespace builtin_test {

using pexalo::PyRef;

inline PyObject* globals() {
    static PyObject* g = [] {
        if (!fn_intern_identifiers())
            ADD_FAILURE() << "the interned names could not be made";
        PyObject* d = PyDict_New();
        PyDict_SetItemString(d, "__builtins__", PyEval_GetBuiltins());
        return d;
    }();
    return g;
}

inline void exec(const std::string& code) {
    PyObject* r = PyRun_String(code.c_str(), Py_file_input, globals(), globals());
    if (r == nullptr) {
        PyErr_Print();
        ADD_FAILURE() << "cannot run " << code;
    }
    Py_XDECREF(r);
}

inline PyRef eval(const std::string& expression) {
    PyObject* r = PyRun_String(expression.c_str(), Py_eval_input, globals(), globals());
    if (r == nullptr) {
        PyErr_Print();
        ADD_FAILURE() << "cannot evaluate " << expression;
    }
    return PyRef::steal(r);
}

// True when `type` is pending; the error is cleared either way.
inline bool pending(PyObject* type) {
    bool matches = PyErr_Occurred() != nullptr && PyErr_ExceptionMatches(type);
    PyErr_Clear();
    return matches;
}

// The pending error's text (cleared), or "" when none is pending.
inline std::string pending_text() {
    if (!PyErr_Occurred())
        return "";
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PyObject* text = PyObject_Str(value);
    std::string result = text != nullptr ? PyUnicode_AsUTF8(text) : "?";
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return result;
}

// A new reference handed to a callback that consumes it.
inline PyObject* give(const PyRef& obj) {
    return Py_NewRef(obj.get());
}

// A parameter converter's answer for the object `expression` names: the kind it hands over (a Python object
// must be handed over as itself), or the refusal's text.
inline std::string converted(int (*convert)(PyObject*, VariantArg*), const char* expression) {
    PyRef obj = eval(expression);
    VariantArg out{-1, nullptr};
    if (convert(obj.get(), &out) == 0)
        return pending_text();
    if (out.kind >= VariantPyObject && out.value != obj.get())
        return "another object";
    return "kind " + std::to_string(out.kind) + (out.value == nullptr ? " null" : "");
}

} // namespace builtin_test
