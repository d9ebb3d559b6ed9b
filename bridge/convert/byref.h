// By-reference parameters: the value travels in item 0 of a Python list, both ways.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

using PyArgConverter = int (*)(PyObject*, void*);

struct PyParamByRef {
    PyObject* list;           // borrowed; filled by the parser
    PyArgConverter converter; // converts item 0 into target
    void* target;
    // Item 0 as converted, kept for the call: the list is all that holds it, and the Python code that its
    // conversion may run can empty the list while `target` still points at the item.
    PyObject* held = nullptr;

    ~PyParamByRef() { Py_XDECREF(held); }
};

// Argument converter: an exact list, whose item 0 (when present and not None) is the in-value.
[[nodiscard]] int fn_conv_py_parbyref_to_clr_parbyref(PyObject* obj, PyParamByRef* ref);
// Stores the out-value as item 0 (or appends it to an empty list); a null value is stored as None. Steals
// `value` on success; on -1 the caller keeps it.
[[nodiscard]] int fn_push_parbyref_outvalue(PyObject* list, PyObject* value);

// The Python objects that a call hands back, owned until they are handed on; managed code fills the slots
// through get_buffer().
template <size_t N> class PyTrPyObjStack {
public:
    PyTrPyObjStack() = default;
    ~PyTrPyObjStack() {
        for (size_t i = handed_on; i < N; ++i)
            Py_XDECREF(slots[i]);
    }
    PyTrPyObjStack(const PyTrPyObjStack&) = delete;
    PyTrPyObjStack& operator=(const PyTrPyObjStack&) = delete;

    PyObject*& operator[](size_t i) { return slots[i]; }
    PyTrPyObjStack& operator++() {
        ++handed_on;
        return *this;
    }
    PyObject** get_buffer() { return slots; }

private:
    PyObject* slots[N] = {};
    uint64_t handed_on = 0;
};
