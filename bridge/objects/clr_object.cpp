// Slot functions shared by every wrapper type. The reference and value twins differ only in the managed
// operations they call, so each slot is written once over a small table of those operations.
#include "bridge/objects/clr_object.h"

#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/interop/object_host.h"
#include "bridge/startup/sibling_links.h"

using pexalo::PendingError;

namespace {

// Both tables are filled by position, so a new operation has to go into the same place in each.
struct ManagedOps {
    int (ObjectHost::*to_string)(void*, PyObject**) const;
    int (ObjectHost::*hash)(void*) const;
    bool (ObjectHost::*equals)(void*, VariantArg*) const;
    int (ObjectHost::*get_type)(void*, void**) const;
};

constexpr ManagedOps kRefOps = {&ObjectHost::to_string_of_obj, &ObjectHost::get_hash_code_of_obj,
                                &ObjectHost::equals_of_obj, &ObjectHost::get_obj_type};
constexpr ManagedOps kStcOps = {&ObjectHost::to_string_of_stc, &ObjectHost::get_hash_code_of_stc,
                                &ObjectHost::equals_of_stc, &ObjectHost::get_stc_type};

void*& handle_of(PyObject* self) {
    return reinterpret_cast<PyClrObject*>(self)->handle;
}

// A null handle, as in an object whose construction failed, skips the release and only the memory
// goes. The slot is cleared first, so nothing that runs during the release finds a handle that is
// being given up.
void dealloc(PyObject* self, const ManagedOps& ops) {
    if (void* handle = handle_of(self)) {
        handle_of(self) = nullptr;
        // A deallocation may run while an error is in flight, and must neither lose it nor leave its own.
        // Its own is reported with the type: the hook would keep the dying object alive, and freeing it
        // again when the hook let go of it would free it twice.
        PendingError pending = PendingError::fetch();
        // The table's address tells value types from the rest, so `ops` must be one of the two
        // constants: a copy of kStcOps would be released as a reference. While calls convert
        // arguments, the handle may be queued instead of freed here.
        pexalo::release_wrapper_handle(handle, &ops == &kStcOps);
        if (PyErr_Occurred())
            PyErr_WriteUnraisable(reinterpret_cast<PyObject*>(Py_TYPE(self)));
        if (!pending.empty())
            pending.restore();
    }
    Py_TYPE(self)->tp_free(self);
}

Py_hash_t hash(PyObject* self, const ManagedOps& ops) {
    Py_hash_t code = (ObjectHost::get_instance()->*ops.hash)(handle_of(self));
    // Any int is a valid hash code, so only a pending error tells failure.
    if (PyErr_Occurred())
        return -1;
    // Python reserves -1 for a failed hash. A managed code of -1 becomes -2 and merely collides
    // with a real -2; equality still separates the two.
    return code == -1 ? -2 : code;
}

PyObject* richcompare(PyObject* self, PyObject* other, int op, const ManagedOps& ops) {
    if (op != Py_EQ && op != Py_NE)
        Py_RETURN_NOTIMPLEMENTED;
    // An object equals itself without managed code being asked, whatever its Equals would answer.
    if (other == self)
        return PyBool_FromLong(op == Py_EQ);
    // None leaves the kind at 0 and the value null, so it reaches the managed Equals as a null.
    // Any other object that is not a wrapper gives NotImplemented, and Python tries the other
    // operand.
    VariantArg variant{0, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_handle(other, &variant))
        Py_RETURN_NOTIMPLEMENTED;
    bool equal = (ObjectHost::get_instance()->*ops.equals)(handle_of(self), &variant);
    if (PyErr_Occurred())
        return nullptr;
    // For `!=` with equal false, both sides are false and the result is True.
    return PyBool_FromLong((op == Py_EQ) == equal);
}

PyObject* text_form(PyObject* self, const ManagedOps& ops) {
    // An error already pending is set aside, since the checks below would take it for one raised
    // here.
    PendingError pending = PendingError::fetch();
    PyObject* text = nullptr;
    int status = (ObjectHost::get_instance()->*ops.to_string)(handle_of(self), &text);
    PyObject* result = nullptr;
    if (status == 1 && text != nullptr)
        result = text;
    else if (!PyErr_Occurred())
        result = PyUnicode_FromFormat("<%s object at %p>", Py_TYPE(self)->tp_name, self);
    if (!pending.empty()) {
        if (PyErr_Occurred())
            PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
        pending.restore();
    }
    return result;
}

PyObject* get_type(PyObject* self, const ManagedOps& ops) {
    void* type_handle = nullptr;
    int status = (ObjectHost::get_instance()->*ops.get_type)(handle_of(self), &type_handle);
    if (status == 0 && PyErr_Occurred())
        return nullptr;
    // The type handle is owned here until the converter takes it, so this exit has to free it.
    if (wrpPyl_convcaps_clr_to_py_C08ECFAB_Type == nullptr) {
        ExchangeHost::get_instance()->free_instance(type_handle);
        PyErr_SetString(PyExc_RuntimeError, "the Type converter of pexalo.introspex is not linked");
        return nullptr;
    }
    return wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type_handle);
}

} // namespace

// The address of this function also marks a type as a reference wrapper:
// fn_is_this_module_clr_instance compares tp_dealloc with it, and with wrapClrStruct_tp_dealloc
// for value types.
void wrapClrObject_tp_dealloc(PyObject* self) {
    dealloc(self, kRefOps);
}
Py_hash_t wrapClrObject_hash(PyObject* self) {
    return hash(self, kRefOps);
}
PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op) {
    return richcompare(self, other, op, kRefOps);
}
PyObject* wrapClrObject_str(PyObject* self) {
    return text_form(self, kRefOps);
}
PyObject* wrapClrObject_get_type(PyObject* self, PyObject*) {
    return get_type(self, kRefOps);
}

// Only construction from Python ends here. Managed results can still be wrapped in such a type,
// because fn_py_clr_type_generic_new calls tp_new and never tp_init.
int wrapClrObject_tp_init_fault(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "type has no available constructor");
    return -1;
}

void wrapClrStruct_tp_dealloc(PyObject* self) {
    dealloc(self, kStcOps);
}
Py_hash_t wrapClrStruct_hash(PyObject* self) {
    return hash(self, kStcOps);
}
PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op) {
    return richcompare(self, other, op, kStcOps);
}
PyObject* wrapClrStruct_str(PyObject* self) {
    return text_form(self, kStcOps);
}
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject*) {
    return get_type(self, kStcOps);
}
