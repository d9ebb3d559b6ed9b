#include "bridge/builtins/collection_args.h"

namespace pexalo::builtins {

int variant_arg(PyObject* obj, void* out) {
    return fn_conv_py_variant_to_clr_variant(obj, static_cast<VariantArg*>(out));
}

bool managed_source(PyObject* obj, VariantArg* out) {
    int kind = 0;
    if (fn_is_this_module_clr_instance(obj, &kind)) {
        out->kind = kind;
        out->value = handle_of(obj);
        return true;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(obj, out) != 0;
}

bool python_collection_arg(PyObject* obj, VariantArg* out) {
    if (PyList_Check(obj)) {
        *out = VariantArg{VariantPyObject, obj};
        return true;
    }
    if (has_sequence_length(obj)) {
        *out = VariantArg{VariantPySequence, obj};
        return true;
    }
    return false;
}

int convert_class_collection_arg(const BuiltinKind& kind, PyObject* obj, VariantArg* out,
                                 const char* managed) {
    if (obj == Py_None) {
        *out = VariantArg{VariantHandleRef, nullptr};
        return 1;
    }
    if (PyObject_TypeCheck(obj, kind.type)) {
        *out = VariantArg{VariantHandleRef, handle_of(obj)};
        return 1;
    }
    void* handle = nullptr;
    if (fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle)) {
        if (!kind.ready())
            return 0;
        // A failure of the managed test counts as a refusal, whose error replaces it.
        if (!kind.host()->btp_IsAssignable(handle) || PyErr_Occurred())
            return refuse_arg(managed, obj);
        *out = VariantArg{VariantHandleRef, handle};
        return 1;
    }
    if (python_collection_arg(obj, out))
        return 1;
    return refuse_arg(managed, obj);
}

} // namespace pexalo::builtins
