/*
 * Builds the descriptors that answer attribute reads on wrapped classes, either with a callable
 * method object or with a field value fetched at each read. A factory at the end allocates a
 * record, fills it and only then lets the garbage collector see it; from there Python drives it
 * through tp_descr_get. Method reads mostly split into class level and instance level, test the
 * type or the owner, and return a new reference or null with an error set. The records own their
 * class and any prebuilt method object but borrow the definition tables, which must outlive them.
 */
#include "bridge/descr/descriptors.h"

#include "bridge/descr/method_object.h"

namespace {

template <class T> T* as(PyObject* obj) {
    return reinterpret_cast<T*>(obj);
}
PyObject* type_obj(PyTypeObject* t) {
    return reinterpret_cast<PyObject*>(t);
}

// The type test of class-level reads. Reads without a type (only a direct __get__(instance) call omits it)
// fall back to the instance's type, or fail cleanly when there is neither.
PyTypeObject* read_type(const char* name, PyObject* obj, PyObject* type) {
    if (type == nullptr || type == Py_None) {
        if (obj != nullptr && obj != Py_None)
            return Py_TYPE(obj);
        PyErr_Format(PyExc_TypeError, "descriptor '%s' needs a type, not 'NoneType', as arg 2", name);
        return nullptr;
    }
    if (!PyType_Check(type)) {
        PyErr_Format(PyExc_TypeError, "descriptor '%s' needs a type, not '%s', as arg 2", name,
                     Py_TYPE(type)->tp_name);
        return nullptr;
    }
    // Borrowed; the readers below test the result only for null.
    return reinterpret_cast<PyTypeObject*>(type);
}

// None counts as no instance, so `__get__(None, T)` is a class-level read just like one with a
// null object.
[[nodiscard]] bool is_instance_read(PyObject* obj) {
    return obj != nullptr && obj != Py_None;
}

// ---- slots shared by the four types ------------------------------------------------------------------

template <class T> void descr_dealloc(PyObject* self) {
    T* d = as<T>(self);
    // Untracking comes first, so that a collection set off by the releases below cannot traverse a
    // half-released record.
    PyObject_GC_UnTrack(self);
    Py_XDECREF(type_obj(d->owner));
    if constexpr (requires { d->method; })
        Py_XDECREF(d->method);
    if constexpr (requires { d->static_method; })
        Py_XDECREF(d->static_method);
    PyObject_GC_Del(self);
}

// Visits the same references that descr_dealloc releases; a newly owned member has to be added to
// both, or the collector's counts go wrong.
template <class T> [[nodiscard]] int descr_traverse(PyObject* self, visitproc visit, void* arg) {
    T* d = as<T>(self);
    Py_VISIT(type_obj(d->owner));
    if constexpr (requires { d->method; })
        Py_VISIT(d->method);
    if constexpr (requires { d->static_method; })
        Py_VISIT(d->static_method);
    return 0;
}

const PyMethodDef* def_of(PyShInstanceMethodDescrObject* d) {
    return d->def;
}
const PyMethodDef* def_of(PyShStaticMethodDescrObject* d) {
    return d->def;
}
// The instance definition stands for both halves of a mixed method in the repr and the
// documentation.
const PyMethodDef* def_of(PyShMixMethodDescrObject* d) {
    return d->instance_def;
}

template <class T> PyObject* method_descr_repr(PyObject* self) {
    T* d = as<T>(self);
    return PyUnicode_FromFormat("<method '%s' of '%s' objects>", def_of(d)->ml_name, d->owner->tp_name);
}

template <class T> PyObject* method_descr_doc(PyObject* self, void*) {
    return PyShDescr_DocOf(def_of(as<T>(self))->ml_doc);
}

PyObject* field_descr_repr(PyObject* self) {
    auto* d = as<PyShFieldDescrObject>(self);
    return PyUnicode_FromFormat("<attribute '%s' of '%s' objects>", d->getset->name, d->owner->tp_name);
}

PyObject* field_descr_doc(PyObject* self, void*) {
    return PyShDescr_DocOf(as<PyShFieldDescrObject>(self)->getset->doc);
}

// ---- reads -------------------------------------------------------------------------------------------

PyObject* instance_method_get(PyObject* self, PyObject* obj, PyObject* type) {
    auto* d = as<PyShInstanceMethodDescrObject>(self);
    // The fallback to the instance's type cannot apply in this branch, so a missing type ends in
    // the TypeError.
    if (!is_instance_read(obj)) {
        if (read_type(d->def->ml_name, obj, type) == nullptr)
            return nullptr;
        // With a null self the owner test moves to the call: unless the definition is METH_STATIC,
        // `T.m(x)` checks `x` only then.
        return PyShCMethod_New(d->owner, d->def, nullptr);
    }
    if (!PyShDescr_CheckOwner(d->def->ml_name, d->owner, obj))
        return nullptr;
    // Each read makes a new method object that keeps the instance alive; two reads compare equal
    // but are not identical.
    return PyShCMethod_New(d->owner, d->def, obj);
}

PyObject* static_method_get(PyObject* self, PyObject* obj, PyObject* type) {
    auto* d = as<PyShStaticMethodDescrObject>(self);
    if (read_type(d->def->ml_name, obj, type) == nullptr)
        return nullptr;
    // Class and instance reads share the one prebuilt object, so nothing is allocated here.
    return Py_NewRef(d->method);
}

PyObject* mixed_method_get(PyObject* self, PyObject* obj, PyObject* type) {
    auto* d = as<PyShMixMethodDescrObject>(self);
    if (!is_instance_read(obj)) {
        if (read_type(d->instance_def->ml_name, obj, type) == nullptr)
            return nullptr;
        // `T.m` gives this prebuilt object while `t.m` gives a fresh one bound to `t`, so one
        // attribute can lead to two different C functions.
        return Py_NewRef(d->static_method);
    }
    if (!PyShDescr_CheckOwner(d->instance_def->ml_name, d->owner, obj))
        return nullptr;
    return PyShCMethod_New(d->owner, d->instance_def, obj);
}

PyObject* field_get(PyObject* self, PyObject* obj, PyObject* type) {
    auto* d = as<PyShFieldDescrObject>(self);
    if (read_type(d->getset->name, obj, type) == nullptr)
        return nullptr;
    if (d->getset->get == nullptr) {
        PyErr_Format(PyExc_AttributeError, "attribute '%s' of '%s' objects is not readable", d->getset->name,
                     d->owner->tp_name);
        return nullptr;
    }
    // The getter gets a null self even when the read came through an instance, so it can rely only
    // on its closure.
    return d->getset->get(nullptr, d->getset->closure);
}

// A variable template, so that each layout has its own static table whose getter casts to the
// right record. The all-null row ends the table.
template <class T>
PyGetSetDef method_descr_getset[] = {
    {"__doc__", method_descr_doc<T>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyGetSetDef field_descr_getset[] = {
    {"__doc__", field_descr_doc, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Sets only the object header and `owner`. PyObject_GC_New does not clear the rest, so the caller
// must fill every remaining field before it tracks or releases the record.
template <class T> PyObject* alloc(PyTypeObject* type, PyTypeObject* owner) {
    if (PyType_Ready(type) < 0)
        return nullptr;
    T* d = PyObject_GC_New(T, type);
    if (d == nullptr)
        return nullptr;
    d->owner = reinterpret_cast<PyTypeObject*>(Py_NewRef(type_obj(owner)));
    return reinterpret_cast<PyObject*>(d);
}

} // namespace

// Name must be a string literal, as it is joined to the prefix at compile time. Without
// tp_descr_set these are non-data descriptors, so an entry in an instance's own dictionary wins
// over them.
#define PEXALO_METHOD_DESCR_TYPE(Record, Name, Layout, Get)                                                  \
    PyTypeObject Record = {                                                                                  \
        PEXALO_TYPE_HEAD = "pexalo.svg." Name,                                                               \
        .tp_basicsize = sizeof(Layout),                                                                      \
        .tp_dealloc = descr_dealloc<Layout>,                                                                 \
        .tp_repr = method_descr_repr<Layout>,                                                                \
        .tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC,                                                 \
        .tp_traverse = descr_traverse<Layout>,                                                               \
        .tp_getset = method_descr_getset<Layout>,                                                            \
        .tp_descr_get = Get,                                                                                 \
    };

PEXALO_METHOD_DESCR_TYPE(wrpPye_tyds_FFFFFFFF_InstanceMethodDescr, "_InstanceMethodDescrType",
                         PyShInstanceMethodDescrObject, instance_method_get)
PEXALO_METHOD_DESCR_TYPE(wrpPye_tyds_FFFFFFFF_StaticMethodDescr, "_StaticMethodDescrType",
                         PyShStaticMethodDescrObject, static_method_get)
PEXALO_METHOD_DESCR_TYPE(wrpPye_tyds_FFFFFFFF_MixMethodDescr, "_MixMethodDescrType", PyShMixMethodDescrObject,
                         mixed_method_get)
#undef PEXALO_METHOD_DESCR_TYPE

PyTypeObject wrpPye_tyds_FFFFFFFF_FieldDescr = {
    PEXALO_TYPE_HEAD = "pexalo.svg._FieldDescrType",
    .tp_basicsize = sizeof(PyShFieldDescrObject),
    .tp_dealloc = descr_dealloc<PyShFieldDescrObject>,
    .tp_repr = field_descr_repr,
    .tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC,
    .tp_traverse = descr_traverse<PyShFieldDescrObject>,
    .tp_getset = field_descr_getset,
    .tp_descr_get = field_get,
};

PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* owner, PyMethodDef* def) {
    PyObject* obj = alloc<PyShInstanceMethodDescrObject>(&wrpPye_tyds_FFFFFFFF_InstanceMethodDescr, owner);
    if (obj == nullptr)
        return nullptr;
    as<PyShInstanceMethodDescrObject>(obj)->def = def;
    PyObject_GC_Track(obj);
    return obj;
}

PyObject* PyShDescr_NewStaticMethod(PyTypeObject* owner, PyMethodDef* def) {
    PyObject* obj = alloc<PyShStaticMethodDescrObject>(&wrpPye_tyds_FFFFFFFF_StaticMethodDescr, owner);
    if (obj == nullptr)
        return nullptr;
    auto* d = as<PyShStaticMethodDescrObject>(obj);
    d->def = def;
    // The definition needs METH_STATIC, or the call would take its first argument as the instance.
    // The record is still untracked because this allocation may start a collection, which would
    // otherwise read the unset `method`.
    d->method = PyShCMethod_New(owner, def, nullptr);
    PyObject_GC_Track(obj);
    // The null is already stored in the record, so the ordinary deallocation can handle it.
    if (d->method == nullptr) {
        Py_DECREF(obj);
        return nullptr;
    }
    return obj;
}

PyObject* PyShDescr_NewMixedMethod(PyTypeObject* owner, PyMethodDef* static_def, PyMethodDef* instance_def) {
    PyObject* obj = alloc<PyShMixMethodDescrObject>(&wrpPye_tyds_FFFFFFFF_MixMethodDescr, owner);
    if (obj == nullptr)
        return nullptr;
    auto* d = as<PyShMixMethodDescrObject>(obj);
    d->instance_def = instance_def;
    // Only the class-level half can be prebuilt, as it needs no self. `static_def` lives on in
    // this method object alone and needs METH_STATIC too.
    d->static_method = PyShCMethod_New(owner, static_def, nullptr);
    PyObject_GC_Track(obj);
    if (d->static_method == nullptr) {
        Py_DECREF(obj);
        return nullptr;
    }
    return obj;
}

PyObject* PyShDescr_NewStaticField(PyTypeObject* owner, PyGetSetDef* getset) {
    PyObject* obj = alloc<PyShFieldDescrObject>(&wrpPye_tyds_FFFFFFFF_FieldDescr, owner);
    if (obj == nullptr)
        return nullptr;
    // An entry without a getter is accepted here; field_get raises the AttributeError at the read.
    as<PyShFieldDescrObject>(obj)->getset = getset;
    PyObject_GC_Track(obj);
    return obj;
}
