// Descriptor types the installers place into class dictionaries: instance, static and mixed methods, and
// class-level fields whose every read asks managed code.
#pragma once

#include "bridge/py_compat.h"

struct PyShInstanceMethodDescrObject {
    PyObject_HEAD PyTypeObject* owner;
    PyMethodDef* def;
};

struct PyShStaticMethodDescrObject {
    PyObject_HEAD PyTypeObject* owner;
    PyMethodDef* def;
    PyObject* method; // the prebuilt method object, without self
};

struct PyShMixMethodDescrObject {
    PyObject_HEAD PyTypeObject* owner;
    PyObject* static_method; // prebuilt from the class-level definition
    PyMethodDef* instance_def;
};

struct PyShFieldDescrObject {
    PyObject_HEAD PyTypeObject* owner;
    PyGetSetDef* getset;
};

extern PyTypeObject wrpPye_tyds_FFFFFFFF_InstanceMethodDescr;
extern PyTypeObject wrpPye_tyds_FFFFFFFF_StaticMethodDescr;
extern PyTypeObject wrpPye_tyds_FFFFFFFF_MixMethodDescr;
extern PyTypeObject wrpPye_tyds_FFFFFFFF_FieldDescr;

// Each returns a new descriptor, or NULL with the error set.
PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* owner, PyMethodDef* def);
PyObject* PyShDescr_NewStaticMethod(PyTypeObject* owner, PyMethodDef* def);
PyObject* PyShDescr_NewMixedMethod(PyTypeObject* owner, PyMethodDef* static_def, PyMethodDef* instance_def);
PyObject* PyShDescr_NewStaticField(PyTypeObject* owner, PyGetSetDef* getset);
