#include "standin/siblings/common/sibling.h"

#include <cstring>

namespace pexalo::sibling {

void init_type(PyTypeObject& type, const char* name, Py_ssize_t basicsize, const char* doc,
               const ValueSlots& slots) {
    // A static type is never freed: its one reference stands for the record itself.
    reinterpret_cast<PyObject*>(&type)->ob_refcnt = 1;
    type.tp_name = name;
    type.tp_basicsize = basicsize;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_doc = doc;
    type.tp_dealloc = slots.dealloc;
    type.tp_repr = slots.repr;
    type.tp_str = slots.str;
    type.tp_hash = slots.hash;
    type.tp_richcompare = slots.richcompare;
}

int add_owned(PyObject* module, const char* name, PyObject* owned) {
    if (owned == nullptr) {
        return -1;
    }
    if (PyModule_AddObject(module, name, owned) < 0) { // steals only on success
        Py_DECREF(owned);
        return -1;
    }
    return 0;
}

int add_type(PyObject* module, PyTypeObject& type) {
    if (PyType_Ready(&type) < 0) {
        return -1;
    }
    const char* dot = std::strrchr(type.tp_name, '.');
    Py_INCREF(&type);
    return add_owned(module, dot != nullptr ? dot + 1 : type.tp_name, reinterpret_cast<PyObject*>(&type));
}

int add_capsule(PyObject* module, const void* table, const char* full_name) {
    const char* dot = std::strrchr(full_name, '.');
    // The capsule keeps the name pointer: every caller passes a text that lives as long as the process.
    PyObject* capsule = PyCapsule_New(const_cast<void*>(table), full_name, nullptr);
    return add_owned(module, dot != nullptr ? dot + 1 : full_name, capsule);
}

} // namespace pexalo::sibling
