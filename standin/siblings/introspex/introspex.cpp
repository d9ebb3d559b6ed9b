// pexalo.introspex: Python objects for managed objects that the API hands out as such: Object, and its
// two kinds Type (a managed type) and Enum (a boxed enumeration value). Each owns its managed handle
// and asks managed code for its text, hash code and equality.
#include "bridge/abi/siblings.h"
#include "standin/siblings/common/sibling.h"
#include "standin/siblings/introspex/managed.h"

#include <cstring>

using pexalo::sibling::PyRef;

namespace pexalo::introspex {
namespace {

struct HandleObject {
    PyObject_HEAD void* handle; // owned, never null
};

PyTypeObject object_type{};
PyTypeObject type_type{};
PyTypeObject enum_type{};

void* handle_of(PyObject* obj) {
    return reinterpret_cast<HandleObject*>(obj)->handle;
}

// Releasing a handle may happen while an error is pending, and must not disturb it; a failure of its
// own can only be reported.
void release_handle(void* handle, PyTypeObject* owner) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    if (!free_handle(handle)) {
        PyErr_WriteUnraisable(reinterpret_cast<PyObject*>(owner));
    }
    PyErr_Restore(type, value, traceback);
}

void handle_dealloc(PyObject* self) {
    release_handle(handle_of(self), Py_TYPE(self));
    Py_TYPE(self)->tp_free(self);
}

PyObject* handle_str(PyObject* self) {
    bool has_text = false;
    PyObject* text = text_of(handle_of(self), &has_text);
    if (has_text || PyErr_Occurred()) {
        return text;
    }
    return PyUnicode_FromFormat("<%s object at %p>", Py_TYPE(self)->tp_name, self);
}

PyObject* handle_repr(PyObject* self) {
    PyRef text(handle_str(self));
    return text ? PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name, text.get()) : nullptr;
}

Py_hash_t handle_hash(PyObject* self) {
    int code = 0;
    if (!hash_code_of(handle_of(self), &code)) {
        return -1;
    }
    return code == -1 ? -2 : code;
}

PyObject* handle_richcompare(PyObject* self, PyObject* other, int op) {
    if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, &object_type)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    int equal = self == other ? 1 : equals(handle_of(self), handle_of(other));
    if (equal < 0) {
        return nullptr;
    }
    return PyBool_FromLong((op == Py_EQ) == (equal != 0));
}

// The converters of one of the three types, for its capsule.
template <PyTypeObject& Type> struct Converters {
    static int py_to_clr(PyObject* obj, void* target) {
        auto* arg = static_cast<ShlInterimArg*>(target);
        if (obj == Py_None) {
            arg->handle = nullptr;
            return 1;
        }
        if (!PyObject_TypeCheck(obj, &Type)) {
            const char* name = std::strrchr(Type.tp_name, '.') + 1;
            PyErr_Format(PyExc_TypeError, "can't build %s value from '%.200s'", name, Py_TYPE(obj)->tp_name);
            return 0;
        }
        arg->handle = handle_of(obj);
        return 1;
    }

    // Takes over the handle: when no object can be made, the handle is released right away.
    static PyObject* clr_to_py(void* handle) {
        if (handle == nullptr) {
            Py_RETURN_NONE;
        }
        HandleObject* obj = PyObject_New(HandleObject, &Type);
        if (obj == nullptr) {
            release_handle(handle, &Type);
            return nullptr;
        }
        obj->handle = handle;
        return reinterpret_cast<PyObject*>(obj);
    }

    static int handle_from_py(PyObject* obj, void** handle) {
        if (!PyObject_TypeCheck(obj, &Type)) {
            return 0;
        }
        *handle = handle_of(obj);
        return 1;
    }

    static constexpr ShlIntrospexApi api = {py_to_clr, clr_to_py, handle_from_py};
};

void init_handle_type(PyTypeObject& type, const char* name, const char* doc, PyTypeObject* base) {
    sibling::init_type(type, name, sizeof(HandleObject), doc,
                       {handle_dealloc, handle_repr, handle_str, handle_hash, handle_richcompare});
    type.tp_base = base;
}

int add_types(PyObject* module) {
    init_handle_type(object_type, "pexalo.introspex.Object", "A managed object.", nullptr);
    init_handle_type(type_type, "pexalo.introspex.Type", "A managed type.", &object_type);
    init_handle_type(enum_type, "pexalo.introspex.Enum", "A boxed managed enumeration value.", &object_type);
    for (PyTypeObject* type : {&object_type, &type_type, &enum_type}) {
        if (sibling::add_type(module, *type) < 0) {
            return -1;
        }
    }
    if (sibling::add_capsule(module, &Converters<type_type>::api, kShlIntrospexTypeCapsule) < 0 ||
        sibling::add_capsule(module, &Converters<object_type>::api, kShlIntrospexObjectCapsule) < 0) {
        return -1;
    }
    return sibling::add_capsule(module, &Converters<enum_type>::api, kShlIntrospexEnumCapsule);
}

} // namespace
} // namespace pexalo::introspex

PEXALO_SIBLING_INIT(introspex) {
    return pexalo::sibling::create_package(
        "pexalo.introspex", "Managed objects, types and enumeration values.", pexalo::introspex::add_types);
}
