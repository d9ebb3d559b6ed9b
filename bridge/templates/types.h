// Wrapper types: object creation, the argument converters of classes, value types and interfaces, item
// slots, static values, and the builtin members every type carries.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"
#include "bridge/startup/sibling_links.h"
#include "bridge/templates/results.h"

#include <cstdint>
#include <limits>

namespace pexalo::tpl {

using ReadyCheck = bool (*)();

// tp_new of every wrapper type: the readiness check, then an object holding no handle.
PyObject* tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs, ReadyCheck ready);

// The result converter of a class or value type: a handle (null: None) as a new wrapper of exactly `type`, a
// generated wrapper type (tp_new the one above, no GC, the size of PyClrObject, freed by PyObject_Free). It
// does what a call of that tp_new does, the readiness check and the allocation, without the calls through the
// type or the zeroing of a header that is written at once: this is the path of every property that returns a
// new wrapper. Consumes the handle.
inline PyObject* wrapper_result(ClrHandle handle, PyTypeObject* type, ReadyCheck ready, bool value_type) {
    if (handle == nullptr)
        Py_RETURN_NONE;
    if (!ready())
        return drop_handle(handle, value_type);
    auto* obj = static_cast<PyClrObject*>(PyObject_Malloc(sizeof(PyClrObject)));
    if (obj == nullptr) {
        PyErr_NoMemory();
        return drop_handle(handle, value_type);
    }
    obj->handle = handle;
    return PyObject_Init(reinterpret_cast<PyObject*>(obj), type);
}

// Argument converters ("O&"): 1 with the handle or record filled, 0 with TypeError (or the readiness error).
[[nodiscard]] int class_arg(PyObject* obj, ClrHandle* out, PyTypeObject* type, const char* name,
                            ReadyCheck ready, bool (*assignable)(ClrHandle));
[[nodiscard]] int interface_arg(PyObject* obj, VariantArg* out, PyTypeObject* type, const char* name,
                                ReadyCheck ready, bool (*assignable)(const VariantArg*));
[[nodiscard]] int struct_arg(PyObject* obj, VariantArg* out, PyTypeObject* type, const char* name,
                             ReadyCheck ready, bool (*assignable)(const VariantArg*));

// A wrapper converter that refuses while a quiet refusal is armed raises nothing: it records what its message
// would name, and the overload trial makes the text only if every overload fails. Armed by the trial around
// one converter at a time; such a converter calls no Python code between arming and refusing.
struct QuietRefusal {
    bool armed;
    const char* name;     // the parameter's type
    PyTypeObject* source; // the refused argument's type; null until a refusal
};
QuietRefusal& quiet_refusal();
// "can't build <name> value from '<source>'", as the converter would have raised it.
PyObject* refusal_text(const char* name, PyTypeObject* source);

// Item slots: the index must fit the managed indexer (OverflowError "the index (%zi) is out of the <range>
// range"); status 0 is an item, 2 IndexError "list index out of range", anything else the managed error.
// Statuses as everywhere in the bridge: true when done, false with the Python error raised.
[[nodiscard]] bool refuse_index(Py_ssize_t index, const char* range);
template <class Index> [[nodiscard]] bool index_fits(Py_ssize_t index, const char* range) {
    if constexpr (std::numeric_limits<Index>::is_signed) {
        long long value = index;
        if (value < std::numeric_limits<Index>::min() || value > std::numeric_limits<Index>::max())
            return refuse_index(index, range);
    } else {
        if (index < 0 || static_cast<unsigned long long>(index) > std::numeric_limits<Index>::max())
            return refuse_index(index, range);
    }
    return true;
}
[[nodiscard]] bool item_found(std::int32_t status);
[[nodiscard]] int item_stored(std::int32_t status);
[[nodiscard]] int refuse_item_delete();

// Installs the static values of a class as field descriptors of its own dictionary (code -1020).
[[nodiscard]] int install_static_values(PyTypeObject* type, PyGetSetDef* const* values, int count);

// Shared pieces of the builtins.
PyObject* cast_result(std::int32_t status, ClrHandle out, PyTypeObject* type);
PyObject* cast_result_none();
PyObject* type_of_result(std::int32_t status, ClrHandle out);
PyObject* reinterpret_result(std::int32_t status, ClrHandle out, PyTypeObject* type);
PyObject* reinterpret_refused(PyObject* obj);
PyObject* cannot_convert(PyObject* obj, PyTypeObject* type);
PyObject* truth_result(std::int32_t answer);

// The builtins of a class (T: host(), type(), ready()).
template <class T> struct ClassBuiltins {
    static PyObject* type_of(PyObject*, PyObject*) {
        if (!T::ready())
            return nullptr;
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_TypeOf(&out);
        return type_of_result(status, out);
    }
    static PyObject* cast_to(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        VariantArg source{0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_handle(obj, &source))
            return cast_result_none();
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_CastTo(&source, &out);
        return cast_result(status, out, T::type());
    }
    static PyObject* cast_as(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        ClrHandle source = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &source))
            return cast_result_none();
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_CastAs(source, &out);
        return cast_result(status, out, T::type());
    }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        void* source = nullptr;
        if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &source))
            return reinterpret_refused(obj);
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_ReInterpretObj(source, &out);
        return reinterpret_result(status, out, T::type());
    }
    static PyObject* is_assignable(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        ClrHandle source = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &source))
            Py_RETURN_FALSE;
        return truth_result(T::host().btp_IsAssignable(source));
    }
    static PyObject* cast_from(PyObject*, PyObject*) { return cast_result_none(); }
};

// A value type: its casts and assignability test take the source as a tagged value of either kind.
template <class T> struct StructBuiltins : ClassBuiltins<T> {
    static PyObject* cast_as(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        VariantArg source{0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &source))
            return cast_result_none();
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_CastAs(&source, &out);
        return cast_result(status, out, T::type());
    }
    static PyObject* is_assignable(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        VariantArg source{0, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &source))
            Py_RETURN_FALSE;
        return truth_result(T::host().btp_IsAssignable(&source));
    }
};

// An interface: as a value type for casts, and no reinterpretation at all.
template <class T> struct InterfaceBuiltins : StructBuiltins<T> {
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) { return cannot_convert(obj, T::type()); }
};

// A static class: only its type object comes from managed code.
template <class T> struct StaticBuiltins {
    static PyObject* type_of(PyObject* a, PyObject* b) { return ClassBuiltins<T>::type_of(a, b); }
    static PyObject* cast_to(PyObject*, PyObject*) { return cast_result_none(); }
    static PyObject* cast_as(PyObject*, PyObject*) { return cast_result_none(); }
    static PyObject* cast_from(PyObject*, PyObject*) { return cast_result_none(); }
    static PyObject* is_assignable(PyObject*, PyObject*) { Py_RETURN_FALSE; }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) { return cannot_convert(obj, T::type()); }
};

// The managed _cast_from (MimeType, UnitType): an introspex Type in, an introspex Object in the cast result.
PyObject* cast_from_result(std::int32_t status, ClrHandle out);
template <class T> struct ManagedCastFrom {
    static PyObject* cast_from(PyObject* self, PyObject* obj) {
        void* type = nullptr;
        if (!wrpPyl_trancaps_py_to_clr_C08ECFAB_Type(obj, &type)) {
            PyErr_Format(PyExc_TypeError, "_cast_from() expects a .Net Type argument, got a %.100s object",
                         Py_TYPE(obj)->tp_name);
            return nullptr;
        }
        ClrHandle out = nullptr;
        std::int32_t status =
            T::host().btp_CastFrom(reinterpret_cast<PyClrObject*>(self)->handle, type, &out);
        return cast_from_result(status, out);
    }
};

} // namespace pexalo::tpl
