#include "bridge/builtins/frame.h"

#include "bridge/core/errors.h"
#include "bridge/core/markers.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/interop/missing_method.h"
#include "bridge/objects/clr_object.h"
#include "bridge/startup/sibling_links.h"
#include "host/host_environment.h"

#include <span>

namespace pexalo {

namespace {

constexpr const char* kInterfaceBuiltins[] = {"btp_IsAssignable", "btp_TypeOf", "btp_CastTo", "btp_CastAs"};
constexpr const char* kClassBuiltins[] = {"btp_IsAssignable", "btp_TypeOf", "btp_CastTo",
                                          "btp_ReInterpretObj", "btp_CastAs"};
// Positions within the builtin tail.
enum : std::size_t { kIsAssignable = 0, kTypeOf = 1, kCastTo = 2 };

PyObject* failed_cast() {
    return PyShCastOpResult_New(0, nullptr);
}

void* handle_of(PyObject* obj) {
    return reinterpret_cast<PyClrObject*>(obj)->handle;
}

} // namespace

SupportTypeBinding::SupportTypeBinding() : m_assembly(ExchangeHost::get_instance()->get_assembly_name()) {}

bool SupportTypeBinding::bind_entry(const char* support_type, const char* name, void** slot) {
    int code = HostEnvironment::kNotReady;
    try {
        if (HostEnvironment* host =
                HostEnvironment::instance(nullptr, false, nullptr, nullptr, nullptr, nullptr))
            code = host->try_create_delegate(m_assembly, support_type, name, slot);
    } catch (...) {
        // The runtime host reports by throwing; here that is one more reason the entry point is missing.
    }
    if (code == 0)
        return true;
    *slot = nullptr;
    m_message = missing_method_error_message(m_assembly, support_type, name, code);
    m_not_valid = true;
    return false;
}

BuiltinHost::BuiltinHost(const char* support_type, std::span<const char* const> own, BuiltinFamily family)
    : m_family(family) {
    m_builtin_base = own.size();
    std::size_t index = 0;
    for (const char* name : own)
        if (!bind_entry(support_type, name, &m_slots[index++]))
            return;
    for (const char* name : family == BuiltinFamily::Interface
                                ? std::span<const char* const>(kInterfaceBuiltins)
                                : std::span<const char* const>(kClassBuiltins))
        if (!bind_entry(support_type, name, &m_slots[index++]))
            return;
}

int32_t BuiltinHost::btp_IsAssignable(VariantArg* value) const {
    return builtin<abi::BtpIsAssignableIfcFn>(kIsAssignable)(value);
}
int32_t BuiltinHost::btp_IsAssignable(void* handle) const {
    return builtin<abi::BtpIsAssignableClsFn>(kIsAssignable)(handle);
}
int32_t BuiltinHost::btp_TypeOf(void** out) const {
    return builtin<abi::BtpTypeOfFn>(kTypeOf)(out);
}
int32_t BuiltinHost::btp_CastTo(const VariantArg* source, void** out) const {
    return builtin<abi::BtpCastFn>(kCastTo)(source, out);
}
int32_t BuiltinHost::btp_CastAs(const VariantArg* source, void** out) const {
    // The last builtin of either family.
    std::size_t last = m_family == BuiltinFamily::Interface ? 3 : 4;
    return builtin<abi::BtpCastFn>(last)(source, out);
}
int32_t BuiltinHost::btp_ReInterpretObj(void* object, void** out) const {
    return builtin<abi::BtpReInterpretObjFn>(3)(object, out);
}

[[nodiscard]] bool host_is_not_valid(const SupportTypeBinding& host, std::string& message) {
    return tpl::query_host(host.is_not_valid(), host.error_msg(), message);
}

PyObject* builtin_tp_new(const BuiltinKind& kind, PyTypeObject* type) {
    if (!kind.ready())
        return nullptr;
    PyObject* self = type->tp_alloc(type, 0); // zero-filled: a null handle, an open stream
    if (self != nullptr)
        reinterpret_cast<PyClrObject*>(self)->handle = nullptr;
    return self;
}

PyObject* builtin_type_of(const BuiltinKind& kind) {
    if (!kind.ready())
        return nullptr;
    void* out = nullptr;
    if (kind.host()->btp_TypeOf(&out) == 0 && PyErr_Occurred())
        return nullptr;
    return wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

PyObject* builtin_is_assignable(const BuiltinKind& kind, PyObject* obj) {
    if (!kind.ready())
        return nullptr;
    VariantArg value{};
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &value))
        Py_RETURN_FALSE;
    const BuiltinHost* host = kind.host();
    int32_t answer = host->family() == BuiltinFamily::Interface ? host->btp_IsAssignable(&value)
                                                                : host->btp_IsAssignable(value.value);
    if (PyErr_Occurred())
        return nullptr;
    return PyBool_FromLong(answer != 0);
}

PyObject* builtin_cast(const BuiltinKind& kind, PyObject* obj, bool as) {
    if (!kind.ready())
        return nullptr;
    VariantArg source{};
    if (!fn_conv_py_obj_to_clr_gen_handle(obj, &source))
        return failed_cast();
    void* out = nullptr;
    const BuiltinHost* host = kind.host();
    int32_t status = as ? host->btp_CastAs(&source, &out) : host->btp_CastTo(&source, &out);
    if (PyErr_Occurred())
        return nullptr; // a refusal with an error pending is a failure too
    if (status == 0)
        return failed_cast();
    PyObject* wrapper = fn_conv_clr_clsobj_to_py_clsobj(out, kind.type);
    if (wrapper == nullptr)
        return PyErr_Occurred() ? nullptr : PyShCastOpResult_New(status, nullptr);
    PyObject* result = PyShCastOpResult_New(status, wrapper);
    Py_DECREF(wrapper);
    return result;
}

PyObject* builtin_cast_from(PyObject*, PyObject*) {
    return failed_cast();
}

PyObject* reinterpret_managed_object(PyTypeObject* type, bool class_kind, bool (*ready)(),
                                     ReinterpretCall reinterpret, const void* context, PyObject* obj) {
    if (!class_kind) {
        PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(obj)->tp_name,
                     type->tp_name);
        return nullptr;
    }
    if (!ready())
        return nullptr;
    void* object = nullptr;
    if (!wrpPyl_trancaps_py_to_clr_359C4ED8_Object(obj, &object)) {
        PyErr_Format(PyExc_TypeError,
                     "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
                     Py_TYPE(obj)->tp_name);
        return nullptr;
    }
    void* out = nullptr;
    if (reinterpret(context, object, &out) == 0 && PyErr_Occurred())
        return nullptr;
    return fn_conv_clr_clsobj_to_py_clsobj(out, type);
}

PyObject* builtin_reinterpret_obj(const BuiltinKind& kind, PyObject* obj) {
    auto call = [](const void* context, void* object, void** out) {
        return static_cast<const BuiltinKind*>(context)->host()->btp_ReInterpretObj(object, out);
    };
    return reinterpret_managed_object(kind.type, kind.family != BuiltinFamily::Interface, kind.ready, call,
                                      &kind, obj);
}

PyObject* builtin_get_type(PyObject* self, PyObject* unused) {
    return wrapClrObject_get_type(self, unused);
}

int refuse_arg(const char* managed, PyObject* obj) {
    PyErr_Format(PyExc_TypeError, "can't build %s value from '%s'", managed, Py_TYPE(obj)->tp_name);
    return 0;
}

int convert_interface_arg(const BuiltinKind& kind, PyObject* obj, VariantArg* out, const char* managed) {
    if (obj == Py_None) {
        *out = VariantArg{VariantHandleRef, nullptr};
        return 1;
    }
    if (Py_TYPE(obj) == kind.type) {
        *out = VariantArg{VariantHandleRef, handle_of(obj)};
        return 1;
    }
    int wrapper_kind = 0;
    if (fn_is_this_module_clr_instance(obj, &wrapper_kind) &&
        fn_contains_additional_ifc_markattr(obj, kind.type)) {
        *out = VariantArg{wrapper_kind, handle_of(obj)};
        return 1;
    }
    VariantArg value{};
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(obj, &value))
        return -1;
    if (!kind.ready())
        return 0;
    if (kind.host()->btp_IsAssignable(&value) == 0 || PyErr_Occurred())
        return PyErr_Occurred() ? 0 : refuse_arg(managed, obj);
    *out = value;
    return 1;
}

} // namespace pexalo
