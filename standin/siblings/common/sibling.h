// Helpers shared by the sibling packages: an owning reference, static type set-up and module
// attributes. Each package links its own copy, so nothing here is shared at run time.
#pragma once

#include <Python.h>

#include <utility>

// The module entry. Symbols are hidden by default, and older interpreters' PyMODINIT_FUNC does not
// export the entry by itself.
#define PEXALO_SIBLING_INIT(name) extern "C" __attribute__((visibility("default"))) PyObject* PyInit_##name()

namespace pexalo::sibling {

// Owns one strong reference (or none).
class PyRef {
public:
    PyRef() = default;
    explicit PyRef(PyObject* owned) : obj_(owned) {}
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    PyRef(PyRef&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
    PyRef& operator=(PyRef&& other) noexcept {
        std::swap(obj_, other.obj_);
        return *this;
    }
    ~PyRef() { Py_XDECREF(obj_); }

    PyObject* get() const { return obj_; }
    PyObject* release() { return std::exchange(obj_, nullptr); }
    explicit operator bool() const { return obj_ != nullptr; }

private:
    PyObject* obj_ = nullptr;
};

// The slots every type of the packages has; `str` may be null (the repr serves).
struct ValueSlots {
    destructor dealloc;
    reprfunc repr;
    reprfunc str;
    hashfunc hash;
    richcmpfunc richcompare;
};

// Fills the common fields of a static type record: no constructor, no subclassing, no garbage
// collection unless the caller adds the flags and slots.
void init_type(PyTypeObject& type, const char* name, Py_ssize_t basicsize, const char* doc,
               const ValueSlots& slots);

// Adds `owned` to the module under `name`; the reference is given up in every case. -1 on failure.
int add_owned(PyObject* module, const char* name, PyObject* owned);

// Readies `type` and adds it to the module under its short name. -1 on failure.
int add_type(PyObject* module, PyTypeObject& type);

// Adds a capsule over `table` named `full_name` ("<package>.<attribute>") under its attribute name.
int add_capsule(PyObject* module, const void* table, const char* full_name);

// Deallocation of an object that holds no references.
inline void plain_dealloc(PyObject* self) {
    Py_TYPE(self)->tp_free(self);
}

// Creates the package's module (single-phase): `fill` adds its contents, then come the version type
// "<package>._ModuleVersionType", VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD. NULL on failure.
PyObject* create_package(const char* package, const char* doc, int (*fill)(PyObject* module));

} // namespace pexalo::sibling
