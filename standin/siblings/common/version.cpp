// The version objects of a sibling package. They share their layout with the extension's own version
// objects, which is how the extension reads a sibling's version when it links it.
#include "bridge/abi/siblings.h"
#include "standin/siblings/common/sibling.h"

#include <cstdint>
#include <string>

namespace pexalo::sibling {
namespace {

struct VersionObject {
    PyObject_HEAD ShlVersionFields fields;
};

// The version this package is, and the oldest version its callers may have been built against.
constexpr std::int32_t kVersion[4] = {26, 9, 0, 0};
constexpr std::int32_t kThreshold[4] = {22, 6, 0, 0};

PyTypeObject version_type{};
std::string version_type_name;

VersionObject* as_version(PyObject* obj) {
    return reinterpret_cast<VersionObject*>(obj);
}

void version_dealloc(PyObject* self) {
    Py_XDECREF(as_version(self)->fields.view);
    Py_TYPE(self)->tp_free(self);
}

PyObject* version_str(PyObject* self) {
    PyObject* view = as_version(self)->fields.view;
    Py_INCREF(view);
    return view;
}

PyObject* version_repr(PyObject* self) {
    return PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name, as_version(self)->fields.view);
}

// 32-bit FNV-1a over the four numbers, little-endian, as the extension hashes its own versions.
Py_hash_t version_hash(PyObject* self) {
    const ShlVersionFields& f = as_version(self)->fields;
    std::uint32_t hash = 2166136261u;
    for (std::int32_t part : {f.major, f.minor, f.patch, f.sub}) {
        auto bits = static_cast<std::uint32_t>(part);
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((bits >> shift) & 0xFFu)) * 16777619u;
        }
    }
    Py_hash_t result = static_cast<std::int32_t>(hash);
    return result == -1 ? -2 : result;
}

int compare_parts(const ShlVersionFields& a, const ShlVersionFields& b) {
    const std::int32_t left[4] = {a.major, a.minor, a.patch, a.sub};
    const std::int32_t right[4] = {b.major, b.minor, b.patch, b.sub};
    for (int i = 0; i < 4; ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

PyObject* version_richcompare(PyObject* self, PyObject* other, int op) {
    if (Py_TYPE(other) != &version_type) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    int order = compare_parts(as_version(self)->fields, as_version(other)->fields);
    Py_RETURN_RICHCOMPARE(order, 0, op);
}

template <std::int32_t ShlVersionFields::*Part> PyObject* get_part(PyObject* self, void*) {
    return PyLong_FromLong(as_version(self)->fields.*Part);
}

PyObject* get_view(PyObject* self, void*) {
    return version_str(self);
}

PyGetSetDef version_getset[] = {
    {"major", get_part<&ShlVersionFields::major>, nullptr, nullptr, nullptr},
    {"minor", get_part<&ShlVersionFields::minor>, nullptr, nullptr, nullptr},
    {"patch", get_part<&ShlVersionFields::patch>, nullptr, nullptr, nullptr},
    {"sub", get_part<&ShlVersionFields::sub>, nullptr, nullptr, nullptr},
    {"view", get_view, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

int ready_version_type(const char* package) {
    if (version_type.tp_name == nullptr) {
        version_type_name = std::string(package) + kShlVersionTypeSuffix;
        init_type(version_type, version_type_name.c_str(), sizeof(VersionObject),
                  "A package version: major, minor, patch and sub, ordered in that order.",
                  {version_dealloc, version_repr, version_str, version_hash, version_richcompare});
        version_type.tp_getset = version_getset;
    }
    return PyType_Ready(&version_type);
}

PyObject* make_version(const std::int32_t (&parts)[4]) {
    std::string text = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
                       std::to_string(parts[2]) + "." + std::to_string(parts[3]);
    PyRef view(PyUnicode_FromString(text.c_str()));
    if (!view) {
        return nullptr;
    }
    VersionObject* obj = PyObject_New(VersionObject, &version_type);
    if (obj == nullptr) {
        return nullptr;
    }
    obj->fields = {parts[0], parts[1], parts[2], parts[3], view.release()};
    return reinterpret_cast<PyObject*>(obj);
}

int add_version_attributes(PyObject* module, const char* package) {
    if (ready_version_type(package) < 0 || add_type(module, version_type) < 0) {
        return -1;
    }
    if (add_owned(module, "VERSION", make_version(kVersion)) < 0) {
        return -1;
    }
    return add_owned(module, "_BACKWARD_COMPATIBILITY_THRESHOLD", make_version(kThreshold));
}

PyModuleDef package_def;

} // namespace

PyObject* create_package(const char* package, const char* doc, int (*fill)(PyObject* module)) {
    package_def = {PyModuleDef_HEAD_INIT, package, doc, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    PyRef module(PyModule_Create(&package_def));
    if (!module || fill(module.get()) < 0 || add_version_attributes(module.get(), package) < 0) {
        return nullptr;
    }
    return module.release();
}

} // namespace pexalo::sibling
