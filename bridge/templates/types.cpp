#include "bridge/templates/types.h"

#include "bridge/core/errors.h"
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/descr/descriptors.h"
#include "bridge/interop/exchange_host.h"

namespace pexalo::tpl {

PyObject* tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs, ReadyCheck ready) {
    if (!ready())
        return nullptr;
    PyObject* obj = PyType_GenericNew(type, args, kwargs);
    if (obj != nullptr)
        reinterpret_cast<PyClrObject*>(obj)->handle = nullptr;
    return obj;
}

namespace {

[[nodiscard]] int refuse(PyObject* obj, const char* name) {
    QuietRefusal& quiet = quiet_refusal();
    if (quiet.armed) {
        quiet.name = name;
        quiet.source = Py_TYPE(obj);
        return 0;
    }
    PyErr_Format(PyExc_TypeError, "can't build %s value from '%s'", name, Py_TYPE(obj)->tp_name);
    return 0;
}

// A foreign wrapper accepted after the type's readiness check and the managed assignability test.
template <class Source>
[[nodiscard]] int assignable_or_refuse(PyObject* obj, const char* name, ReadyCheck ready,
                                       bool (*assignable)(Source), Source source) {
    if (!ready())
        return 0;
    bool yes = assignable(source);
    if (PyErr_Occurred())
        return 0;
    return yes ? 1 : refuse(obj, name);
}

} // namespace

QuietRefusal& quiet_refusal() {
    static QuietRefusal state; // used under the interpreter lock only
    return state;
}

PyObject* refusal_text(const char* name, PyTypeObject* source) {
    return PyUnicode_FromFormat("can't build %s value from '%s'", name, source->tp_name);
}

int class_arg(PyObject* obj, ClrHandle* out, PyTypeObject* type, const char* name, ReadyCheck ready,
              bool (*assignable)(ClrHandle)) {
    if (obj == Py_None) {
        *out = nullptr;
        return 1;
    }
    if (PyObject_TypeCheck(obj, type)) {
        *out = reinterpret_cast<PyClrObject*>(obj)->handle;
        return 1;
    }
    ClrHandle handle = nullptr;
    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle))
        return refuse(obj, name);
    int ok = assignable_or_refuse<ClrHandle>(obj, name, ready, assignable, handle);
    if (ok)
        *out = handle;
    return ok;
}

int interface_arg(PyObject* obj, VariantArg* out, PyTypeObject* type, const char* name, ReadyCheck ready,
                  bool (*assignable)(const VariantArg*)) {
    if (obj == Py_None) {
        *out = VariantArg{VariantHandleRef, nullptr};
        return 1;
    }
    if (Py_TYPE(obj) == type) {
        *out = VariantArg{VariantHandleRef, reinterpret_cast<PyClrObject*>(obj)->handle};
        return 1;
    }
    int kind = 0;
    if (fn_is_this_module_clr_instance(obj, &kind) && fn_contains_additional_ifc_markattr(obj, type)) {
        *out = VariantArg{kind, reinterpret_cast<PyClrObject*>(obj)->handle};
        return 1;
    }
    VariantArg source{0, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &source))
        return refuse(obj, name);
    int ok = assignable_or_refuse<const VariantArg*>(obj, name, ready, assignable, &source);
    if (ok)
        *out = source;
    return ok;
}

int struct_arg(PyObject* obj, VariantArg* out, PyTypeObject* type, const char* name, ReadyCheck ready,
               bool (*assignable)(const VariantArg*)) {
    if (Py_TYPE(obj) == type) {
        *out = VariantArg{VariantHandleStc, reinterpret_cast<PyClrObject*>(obj)->handle};
        return 1;
    }
    VariantArg source{0, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &source))
        return refuse(obj, name);
    int ok = assignable_or_refuse<const VariantArg*>(obj, name, ready, assignable, &source);
    if (ok)
        *out = source;
    return ok;
}

bool refuse_index(Py_ssize_t index, const char* range) {
    PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the %s range", index, range);
    return false;
}

bool item_found(std::int32_t status) {
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, "list index out of range");
        return false;
    }
    if (status != 0 && !PyErr_Occurred())
        PyErr_Format(PyExc_RuntimeError, "the item could not be read (status %d)", static_cast<int>(status));
    return status == 0;
}

int item_stored(std::int32_t status) {
    if (status == 0 && !PyErr_Occurred())
        return 0;
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, "list index out of range");
    } else if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_RuntimeError, "the item could not be stored (status %d)",
                     static_cast<int>(status));
    }
    return -1;
}

int refuse_item_delete() {
    PyErr_SetString(PyExc_ValueError, "elements removing not supported");
    return -1;
}

int install_static_values(PyTypeObject* type, PyGetSetDef* const* values, int count) {
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) {
        PyRef descr = PyRef::steal(PyShDescr_NewStaticField(type, values[i]));
        if (!descr || PyDict_SetItemString(type->tp_dict, values[i]->name, descr.get()) < 0) {
            PyShlErr_TypeInitializationInternalError(PyShInit_AddMember, type->tp_name, values[i]->name);
            result = -1;
        }
    }
    PyType_Modified(type); // the dictionary was written behind the type's back
    return result;
}

PyObject* cast_result_none() {
    return PyShCastOpResult_New(0, nullptr);
}

PyObject* cast_result(std::int32_t status, ClrHandle out, PyTypeObject* type) {
    if (PyErr_Occurred() || status == 0) {
        // A failed cast, or a managed error: a handle handed back anyway is not kept.
        if (out != nullptr)
            ExchangeHost::get_instance()->free_instance(out);
        return PyErr_Occurred() ? nullptr : cast_result_none();
    }
    PyRef obj = PyRef::steal(fn_conv_clr_clsobj_to_py_clsobj(out, type));
    if (!obj)
        return PyErr_Occurred() ? nullptr : PyShCastOpResult_New(status, nullptr);
    return PyShCastOpResult_New(status, obj.get());
}

PyObject* type_of_result(std::int32_t status, ClrHandle out) {
    if (PyErr_Occurred()) {
        if (out != nullptr)
            ExchangeHost::get_instance()->free_instance(out);
        return nullptr;
    }
    (void)status; // a status of 0 without an error leaves a null handle, which converts to None
    return wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

PyObject* reinterpret_refused(PyObject* obj) {
    PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
                 Py_TYPE(obj)->tp_name);
    return nullptr;
}

PyObject* reinterpret_result(std::int32_t status, ClrHandle out, PyTypeObject* type) {
    if (PyErr_Occurred()) {
        if (out != nullptr)
            ExchangeHost::get_instance()->free_instance(out);
        return nullptr;
    }
    (void)status;
    return fn_conv_clr_clsobj_to_py_clsobj(out, type);
}

PyObject* cannot_convert(PyObject* obj, PyTypeObject* type) {
    PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(obj)->tp_name,
                 type->tp_name);
    return nullptr;
}

PyObject* truth_result(std::int32_t answer) {
    if (PyErr_Occurred())
        return nullptr;
    return PyBool_FromLong(answer != 0);
}

PyObject* cast_from_result(std::int32_t status, ClrHandle out) {
    if (PyErr_Occurred() || status == 0) {
        if (out != nullptr)
            ExchangeHost::get_instance()->free_instance(out);
        return PyErr_Occurred() ? nullptr : cast_result_none();
    }
    PyRef obj = PyRef::steal(wrpPyl_convcaps_clr_to_py_359C4ED8_Object(out));
    if (!obj)
        return PyErr_Occurred() ? nullptr : PyShCastOpResult_New(status, nullptr);
    return PyShCastOpResult_New(status, obj.get());
}

} // namespace pexalo::tpl
