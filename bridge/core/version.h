// The version type `_ModuleVersionType`, whose objects are VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD.
#pragma once

#include "bridge/abi/siblings.h"
#include "bridge/py_compat.h"

// The instance layout; the sibling packages' version objects share it.
struct PyShVersionObject {
    PyObject_HEAD ShlVersionFields fields;
};

extern PyTypeObject wrpPye_tyds_FFFFFFFF_ModuleVersion;

// A new version object (the type must be ready), or NULL with the error set.
PyObject* PyShVersionAttr_Create(int major, int minor, int patch, int sub, const char* text);
// -1 when the reference is lower than the version, 1 when higher, 0 when equal.
[[nodiscard]] int PyShVersionAttr_Compare(const int reference[4], PyObject* version);
// The version's text (borrowed).
PyObject* PyShVersionAttr_GetView(PyObject* version);

// True when `obj` has the version layout: our own type, or a sibling's "<package>._ModuleVersionType" that
// cannot be subclassed and whose instances have exactly that size and a str view.
[[nodiscard]] bool PyShVersionAttr_Check(PyObject* obj);
