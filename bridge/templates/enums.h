// Enumerations: enum.IntFlag classes made during the import, their converters and their eight builtins.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"
#include "bridge/startup/sibling_links.h"
#include "bridge/templates/call.h"
#include "bridge/templates/enum_class.h"
#include "bridge/templates/ready.h"
#include "bridge/templates/types.h"

#include <cstdint>
#include <limits>

namespace pexalo::tpl {

struct EnumBuiltin {
    PyMethodDef* def;
    bool is_static;
};

// Makes the class `name` of the module `module_name` from its members, stores it in `*holder` (which keeps
// a reference of its own, in place of any earlier class), marks it castable and installs its builtins: a new
// reference, or NULL with the error set.
PyObject* make_enum(PyObject** holder, const char* module_name, const char* name, const EnumMember* members,
                    int count, const EnumBuiltin* builtins, int builtin_count);

// The member for a value: what the class makes of it (a member, a combination or a pseudo-member).
PyObject* enum_member(PyObject* cls, long long value, bool is_unsigned);

// The value of an enumeration object, which must fit [low, high]: OverflowError "value '%lld' is out of the
// <range> range" otherwise, so that a value never turns into another member.
[[nodiscard]] bool enum_value(PyObject* obj, long long low, long long high, const char* range,
                              long long* out);

template <class E> const char* range_name() {
    if constexpr (std::is_same_v<E, std::uint8_t>)
        return "UINT8";
    else if constexpr (std::is_same_v<E, std::uint16_t>)
        return "UINT16";
    else
        return "INT32";
}

template <class E> [[nodiscard]] bool enum_value_of(PyObject* obj, E* out) {
    long long value = 0;
    if (!enum_value(obj, std::numeric_limits<E>::min(), std::numeric_limits<E>::max(), range_name<E>(),
                    &value))
        return false;
    *out = static_cast<E>(value);
    return true;
}

// The value of an enumeration object cut to the width of E, for an entry that asks only which managed type
// the value is of: every value, a combination that the width cannot hold included, is of the enumeration's
// type. Only a value that a C long (unsigned for the unsigned widths) cannot hold fails, with the
// interpreter's OverflowError.
template <class E> [[nodiscard]] bool enum_value_cut(PyObject* obj, E* out) {
    if constexpr (std::numeric_limits<E>::is_signed) {
        long value = PyLong_AsLong(obj);
        if (value == -1 && PyErr_Occurred())
            return false;
        *out = static_cast<E>(value);
    } else {
        unsigned long value = PyLong_AsUnsignedLong(obj);
        if (value == static_cast<unsigned long>(-1) && PyErr_Occurred())
            return false;
        *out = static_cast<E>(value);
    }
    return true;
}

// Argument converter: only members of the class (or of a subclass).
[[nodiscard]] int enum_refused(PyObject* obj, const char* name);
template <class E>
[[nodiscard]] int enum_arg(PyObject* obj, std::int32_t* out, PyObject* cls, const char* name) {
    if (cls == nullptr || !PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(cls)))
        return enum_refused(obj, name);
    E value{};
    if (!enum_value_of<E>(obj, &value))
        return 0;
    *out = static_cast<std::int32_t>(value);
    return 1;
}

PyObject* enum_cast_result(std::int32_t status, PyObject* cls, long long value, bool is_unsigned);
PyObject* enum_value_result(std::int32_t status, PyObject* cls, long long value, bool is_unsigned);
PyObject* handle_result(std::int32_t status, ClrHandle out, ShlHandleToPy convert);

// T: Value, host(), cls(), ready().
template <class T> struct EnumBuiltins {
    using E = typename T::Value;
    static constexpr bool is_unsigned = !std::numeric_limits<E>::is_signed;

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
        E value{};
        std::int32_t status = T::host().btp_CastTo(&source, &value);
        return enum_cast_result(status, T::cls(), value, is_unsigned);
    }
    static PyObject* cast_as(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        ClrHandle source = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &source))
            return cast_result_none();
        E value{};
        std::int32_t status = T::host().btp_CastAs(source, &value);
        return enum_cast_result(status, T::cls(), value, is_unsigned);
    }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) {
        if (!T::ready())
            return nullptr;
        void* source = nullptr;
        if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &source))
            return reinterpret_refused(obj);
        E value{};
        std::int32_t status = T::host().btp_ReInterpretObj(source, &value);
        return enum_value_result(status, T::cls(), value, is_unsigned);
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
    static PyObject* get_type(PyObject* self, PyObject*) {
        if (!T::ready())
            return nullptr;
        E value{};
        if (!enum_value_cut<E>(self, &value))
            return nullptr;
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_GetType(value, &out);
        return handle_result(status, out, wrpPyl_convcaps_clr_to_py_C08ECFAB_Type);
    }
    static PyObject* as_uni_enum(PyObject* self, PyObject*) {
        if (!T::ready())
            return nullptr;
        E value{};
        if (!enum_value_of<E>(self, &value))
            return nullptr;
        ClrHandle out = nullptr;
        std::int32_t status = T::host().btp_AsUniEnum(value, &out);
        return handle_result(status, out, wrpPyl_convcaps_clr_to_py_738AFABA_Enum);
    }
};

} // namespace pexalo::tpl
