#include "generic/frame.h"

#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/collection_ops.h"
#include "bridge/builtins/frame.h"
#include "bridge/builtins/type_record.h"

#include "bridge/abi/builtin_tables.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/core/markers.h"
#include "bridge/objects/clr_object.h"
#include "bridge/startup/sibling_links.h"

namespace pexalo::generic {

namespace {

PyObject* not_castable() {
    return PyShCastOpResult_New(0, nullptr);
}

void* handle_of(PyObject* obj) {
    return reinterpret_cast<PyClrObject*>(obj)->handle;
}

// The cast result for a status of a cast entry point: the new object wrapped as the unit's type.
PyObject* cast_result(const UnitFrame& unit, int32_t status, void* out) {
    if (status == -1 && PyErr_Occurred())
        return nullptr;
    if (status == 0)
        return not_castable();
    PyObject* wrapper = fn_conv_clr_clsobj_to_py_clsobj(out, unit.type);
    if (wrapper == nullptr)
        return PyErr_Occurred() ? nullptr : PyShCastOpResult_New(status, nullptr);
    PyObject* result = PyShCastOpResult_New(status, wrapper);
    Py_DECREF(wrapper);
    return result;
}

} // namespace

std::string support_type_name(const char* stem, const char* hash) {
    return std::string(stem) + "_" + hash;
}

GenericHost::GenericHost(const char* stem, const char* hash, std::initializer_list<const char*> own,
                         Builtins builtins)
    : m_support_type(support_type_name(stem, hash)) {
    std::size_t index = 0;
    for (const char* name : own)
        if (!bind(name, index++))
            return;
    auto builtin = [&](const char* name, std::size_t& position) {
        position = index;
        return bind(name, index++);
    };
    switch (builtins) {
    case Builtins::None:
        return;
    case Builtins::Assignable:
        builtin("btp_IsAssignable", m_is_assignable);
        return;
    case Builtins::Interface:
        builtin("btp_TypeOf", m_type_of) && builtin("btp_CastTo", m_cast_to) &&
            builtin("btp_CastAs", m_cast_as) && builtin("btp_IsAssignable", m_is_assignable);
        return;
    case Builtins::Class:
        builtin("btp_TypeOf", m_type_of) && builtin("btp_CastTo", m_cast_to) &&
            builtin("btp_ReInterpretObj", m_reinterpret) && builtin("btp_CastAs", m_cast_as) &&
            builtin("btp_IsAssignable", m_is_assignable);
        return;
    }
}

bool GenericHost::bind(const char* name, std::size_t index) {
    return bind_entry(m_support_type.c_str(), name, &m_slots[index]);
}

int32_t GenericHost::btp_TypeOf(void** out) const {
    return slot<abi::BtpTypeOfFn>(m_type_of)(out);
}
int32_t GenericHost::btp_CastTo(const VariantArg* source, void** out) const {
    return slot<abi::BtpCastFn>(m_cast_to)(source, out);
}
int32_t GenericHost::btp_CastAs(const VariantArg* source, void** out) const {
    return slot<abi::BtpCastFn>(m_cast_as)(source, out);
}
int32_t GenericHost::btp_CastAs(void* object, void** out) const {
    return slot<abi::BtpReInterpretObjFn>(m_cast_as)(object, out);
}
int32_t GenericHost::btp_ReInterpretObj(void* object, void** out) const {
    return slot<abi::BtpReInterpretObjFn>(m_reinterpret)(object, out);
}
int32_t GenericHost::btp_IsAssignable(VariantArg* value) const {
    return slot<abi::BtpIsAssignableIfcFn>(m_is_assignable)(value);
}
int32_t GenericHost::btp_IsAssignable(void* object) const {
    return slot<abi::BtpIsAssignableClsFn>(m_is_assignable)(object);
}

PyObject* unit_tp_new(const UnitFrame& unit, PyTypeObject* type) {
    if (!unit.ready())
        return nullptr;
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr)
        reinterpret_cast<PyClrObject*>(self)->handle = nullptr;
    return self;
}

PyObject* unit_type_of(const UnitFrame& unit) {
    if (!unit.ready())
        return nullptr;
    void* out = nullptr;
    if (unit.host().btp_TypeOf(&out) == 0 && PyErr_Occurred())
        return nullptr;
    return wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

PyObject* unit_cast_to(const UnitFrame& unit, PyObject* obj) {
    if (!unit.ready())
        return nullptr;
    VariantArg source{};
    if (!fn_conv_py_obj_to_clr_gen_handle(obj, &source))
        return not_castable();
    void* out = nullptr;
    int32_t status = unit.host().btp_CastTo(&source, &out);
    return cast_result(unit, status, out);
}

PyObject* unit_cast_as(const UnitFrame& unit, PyObject* obj) {
    if (!unit.ready())
        return nullptr;
    void* out = nullptr;
    if (unit.class_shape) {
        // Only a reference wrapper's bare handle is offered.
        void* handle = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle))
            return not_castable();
        int32_t status = unit.host().btp_CastAs(handle, &out);
        return cast_result(unit, status, out);
    }
    VariantArg source{};
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &source))
        return not_castable();
    int32_t status = unit.host().btp_CastAs(&source, &out);
    return cast_result(unit, status, out);
}

PyObject* unit_reinterpret_obj(const UnitFrame& unit, PyObject* obj) {
    auto call = [](const void* context, void* object, void** out) {
        return static_cast<const UnitFrame*>(context)->host().btp_ReInterpretObj(object, out);
    };
    return reinterpret_managed_object(unit.type, unit.class_shape, unit.ready, call, &unit, obj);
}

PyObject* unit_is_assignable(const UnitFrame& unit, PyObject* obj) {
    if (!unit.ready())
        return nullptr;
    int32_t answer = 0;
    if (unit.class_shape) {
        void* handle = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle))
            Py_RETURN_FALSE;
        answer = unit.host().btp_IsAssignable(handle);
    } else {
        VariantArg value{};
        if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &value))
            Py_RETURN_FALSE;
        answer = unit.host().btp_IsAssignable(&value);
    }
    if (PyErr_Occurred())
        return nullptr;
    return PyBool_FromLong(answer != 0);
}

namespace {

// Step 5: the Python object itself, borrowed for the call.
bool python_arg(PythonSide side, PyObject* obj, VariantArg* out) {
    if (side == PythonSide::Collection)
        return builtins::python_collection_arg(obj, out);
    if (!PyShlObject_HasIter(obj))
        return false;
    *out = VariantArg{VariantPyObject, obj};
    return true;
}

} // namespace

int convert_unit_arg(const UnitFrame& unit, const ConverterShape& shape, PyObject* obj, VariantArg* out) {
    if (obj == Py_None) {
        *out = VariantArg{VariantHandleRef, nullptr};
        return 1;
    }
    if ((shape.own == OwnType::Exact && Py_TYPE(obj) == unit.type) ||
        (shape.own == OwnType::Subtype && PyObject_TypeCheck(obj, unit.type))) {
        *out = VariantArg{VariantHandleRef, handle_of(obj)};
        return 1;
    }
    int kind = 0;
    if (shape.declared && fn_is_this_module_clr_instance(obj, &kind) &&
        fn_contains_additional_ifc_markattr(obj, unit.type)) {
        *out = VariantArg{kind, handle_of(obj)};
        return 1;
    }
    VariantArg wrapper{};
    void* handle = nullptr;
    bool is_wrapper = shape.any_wrapper ? fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &wrapper) != 0
                                        : fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle) != 0;
    if (is_wrapper) {
        if (!unit.ready())
            return 0;
        int32_t assignable =
            shape.any_wrapper ? unit.host().btp_IsAssignable(&wrapper) : unit.host().btp_IsAssignable(handle);
        // A managed failure inside the test reads as a refusal, whose TypeError replaces it.
        if (assignable == 0 || PyErr_Occurred())
            return refuse_arg(shape.managed, obj);
        *out = shape.any_wrapper ? wrapper : VariantArg{VariantHandleRef, handle};
        return 1;
    }
    if (python_arg(shape.python, obj, out))
        return 1;
    return refuse_arg(shape.managed, obj);
}

PyTypeObject unit_type_record(const char* name, PyMethodDef* methods, newfunc tp_new, getiterfunc iter) {
    PyTypeObject type = builtin_type_record(name, sizeof(PyClrObject), methods, tp_new);
    type.tp_iter = iter;
    return type;
}

} // namespace pexalo::generic
