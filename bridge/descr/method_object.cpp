/*
 * Implements the callable that the descriptors hand out for a C method definition. PyShCMethod_New
 * picks one of six call variants from the definition's flags and the presence of a self, and
 * tp_call merely forwards to it. Linked variants pass on the stored self, which is null for static
 * methods; unbound ones take the first argument as self after testing it against the owner.
 * Equality and hash both rest on the self's address and the C function, and must change together.
 */
#include "bridge/descr/method_object.h"

#include <cstddef>
#include <cstdint>

namespace {

PyShCMethodObject* as_method(PyObject* obj) {
    return reinterpret_cast<PyShCMethodObject*>(obj);
}

// A null or empty dictionary passes, so a call with `**{}` is accepted.
[[nodiscard]] bool no_keywords(PyShCMethodObject* m, PyObject* kwargs) {
    if (kwargs != nullptr && PyDict_Check(kwargs) && PyDict_GET_SIZE(kwargs) != 0) {
        PyErr_Format(PyExc_TypeError, "%.200s() takes no keyword arguments", m->def->ml_name);
        return false;
    }
    return true;
}

// `given` excludes the self of an unbound call. `wanted` is 0 or 1: any non-zero value is reported
// as exactly one argument.
[[nodiscard]] bool arg_count(PyShCMethodObject* m, Py_ssize_t given, Py_ssize_t wanted) {
    if (given == wanted)
        return true;
    if (wanted == 0)
        PyErr_Format(PyExc_TypeError, "%.200s() takes no arguments (%zd given)", m->def->ml_name, given);
    else
        PyErr_Format(PyExc_TypeError, "%.200s() takes exactly one argument (%zd given)", m->def->ml_name,
                     given);
    return false;
}

PyObject* call_with_args_linked(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyShCMethodObject* m = as_method(self);
    // ml_meth is typed with two parameters, but the function behind it must take three. The step
    // through `void (*)()` marks the cast as intended and keeps compilers from warning about
    // mismatched function types. Counts and keywords are left to the function itself.
    auto fn = reinterpret_cast<PyCFunctionWithKeywords>(reinterpret_cast<void (*)()>(m->def->ml_meth));
    return fn(m->self, args, kwargs);
}

PyObject* call_o_arg_linked(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyShCMethodObject* m = as_method(self);
    // The count is tested first, which makes reading item 0 valid and lets a wrong count be
    // reported before stray keywords.
    if (!arg_count(m, PyTuple_GET_SIZE(args), 1) || !no_keywords(m, kwargs))
        return nullptr;
    return m->def->ml_meth(m->self, PyTuple_GET_ITEM(args, 0));
}

PyObject* call_no_args_linked(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyShCMethodObject* m = as_method(self);
    if (!arg_count(m, PyTuple_GET_SIZE(args), 0) || !no_keywords(m, kwargs))
        return nullptr;
    // The second argument is the empty tuple here but null in the unbound variant, so the C
    // function must not depend on it.
    return m->def->ml_meth(m->self, args);
}

// The `self` of an unbound call: the first argument, which must be of the owner's type.
PyObject* unbound_self(PyShCMethodObject* m, PyObject* args) {
    if (PyTuple_GET_SIZE(args) < 1) {
        PyErr_Format(PyExc_TypeError, "unbound method %.200s() needs a 'self' argument", m->def->ml_name);
        return nullptr;
    }
    // Borrowed from `args`, which keeps it alive for the length of the call.
    PyObject* first = PyTuple_GET_ITEM(args, 0);
    return PyShDescr_CheckOwner(m->def->ml_name, m->owner, first) ? first : nullptr;
}

PyObject* call_with_args_unbound(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyShCMethodObject* m = as_method(self);
    PyObject* target = unbound_self(m, args);
    if (target == nullptr)
        return nullptr;
    // The function must not see the self among its arguments: `T.m(t, a, b)` arrives as target `t`
    // and rest `(a, b)`. The slice is a new tuple, released below whether or not the call
    // succeeded.
    PyObject* rest = PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args));
    if (rest == nullptr)
        return nullptr;
    auto fn = reinterpret_cast<PyCFunctionWithKeywords>(reinterpret_cast<void (*)()>(m->def->ml_meth));
    PyObject* result = fn(target, rest, kwargs);
    Py_DECREF(rest);
    return result;
}

PyObject* call_o_arg_unbound(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyShCMethodObject* m = as_method(self);
    PyObject* target = unbound_self(m, args);
    // The self is not counted: `T.m(t, x)` has two arguments, so 2 - 1 = 1 is tested. The
    // left-to-right order matters, as unbound_self has already ruled out an empty tuple.
    if (target == nullptr || !arg_count(m, PyTuple_GET_SIZE(args) - 1, 1) || !no_keywords(m, kwargs))
        return nullptr;
    return m->def->ml_meth(target, PyTuple_GET_ITEM(args, 1));
}

PyObject* call_no_args_unbound(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyShCMethodObject* m = as_method(self);
    PyObject* target = unbound_self(m, args);
    if (target == nullptr || !arg_count(m, PyTuple_GET_SIZE(args) - 1, 0) || !no_keywords(m, kwargs))
        return nullptr;
    return m->def->ml_meth(target, nullptr);
}

// With a null self, METH_O | METH_STATIC gives call_o_arg_linked, while METH_O alone gives
// call_o_arg_unbound. Flags with neither METH_NOARGS nor METH_O fall through to the variants that
// call with three parameters.
ternaryfunc pick_call(const PyMethodDef* def, bool has_self) {
    bool linked = has_self || (def->ml_flags & METH_STATIC) != 0;
    if (def->ml_flags & METH_NOARGS)
        return linked ? call_no_args_linked : call_no_args_unbound;
    if (def->ml_flags & METH_O)
        return linked ? call_o_arg_linked : call_o_arg_unbound;
    return linked ? call_with_args_linked : call_with_args_unbound;
}

PyObject* method_call(PyObject* self, PyObject* args, PyObject* kwargs) {
    return as_method(self)->call(self, args, kwargs);
}

PyObject* method_repr(PyObject* self) {
    PyShCMethodObject* m = as_method(self);
    // A null self covers static and unbound methods alike, so both are shown with the owner's
    // name.
    if (m->self == nullptr)
        return PyUnicode_FromFormat("<extension method %s of '%s' objects>", m->def->ml_name,
                                    m->owner->tp_name);
    return PyUnicode_FromFormat("<extension method %s of %s object at %p>", m->def->ml_name,
                                Py_TYPE(m->self)->tp_name, m->self);
}

// Rotates the address right by four bits, as the low bits of aligned addresses are mostly zero and
// would crowd hash tables: 0x1230 becomes 0x123. Minus one means an error to Python, so it is
// replaced by -2.
Py_hash_t rotated(const void* p) {
    auto bits = reinterpret_cast<std::uintptr_t>(p);
    bits = (bits >> 4) | (bits << (8 * sizeof(bits) - 4));
    auto h = static_cast<Py_hash_t>(bits);
    return h == -1 ? -2 : h;
}

// The self counts by address, so a method of an unhashable object can still be hashed.
Py_hash_t method_hash(PyObject* self) {
    PyShCMethodObject* m = as_method(self);
    Py_hash_t x = m->self == nullptr ? 0 : rotated(m->self);
    Py_hash_t y = rotated(reinterpret_cast<const void*>(m->def->ml_meth));
    Py_hash_t h = x ^ y;
    // The XOR of two valid hashes can again be -1, so the replacement is repeated.
    return h == -1 ? -2 : h;
}

PyObject* method_richcompare(PyObject* a, PyObject* b, int op) {
    // Ordering comparisons and foreign types are left to the other operand. The exact type test
    // suffices because the type lacks Py_TPFLAGS_BASETYPE and cannot be subclassed.
    if ((op != Py_EQ && op != Py_NE) || !Py_IS_TYPE(a, &wrpPye_tyds_FFFFFFFF_MethodObject) ||
        !Py_IS_TYPE(b, &wrpPye_tyds_FFFFFFFF_MethodObject))
        Py_RETURN_NOTIMPLEMENTED;
    PyShCMethodObject* x = as_method(a);
    PyShCMethodObject* y = as_method(b);
    bool equal = x->self == y->self && x->def->ml_meth == y->def->ml_meth;
    // Covers both operators: for unequal methods under `!=`, false == false gives True.
    return PyBool_FromLong(equal == (op == Py_EQ));
}

[[nodiscard]] int method_traverse(PyObject* self, visitproc visit, void* arg) {
    PyShCMethodObject* m = as_method(self);
    Py_VISIT(reinterpret_cast<PyObject*>(m->owner));
    Py_VISIT(m->self);
    return 0;
}

void method_dealloc(PyObject* self) {
    PyShCMethodObject* m = as_method(self);
    PyObject_GC_UnTrack(self);
    // Weak references are cleared while the fields are still intact, since their callbacks can run
    // arbitrary Python code.
    if (m->weakreflist != nullptr)
        PyObject_ClearWeakRefs(self);
    Py_XDECREF(reinterpret_cast<PyObject*>(m->owner));
    Py_XDECREF(m->self);
    PyObject_GC_Del(self);
}

PyObject* method_doc(PyObject* self, void*) {
    return PyShDescr_DocOf(as_method(self)->def->ml_doc);
}

PyGetSetDef method_getset[] = {
    {"__doc__", method_doc, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_FFFFFFFF_MethodObject = {
    PEXALO_TYPE_HEAD = "pexalo.svg._MethodObjectType",
    .tp_basicsize = sizeof(PyShCMethodObject),
    .tp_dealloc = method_dealloc,
    .tp_repr = method_repr,
    .tp_hash = method_hash,
    .tp_call = method_call,
    .tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC,
    .tp_traverse = method_traverse,
    .tp_richcompare = method_richcompare,
    .tp_weaklistoffset = offsetof(PyShCMethodObject, weakreflist),
    .tp_getset = method_getset,
};

PyObject* PyShCMethod_New(PyTypeObject* owner, PyMethodDef* def, PyObject* self) {
    if (PyType_Ready(&wrpPye_tyds_FFFFFFFF_MethodObject) < 0)
        return nullptr;
    auto* m = PyObject_GC_New(PyShCMethodObject, &wrpPye_tyds_FFFFFFFF_MethodObject);
    if (m == nullptr)
        return nullptr;
    // PyObject_GC_New leaves these fields unset, so all of them are filled before tracking lets
    // the collector traverse the object. `owner` and `self` are held by strong references.
    m->def = def;
    m->owner = reinterpret_cast<PyTypeObject*>(Py_NewRef(reinterpret_cast<PyObject*>(owner)));
    m->self = Py_XNewRef(self);
    m->weakreflist = nullptr;
    m->call = pick_call(def, self != nullptr);
    PyObject_GC_Track(reinterpret_cast<PyObject*>(m));
    return reinterpret_cast<PyObject*>(m);
}

bool PyShDescr_CheckOwner(const char* name, PyTypeObject* owner, PyObject* obj) {
    // `obj` must not be null, as its type is read at once; None is a valid argument and fails like
    // any other foreign object.
    if (PyObject_TypeCheck(obj, owner))
        return true;
    PyErr_Format(PyExc_TypeError, "descriptor '%s' for '%.100s' objects doesn't apply to a '%.100s' object",
                 name, owner->tp_name, Py_TYPE(obj)->tp_name);
    return false;
}

PyObject* PyShDescr_DocOf(const char* doc) {
    if (doc == nullptr || *doc == '\0')
        Py_RETURN_NONE;
    return PyUnicode_FromString(doc);
}
