// The result side: a handle returned by managed code becomes a new wrapper object. Every function here
// consumes the handle: it ends up in the new object or is released at once.
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/objects/clr_object.h"
#include "bridge/objects/type_registry.h"

using pexalo::PyRef;

namespace {

PyObject* release_and_fail(void* handle) {
    ExchangeHost::get_instance()->free_instance(handle);
    return nullptr;
}

// The registered type of a result by the weak path; `failed` when asking managed code raised.
PyTypeObject* runtime_type(void* handle, std::int64_t key, bool& failed) {
    PyTypeObject* type = get_py_type_object_by_obj_weak(handle, static_cast<long>(key));
    failed = PyErr_Occurred() != nullptr;
    return type;
}

} // namespace

PyObject* fn_py_clr_type_generic_new(void* handle, PyTypeObject* type) {
    if (type == nullptr || type->tp_new == nullptr) {
        PyErr_SetString(PyExc_SystemError, "no wrapper type to hold a managed result");
        return release_and_fail(handle);
    }
    static PyObject* const no_args = PyTuple_New(0); // the interpreter's one empty tuple, kept
    if (no_args == nullptr) {
        PyErr_NoMemory();
        return release_and_fail(handle);
    }
    PyObject* obj = type->tp_new(type, no_args, nullptr);
    if (obj == nullptr)
        return release_and_fail(handle);
    auto* clr = reinterpret_cast<PyClrObject*>(obj);
    if (clr->handle != nullptr) // a type whose tp_new made a managed object of its own: that one goes
        ExchangeHost::get_instance()->free_instance(clr->handle);
    clr->handle = handle;
    return obj;
}

PyObject* fn_conv_clr_clsobj_to_py_clsobj(void* handle, PyTypeObject* type) {
    if (handle == nullptr)
        Py_RETURN_NONE;
    return fn_py_clr_type_generic_new(handle, type);
}

PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(const PyObjectOutArg& res, PyTypeObject* declared) {
    if (res.handle == nullptr)
        Py_RETURN_NONE;
    bool failed = false;
    PyTypeObject* found = runtime_type(res.handle, res.type_key, failed);
    if (failed)
        return release_and_fail(res.handle);
    bool fits = found != nullptr && fn_contains_implicit_ifc_markattr(found, declared);
    return fn_py_clr_type_generic_new(res.handle, fits ? found : declared);
}

PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(const PyCollectionArg& res, PyTypeObject* declared) {
    if (res.value == nullptr)
        Py_RETURN_NONE;
    if (res.kind == CollectionArgPyObject)
        return Py_NewRef(static_cast<PyObject*>(res.value));
    bool failed = false;
    PyTypeObject* found = runtime_type(res.value, res.type_key, failed);
    if (failed)
        return release_and_fail(res.value);
    if (found != nullptr && fn_contains_implicit_ifc_markattr(found, declared))
        return fn_py_clr_type_generic_new(res.value, found);
    void* handle = res.value;
    if (res.kind == CollectionArgClrStc) {
        // An interface wrapper is a reference wrapper: it holds a boxed copy, and the value handle goes.
        ExchangeHost* xh = ExchangeHost::get_instance();
        handle = xh->box_stc_target(res.value);
        xh->free_struct(res.value);
        if (handle == nullptr) {
            if (!PyErr_Occurred())
                PyErr_SetString(PyExc_RuntimeError, "a managed value could not be boxed");
            return nullptr;
        }
    }
    return fn_py_clr_type_generic_new(handle, declared);
}

PyObject* fn_conv_clr_absobj_to_py_absobj(const PyCollectionArg& res, PyTypeObject* declared) {
    if (res.value == nullptr)
        Py_RETURN_NONE;
    if (res.kind == CollectionArgPyObject)
        return Py_NewRef(static_cast<PyObject*>(res.value));
    bool failed = false;
    PyTypeObject* found = runtime_type(res.value, res.type_key, failed);
    if (failed)
        return release_and_fail(res.value);
    return fn_py_clr_type_generic_new(res.value, found != nullptr ? found : declared);
}

PyObject* fn_conv_clr_btpobj_to_py_btpobj(const PyCollectionArg& res, PyTypeObject* declared) {
    if (res.value == nullptr)
        Py_RETURN_NONE;
    // A Python object is handed back as it is: it is no handle and must never be held as one.
    if (res.kind == CollectionArgPyObject)
        return Py_NewRef(static_cast<PyObject*>(res.value));
    if (res.kind != CollectionArgClrStc)
        return fn_py_clr_type_generic_new(res.value, declared);
    bool failed = false;
    PyTypeObject* found = runtime_type(res.value, res.type_key, failed);
    if (failed)
        return release_and_fail(res.value);
    return fn_py_clr_type_generic_new(res.value, found != nullptr ? found : declared);
}

PyObject* fn_write_py_tpo(void* handle, long key) {
    if (handle == nullptr)
        Py_RETURN_NONE;
    PyTypeObject* type = get_py_type_object_by_obj(handle, key);
    if (type == nullptr) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_TypeError, "unknown wrapper type");
        return release_and_fail(handle);
    }
    return fn_py_clr_type_generic_new(handle, type);
}

[[nodiscard]] int fn_try_write_py_tpo(void* handle, long key, PyObject** out) {
    if (out == nullptr) {
        PyErr_SetString(PyExc_SystemError, "fn_try_write_py_tpo needs an out slot");
        release_and_fail(handle);
        return -1;
    }
    if (handle == nullptr) {
        *out = Py_NewRef(Py_None);
        return 1;
    }
    PyTypeObject* type = get_py_type_object_by_obj(handle, key);
    if (type == nullptr) {
        release_and_fail(handle);
        return PyErr_Occurred() ? -1 : 0;
    }
    PyObject* obj = fn_py_clr_type_generic_new(handle, type);
    if (obj == nullptr)
        return -1;
    *out = obj;
    return 1;
}
