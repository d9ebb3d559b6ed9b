// `_MethodObjectType`: a callable binding one C method definition to an owning class and, for bound and
// static methods, to a `self`. The descriptor types hand these out.
#pragma once

#include "bridge/py_compat.h"

struct PyShCMethodObject {
    PyObject_HEAD PyMethodDef* def; // borrowed, from a static table
    PyObject* self;                 // the bound object, or null
    PyObject* weakreflist;
    PyTypeObject* owner;
    ternaryfunc call; // the call variant chosen at creation
};

extern PyTypeObject wrpPye_tyds_FFFFFFFF_MethodObject;

// A new method object, or NULL with the error set. The call variant follows from `self` and the flags.
PyObject* PyShCMethod_New(PyTypeObject* owner, PyMethodDef* def, PyObject* self);

// The owner test of the descriptors and unbound calls: true when `obj`'s type is `owner` or a subtype,
// else TypeError "descriptor '<name>' for '<owner>' objects doesn't apply to a '<type>' object".
[[nodiscard]] bool PyShDescr_CheckOwner(const char* name, PyTypeObject* owner, PyObject* obj);

// The `__doc__` of a definition: its documentation as a str when non-empty, else None.
PyObject* PyShDescr_DocOf(const char* doc);
