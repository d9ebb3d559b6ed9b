// Scoped owners for Python references and pending errors.
#pragma once

#include "bridge/py_compat.h"

#include <span>
#include <utility>

namespace pexalo {

// Owns one strong reference (or none). Construct with steal() for a new reference, with borrow() to add one.
class PyRef {
public:
    PyRef() = default;
    static PyRef steal(PyObject* obj) { return PyRef(obj); }
    static PyRef borrow(PyObject* obj) { return PyRef(Py_XNewRef(obj)); }
    PyRef(const PyRef& other) : m_obj(Py_XNewRef(other.m_obj)) {}
    PyRef(PyRef&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}
    PyRef& operator=(PyRef other) noexcept {
        std::swap(m_obj, other.m_obj);
        return *this;
    }
    ~PyRef() { Py_XDECREF(m_obj); }

    PyObject* get() const { return m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }
    // Gives the reference away: the caller owns it now.
    PyObject* release() { return std::exchange(m_obj, nullptr); }
    // A new reference for a caller that returns it.
    PyObject* new_ref() const { return Py_XNewRef(m_obj); }
    void reset(PyObject* stolen = nullptr) { Py_XDECREF(std::exchange(m_obj, stolen)); }

private:
    explicit PyRef(PyObject* obj) : m_obj(obj) {}
    PyObject* m_obj = nullptr;
};

// The pending error, taken out of the interpreter; put back with restore() or dropped with the owner.
class PendingError {
public:
    // Takes the pending error (if any) out of the interpreter.
    static PendingError fetch() {
        PendingError e;
        if (PyErr_Occurred() != nullptr) // mostly none: a wrapper's release asks on every deallocation
            PyErr_Fetch(&e.m_type, &e.m_value, &e.m_traceback);
        return e;
    }
    PendingError() = default;
    PendingError(PendingError&& other) noexcept
        : m_type(std::exchange(other.m_type, nullptr)), m_value(std::exchange(other.m_value, nullptr)),
          m_traceback(std::exchange(other.m_traceback, nullptr)) {}
    PendingError& operator=(PendingError&& other) noexcept {
        if (this != &other) {
            clear();
            m_type = std::exchange(other.m_type, nullptr);
            m_value = std::exchange(other.m_value, nullptr);
            m_traceback = std::exchange(other.m_traceback, nullptr);
        }
        return *this;
    }
    PendingError(const PendingError&) = delete;
    ~PendingError() { clear(); }

    [[nodiscard]] bool empty() const { return m_type == nullptr; }
    // Makes the value an exception instance of the type.
    void normalize() {
        if (m_type != nullptr)
            PyErr_NormalizeException(&m_type, &m_value, &m_traceback);
    }
    PyObject* type() const { return m_type; }
    PyObject* value() const { return m_value; }
    PyObject* traceback() const { return m_traceback; }
    // Makes this the interpreter's pending error again (replacing any other).
    void restore() {
        PyErr_Restore(m_type, m_value, m_traceback);
        m_type = m_value = m_traceback = nullptr;
    }
    void clear() {
        Py_XDECREF(m_type);
        Py_XDECREF(m_value);
        Py_XDECREF(m_traceback);
        m_type = m_value = m_traceback = nullptr;
    }

private:
    PyObject* m_type = nullptr;
    PyObject* m_value = nullptr;
    PyObject* m_traceback = nullptr;
};

// A new list or tuple that takes the items over, all of them made beforehand: making an item may run Python
// code (a __str__, a patched library function, a collection's callback), and no Python code may meet a
// container with empty slots, which gc.get_objects() shows it and which crash whoever reads them.
inline PyRef list_of(std::span<PyRef> items) {
    PyRef list = PyRef::steal(PyList_New(static_cast<Py_ssize_t>(items.size())));
    for (size_t i = 0; list && i < items.size(); ++i)
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), items[i].release());
    return list;
}
inline PyRef tuple_of(std::span<PyRef> items) {
    PyRef tuple = PyRef::steal(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
    for (size_t i = 0; tuple && i < items.size(); ++i)
        PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), items[i].release());
    return tuple;
}

} // namespace pexalo
