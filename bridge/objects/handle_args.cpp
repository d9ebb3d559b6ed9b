// The argument side: recognising wrapper objects and taking the handle they hold. Nothing here raises.
#include "bridge/core/markers.h"
#include "bridge/objects/clr_object.h"

bool fn_is_this_module_clr_instance(PyObject* obj, int* kind) {
    destructor dealloc = Py_TYPE(obj)->tp_dealloc;
    if (dealloc == wrapClrObject_tp_dealloc) {
        *kind = 0;
        return true;
    }
    if (dealloc == wrapClrStruct_tp_dealloc) {
        *kind = 1;
        return true;
    }
    return false;
}

int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, void** handle) {
    if (obj == nullptr || obj == Py_None || !fn_is_refobj_has_host_markattr(obj))
        return 0;
    *handle = reinterpret_cast<PyClrObject*>(obj)->handle;
    return 1;
}

int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out) {
    int kind = 0;
    if (obj == nullptr || obj == Py_None || !fn_is_instance_has_host_markattr(obj, &kind))
        return 0;
    out->kind = kind;
    out->value = reinterpret_cast<PyClrObject*>(obj)->handle;
    return 1;
}

int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out) {
    if (obj == Py_None) {
        out->value = nullptr;
        return 1;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(obj, out);
}

bool pexalo::ArgumentHandles::refuse_released() {
    PyErr_SetString(PyExc_RuntimeError,
                    "an object given to this call was re-initialised while its arguments were converted");
    return false;
}
