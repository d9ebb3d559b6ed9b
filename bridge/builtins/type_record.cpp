#include "bridge/builtins/type_record.h"

#include "bridge/builtins/enumerable.h"
#include "bridge/objects/clr_object.h"

namespace pexalo {

PyTypeObject builtin_type_record(const char* name, Py_ssize_t basic_size, PyMethodDef* methods,
                                 newfunc tp_new) {
    PyTypeObject type{};
    type.ob_base.ob_base.ob_refcnt = 1; // what the static header initialiser sets
    type.tp_name = name;
    type.tp_basicsize = basic_size;
    type.tp_dealloc = wrapClrObject_tp_dealloc;
    type.tp_hash = wrapClrObject_hash;
    type.tp_richcompare = wrapClrObject_tp_richcompare;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_methods = methods;
    type.tp_init = wrapClrObject_tp_init_fault;
    type.tp_alloc = PyType_GenericAlloc;
    type.tp_new = tp_new;
    return type;
}

PyTypeObject collection_type_record(const char* name, PyMethodDef* methods, newfunc tp_new,
                                    PySequenceMethods* sequence, PyMappingMethods* mapping,
                                    PyGetSetDef* properties) {
    PyTypeObject type = builtin_type_record(name, sizeof(PyClrObject), methods, tp_new);
    type.tp_iter = wrpPye_bltp_iterable_iter;
    type.tp_as_sequence = sequence;
    type.tp_as_mapping = mapping;
    type.tp_getset = properties;
    return type;
}

} // namespace pexalo
