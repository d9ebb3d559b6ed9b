// Helpers for the conversion tests: evaluate small Python expressions and check the pending error.
#pragma once
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "bridge/core/interned.h"

// An owned reference.
class Ref {
public:
    // Takes over the caller's reference without adding one, so it must be given a new reference; a
    // borrowed one would be released once too often.
    explicit Ref(PyObject* obj = nullptr) : obj_(obj) {}
    ~Ref() { Py_XDECREF(obj_); }
    // Emptying the source leaves one owner, so the object is released once. Declaring the moves
    // also removes the implicit copies.
    Ref(Ref&& other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }
    Ref& operator=(Ref&& other) noexcept {
        // The reference held until now goes to `other` and is released when that object is
        // destroyed.
        std::swap(obj_, other.obj_);
        return *this;
    }
    PyObject* get() const { return obj_; }
    explicit operator bool() const { return obj_ != nullptr; }

private:
    PyObject* obj_;
};

inline PyObject* conv_globals() {
    // Built on the first call and kept for the whole process, so names that `exec` defines stay
    // visible to later `eval` calls. The interpreter must be running by then.
    static PyObject* globals = [] {
        if (!fn_intern_identifiers())
            ADD_FAILURE() << "the interned names could not be made";
        PyObject* g = PyDict_New();
        PyDict_SetItemString(g, "__builtins__", PyEval_GetBuiltins());
        // `datetime` stays the module and `dt` is the class in it, so expressions can use either
        // without one hiding the other.
        PyObject* r = PyRun_String("import datetime, decimal, enum, mmap, uuid\n"
                                   "from datetime import date, datetime as dt, time, timedelta, timezone\n"
                                   "from decimal import Decimal\n"
                                   "class Flags(enum.IntFlag):\n    A = 1\n"
                                   "class Small(int): pass\n",
                                   Py_file_input, g, g);
        if (r == nullptr)
            PyErr_Print();
        Py_XDECREF(r);
        return g;
    }();
    return globals;
}

// Evaluates an expression; fails the test when it raises.
inline Ref eval(const std::string& expression) {
    PyObject* result = PyRun_String(expression.c_str(), Py_eval_input, conv_globals(), conv_globals());
    if (result == nullptr) {
        PyErr_Print();
        ADD_FAILURE() << "cannot evaluate " << expression;
    }
    // After a failure this holds null, and the test goes on, as ADD_FAILURE does not stop it.
    return Ref(result);
}

// Runs statements in the shared globals.
inline void exec(const std::string& code) {
    PyObject* result = PyRun_String(code.c_str(), Py_file_input, conv_globals(), conv_globals());
    if (result == nullptr) {
        PyErr_Print();
        ADD_FAILURE() << "cannot run " << code;
    }
    Py_XDECREF(result);
}

// "TypeError: text" for the pending error, which is cleared; "" when none is pending.
inline std::string take_error() {
    if (!PyErr_Occurred())
        return "";
    PyObject *type, *value, *traceback;
    // Fetching clears the indicator and hands over three references. The value and the traceback
    // may be null, hence the XDECREFs below.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    std::string text = reinterpret_cast<PyTypeObject*>(type)->tp_name;
    PyObject* str = value != nullptr ? PyObject_Str(value) : nullptr;
    // When `str()` fails, the type's name alone is the answer.
    if (str != nullptr)
        text += std::string(": ") + PyUnicode_AsUTF8(str);
    Py_XDECREF(str);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return text;
}

inline std::string repr(PyObject* obj) {
    if (obj == nullptr)
        return "<null>";
    Ref text(PyObject_Repr(obj));
    return text ? PyUnicode_AsUTF8(text.get()) : "<repr failed>";
}

// A converter with the "O&" shape, run on an expression: the pending error, or "" on success.
template <typename T, typename Converter>
std::string convert(Converter converter, const std::string& expression, T& out) {
    Ref obj = eval(expression);
    const int result = converter(obj.get(), &out);
    std::string error = take_error();
    // Holds the converter to both halves of its contract: 1 with nothing pending, or a failure
    // with an error set. Any result but 1 counts as failure here, Py_CLEANUP_SUPPORTED too.
    if (result == 1 && !error.empty())
        return "success with an error pending: " + error;
    if (result != 1 && error.empty())
        return "failure without an error";
    return error;
}
