// The static type records the builtin wrapper types start from.
#pragma once

#include "bridge/py_compat.h"

namespace pexalo {

// A record with the shared wrapper slots (deallocation, hash, equality, the constructor fault), the given
// instance size, methods and `tp_new`; no flags beyond the default, so no subclassing and no GC. Kinds set
// their protocol slots on the returned copy.
PyTypeObject builtin_type_record(const char* name, Py_ssize_t basic_size, PyMethodDef* methods,
                                 newfunc tp_new);

// The type record of a builtin collection wrapper: the frame's record, iterated through the managed
// enumerator, with the given protocol tables.
PyTypeObject collection_type_record(const char* name, PyMethodDef* methods, newfunc tp_new,
                                    PySequenceMethods* sequence, PyMappingMethods* mapping,
                                    PyGetSetDef* properties);

} // namespace pexalo
