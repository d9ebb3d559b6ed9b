/*
 * Implements an immutable version object: four numbers that decide order, equality and hash, plus
 * a text that is only shown. Objects of our own type and of siblings' types share one memory
 * layout, so the C++ helpers read both through the same cast. That cast is unchecked, which makes
 * the layout check the step that must come before comparing or viewing an object from another
 * package.
 */
#include "bridge/core/version.h"

#include <initializer_list>

#include <cstring>
#include <structmember.h>

namespace {

PyShVersionObject* as_version(PyObject* obj) {
    return reinterpret_cast<PyShVersionObject*>(obj);
}

void version_dealloc(PyObject* self) {
    // The object owns its text, so the reference goes before the memory does.
    Py_CLEAR(as_version(self)->fields.view);
    Py_TYPE(self)->tp_free(self);
}

PyObject* version_str(PyObject* self) {
    return Py_NewRef(as_version(self)->fields.view);
}

PyObject* version_repr(PyObject* self) {
    return PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name, as_version(self)->fields.view);
}

// FNV-1a over the four numbers, each little-endian.
Py_hash_t version_hash(PyObject* self) {
    const ShlVersionFields& f = as_version(self)->fields;
    std::uint32_t h = 2166136261u;
    // The text is left out, as it is in the comparison, so versions that compare equal also hash
    // equal.
    for (std::int32_t part : {f.major, f.minor, f.patch, f.sub}) {
        auto bits = static_cast<std::uint32_t>(part);
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the lowest byte first whatever the machine's byte order, so the hash
            // is the same on every platform.
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 16777619u;
        }
    }
    Py_hash_t result = static_cast<std::int32_t>(h);
    // A tp_hash result of -1 signals an error, so h = 0xFFFFFFFF, which becomes -1 as a signed
    // number, is returned as -2.
    return result == -1 ? -2 : result;
}

[[nodiscard]] int compare_fields(const ShlVersionFields& a, const ShlVersionFields& b) {
    const std::int32_t left[] = {a.major, a.minor, a.patch, a.sub};
    const std::int32_t right[] = {b.major, b.minor, b.patch, b.sub};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    return 0;
}

PyObject* version_richcompare(PyObject* self, PyObject* other, int op) {
    // Only our exact type takes part; a sibling's version object gets NotImplemented here, though
    // PyShVersionAttr_Compare can read it.
    if (!Py_IS_TYPE(self, &wrpPye_tyds_FFFFFFFF_ModuleVersion) ||
        !Py_IS_TYPE(other, &wrpPye_tyds_FFFFFFFF_ModuleVersion))
        Py_RETURN_NOTIMPLEMENTED;
    Py_RETURN_RICHCOMPARE(compare_fields(as_version(self)->fields, as_version(other)->fields), 0, op);
}

PyMemberDef version_members[] = {
    {"major", T_INT, offsetof(PyShVersionObject, fields.major), READONLY, nullptr},
    {"minor", T_INT, offsetof(PyShVersionObject, fields.minor), READONLY, nullptr},
    {"patch", T_INT, offsetof(PyShVersionObject, fields.patch), READONLY, nullptr},
    {"sub", T_INT, offsetof(PyShVersionObject, fields.sub), READONLY, nullptr},
    {"view", T_OBJECT, offsetof(PyShVersionObject, fields.view), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

} // namespace

// There is no tp_new, and a static type derived directly from object does not inherit one, so
// Python code can't call the type to make an instance.
PyTypeObject wrpPye_tyds_FFFFFFFF_ModuleVersion = {
    PEXALO_TYPE_HEAD = "pexalo.svg._ModuleVersionType",
    .tp_basicsize = sizeof(PyShVersionObject),
    .tp_dealloc = version_dealloc,
    .tp_repr = version_repr,
    .tp_hash = version_hash,
    .tp_str = version_str,
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_richcompare = version_richcompare,
    .tp_members = version_members,
};

PyObject* PyShVersionAttr_Create(int major, int minor, int patch, int sub, const char* text) {
    PyObject* view = PyUnicode_FromString(text);
    if (view == nullptr)
        return nullptr;
    PyTypeObject* type = &wrpPye_tyds_FFFFFFFF_ModuleVersion;
    // tp_alloc is inherited when the type is readied; before that the slot is null.
    PyObject* obj = type->tp_alloc(type, 0);
    if (obj == nullptr) {
        Py_DECREF(view);
        return nullptr;
    }
    // The reference to the text moves into the object, which releases it on deallocation.
    as_version(obj)->fields = ShlVersionFields{major, minor, patch, sub, view};
    return obj;
}

int PyShVersionAttr_Compare(const int reference[4], PyObject* version) {
    const ShlVersionFields& v = as_version(version)->fields;
    // The reference has no text, and null will do because the comparison reads only the numbers.
    return compare_fields(ShlVersionFields{reference[0], reference[1], reference[2], reference[3], nullptr},
                          v);
}

PyObject* PyShVersionAttr_GetView(PyObject* version) {
    return as_version(version)->fields.view;
}

bool PyShVersionAttr_Check(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    if (type != &wrpPye_tyds_FFFFFFFF_ModuleVersion) {
        const char* name = type->tp_name;
        std::size_t n = std::strlen(name), suffix = std::strlen(kShlVersionTypeSuffix);
        // Requiring a longer name demands something before the suffix and keeps name + n - suffix
        // inside the string.
        if (n <= suffix || std::strcmp(name + n - suffix, kShlVersionTypeSuffix) != 0)
            return false;
        // A name is easy to copy, so the shape must match too. Classes written in Python are heap
        // types and are turned away here, whatever they are called.
        if ((type->tp_flags & (Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HEAPTYPE)) != 0 ||
            type->tp_basicsize != static_cast<Py_ssize_t>(sizeof(PyShVersionObject)) ||
            type->tp_itemsize != 0)
            return false;
    }
    // Read only now, since the field exists at this offset only in an object of the expected size.
    PyObject* view = as_version(obj)->fields.view;
    return view != nullptr && PyUnicode_Check(view);
}
