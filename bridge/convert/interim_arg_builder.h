// Arguments whose converter makes a temporary Python object.
#pragma once
#include "bridge/py_compat.h"

// A value for the delegate plus one Python reference that must live as long as the call.
class PyInterimArgBuilder {
public:
    PyInterimArgBuilder() = default;
    ~PyInterimArgBuilder() { Py_XDECREF(owned); }
    PyInterimArgBuilder(const PyInterimArgBuilder&) = delete;
    PyInterimArgBuilder& operator=(const PyInterimArgBuilder&) = delete;

    void* value = nullptr;
    PyObject* owned = nullptr;
};
