#include "bridge/core/markers.h"

#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"
#include "bridge/objects/clr_object.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

using pexalo::PendingError;
using pexalo::PyRef;

namespace {

// The host markers of static types, remembered: the dictionary of a static type can't be changed from
// Python, and a marker stored here empties the cache. Used under the interpreter lock only.
struct MarkerSeen {
    PyTypeObject* type;
    int kind; // -1: no marker
};
constexpr std::size_t kMarkerCacheSize = 64;
MarkerSeen g_marker_cache[kMarkerCacheSize];

MarkerSeen& marker_slot(PyTypeObject* type) {
    return g_marker_cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kMarkerCacheSize];
}

[[nodiscard]] bool store(PyTypeObject* type, PyObject* key, PyObject* value) {
    if (type->tp_dict == nullptr) {
        PyErr_Format(PyExc_SystemError, "type %s has no dictionary", type->tp_name);
        return false;
    }
    if (PyDict_SetItem(type->tp_dict, key, value) < 0)
        return false;
    PyType_Modified(type);
    std::fill(std::begin(g_marker_cache), std::end(g_marker_cache), MarkerSeen{nullptr, -1});
    return true;
}

// A static, non-heap type whose instances are laid out as wrapper objects (at least the header and the
// handle). Python classes are heap types, so a class that copies the marker attribute never qualifies.
[[nodiscard]] bool has_wrapper_layout(PyTypeObject* type) {
    return (type->tp_flags & Py_TPFLAGS_HEAPTYPE) == 0 &&
           type->tp_basicsize >= static_cast<Py_ssize_t>(sizeof(PyClrObject));
}

// The host marker of the object's own type (borrowed), or null.
PyObject* host_marker(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    if (type->tp_dict == nullptr || !has_wrapper_layout(type))
        return nullptr;
    return PyDict_GetItemWithError(type->tp_dict, PyWrpIdMarkattr_PexaloClrHost);
}

} // namespace

bool fn_set_obj_type_host_markattr(PyTypeObject* type) {
    return store(type, PyWrpIdMarkattr_PexaloClrHost, Py_None);
}

bool fn_set_stc_type_host_markattr(PyTypeObject* type) {
    return store(type, PyWrpIdMarkattr_PexaloClrHost, Py_Ellipsis);
}

bool fn_set_castable_type_markattr(PyTypeObject* type, PyObject* value) {
    return store(type, PyWrpIdMarkattr_PexaloClrCastableObj, value);
}

bool fn_set_any_ifcs_markattr(PyTypeObject* type, PyObject* key, int count, va_list interfaces) {
    PyRef set = PyRef::steal(PySet_New(nullptr));
    if (!set)
        return false;
    for (int i = 0; i < count; ++i) {
        auto* ifc = reinterpret_cast<PyObject*>(va_arg(interfaces, PyTypeObject*));
        if (PySet_Add(set.get(), ifc) < 0)
            return false;
    }
    return store(type, key, set.get());
}

bool fn_set_additional_ifcs_markattr(PyTypeObject* type, int count, ...) {
    va_list args;
    va_start(args, count);
    bool ok = fn_set_any_ifcs_markattr(type, PyWrpIdMarkattr_AdditionalInterfaces, count, args);
    va_end(args);
    return ok;
}

bool fn_set_implicit_ifcs_markattr(PyTypeObject* type, int count, ...) {
    va_list args;
    va_start(args, count);
    bool ok = fn_set_any_ifcs_markattr(type, PyWrpIdMarkattr_ImplicitInterfaces, count, args);
    va_end(args);
    return ok;
}

bool fn_is_refobj_has_host_markattr(PyObject* obj) {
    int kind = -1;
    return fn_is_instance_has_host_markattr(obj, &kind) && kind == 0;
}

namespace {

[[nodiscard]] int marker_kind(PyObject* marker) {
    return marker == Py_None ? 0 : marker == Py_Ellipsis ? 1 : -1;
}

} // namespace

bool fn_is_instance_has_host_markattr(PyObject* obj, int* kind) {
    if (obj == nullptr)
        return false;
    PyTypeObject* type = Py_TYPE(obj);
    if (!has_wrapper_layout(type)) // Python classes among them
        return false;
    MarkerSeen& seen = marker_slot(type);
    int found;
    if (seen.type == type) {
        found = seen.kind;
    } else {
        PendingError pending = PendingError::fetch(); // the test never disturbs an error in flight
        found = marker_kind(host_marker(obj));
        PyErr_Clear();
        if (!pending.empty())
            pending.restore();
        seen = MarkerSeen{type, found};
    }
    if (found < 0)
        return false;
    *kind = found;
    return true;
}

bool fn_contains_any_ifc_markattr(PyTypeObject* type, PyObject* key, PyTypeObject* interface) {
    if (type == nullptr || type->tp_dict == nullptr)
        return false;
    PendingError pending = PendingError::fetch();
    bool found = false;
    PyObject* set = PyDict_GetItemWithError(type->tp_dict, key); // borrowed
    if (set != nullptr && PySet_Check(set))
        found = PySet_Contains(set, reinterpret_cast<PyObject*>(interface)) == 1;
    PyErr_Clear();
    if (!pending.empty())
        pending.restore();
    return found;
}

bool fn_contains_additional_ifc_markattr(PyObject* obj, PyTypeObject* interface) {
    return obj != nullptr &&
           fn_contains_any_ifc_markattr(Py_TYPE(obj), PyWrpIdMarkattr_AdditionalInterfaces, interface);
}

bool fn_contains_implicit_ifc_markattr(PyTypeObject* type, PyTypeObject* interface) {
    return fn_contains_any_ifc_markattr(type, PyWrpIdMarkattr_ImplicitInterfaces, interface);
}
