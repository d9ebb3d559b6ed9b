// Argument tests: each mirrors the refusing branch of one converter kind, and answers "refused" only where
// that branch is taken before the converter could call managed code or a Python method. A foreign wrapper
// given for a class, value type or interface is never refused here, since only the managed assignability test
// can tell.
#include "bridge/convert/scalars.h"
#include "bridge/core/markers.h"
#include "bridge/templates/call.h"

namespace pexalo::tpl {

namespace {

PyTypeObject* type_of(const Accepts& accepts) {
    return static_cast<PyTypeObject*>(const_cast<void*>(accepts.type));
}

bool is_wrapper(PyObject* obj) {
    int kind = 0;
    return fn_is_instance_has_host_markattr(obj, &kind);
}

} // namespace

bool refuses(const Accepts& accepts, PyObject* obj) {
    switch (accepts.kind) {
    case Takes::Anything:
        return false;
    case Takes::Bool:
        return !PyBool_Check(obj);
    case Takes::Integer:
        return PyShLong_Check(obj) <= 0;
    case Takes::Float:
        return !PyFloat_Check(obj);
    case Takes::String:
        return obj != Py_None && !PyUnicode_Check(obj);
    case Takes::Class:
        return obj != Py_None && !PyObject_TypeCheck(obj, type_of(accepts)) &&
               !fn_is_refobj_has_host_markattr(obj);
    case Takes::Interface:
        return obj != Py_None && Py_TYPE(obj) != type_of(accepts) && !is_wrapper(obj);
    case Takes::Struct:
        return Py_TYPE(obj) != type_of(accepts) && (obj == Py_None || !is_wrapper(obj));
    case Takes::Enum: {
        PyObject* cls = *static_cast<PyObject* const*>(accepts.type);
        return cls == nullptr || !PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(cls));
    }
    }
    return false;
}

} // namespace pexalo::tpl
