// The frame shared by the builtin wrapper types of `_wrpgen._interop`: a host that binds the entry points
// of one managed support type, the readiness record that folds in the hosts a kind relies on, and the
// builtin members (`_type_of`, `_cast_to`, ...) every kind carries.
//
// A kind is declared in three small steps (see enumerable.cpp for a complete one):
//   1. a host class deriving from BuiltinHost that names its own entry points and wraps them;
//   2. its readiness functions, one line each over make_host_state() / tpl::check_ready();
//   3. a `constexpr BuiltinKind` naming type, host and readiness, used by the member templates below.
#pragma once

#include "bridge/abi/builtin_tables.h"
#include "bridge/py_compat.h"
#include "bridge/templates/ready.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

namespace pexalo {

enum class BuiltinFamily : bool { Interface, Class };

// What the hosts of builtin and generic kinds share: binding entry points of a support type of the interop
// assembly by name, and keeping the first failure as the message that the readiness checks raise later.
class SupportTypeBinding {
public:
    SupportTypeBinding(const SupportTypeBinding&) = delete;
    SupportTypeBinding& operator=(const SupportTypeBinding&) = delete;

    [[nodiscard]] bool is_not_valid() const { return m_not_valid; }
    const std::string& error_msg() const { return m_message; }

protected:
    SupportTypeBinding();
    ~SupportTypeBinding() = default;

    // Binds `name` of `support_type` into *slot. False, with the failure kept, when it is missing; never
    // raises.
    [[nodiscard]] bool bind_entry(const char* support_type, const char* name, void** slot);

private:
    const char* m_assembly = nullptr;
    bool m_not_valid = false;
    std::string m_message;
};

// Binds the entry points of one managed support type on construction: the kind's own names first, then
// the builtin members of its family. Binding stops at the first failure.
class BuiltinHost : public SupportTypeBinding {
public:
    static constexpr std::size_t kMaxSlots = 40;

    BuiltinFamily family() const { return m_family; }

    int32_t btp_IsAssignable(VariantArg* value) const;
    int32_t btp_IsAssignable(void* handle) const;
    int32_t btp_TypeOf(void** out) const;
    int32_t btp_CastTo(const VariantArg* source, void** out) const;
    int32_t btp_CastAs(const VariantArg* source, void** out) const;
    int32_t btp_ReInterpretObj(void* object, void** out) const;

protected:
    BuiltinHost(const char* support_type, std::span<const char* const> own, BuiltinFamily family);
    BuiltinHost(const char* support_type, std::initializer_list<const char*> own, BuiltinFamily family)
        : BuiltinHost(support_type, std::span<const char* const>(own.begin(), own.size()), family) {}
    ~BuiltinHost() = default;

    // The bound entry point `index` of the kind's own list, as its native signature.
    template <class Fn> Fn own(std::size_t index) const { return reinterpret_cast<Fn>(m_slots[index]); }

private:
    template <class Fn> Fn builtin(std::size_t index) const {
        return reinterpret_cast<Fn>(m_slots[m_builtin_base + index]);
    }

    void* m_slots[kMaxSlots] = {};
    std::size_t m_builtin_base = 0;
    BuiltinFamily m_family;
};

// Readiness of one wrapper type, computed once and kept to process exit: the record of the generated types.
using PyHostState = tpl::ReadyState;

// The record for a host and the readiness queries of the hosts it relies on, in order.
inline PyHostState make_host_state(const SupportTypeBinding& own,
                                   std::span<const tpl::ReadyQuery> referenced) {
    return tpl::ready_state(own.is_not_valid(), own.error_msg(), referenced);
}
inline PyHostState make_host_state(const SupportTypeBinding& own,
                                   std::initializer_list<tpl::ReadyQuery> referenced) {
    return tpl::ready_state(own.is_not_valid(), own.error_msg(), referenced);
}
// The query form of a host: true with its message copied when it failed to bind.
[[nodiscard]] bool host_is_not_valid(const SupportTypeBinding& host, std::string& message);

// What the shared members need to know of a kind.
struct BuiltinKind {
    PyTypeObject* type;
    BuiltinFamily family;
    const BuiltinHost* (*host)();
    bool (*ready)(); // the readiness check: true when usable, false with TypeError raised
};

// Shared bodies of the builtin members.
PyObject* builtin_tp_new(const BuiltinKind& kind, PyTypeObject* type);
PyObject* builtin_type_of(const BuiltinKind& kind);
PyObject* builtin_is_assignable(const BuiltinKind& kind, PyObject* obj);
PyObject* builtin_cast(const BuiltinKind& kind, PyObject* obj, bool as);
PyObject* builtin_cast_from(PyObject* self, PyObject* obj);
PyObject* builtin_reinterpret_obj(const BuiltinKind& kind, PyObject* obj);

// The body of `_reinterpret_obj` for builtin and generic kinds alike: an interface kind refuses; a class kind
// takes an introspex Object and has managed code reinterpret it as `type` through `reinterpret(context,
// ...)`.
using ReinterpretCall = int32_t (*)(const void* context, void* object, void** out);
PyObject* reinterpret_managed_object(PyTypeObject* type, bool class_kind, bool (*ready)(),
                                     ReinterpretCall reinterpret, const void* context, PyObject* obj);

// Steps 1 to 4 of every interface parameter converter: None, the exact wrapper type, a wrapper of this
// module that declares the interface, any other wrapper that managed code accepts. 1 accepted, 0 refused
// with an error set, -1 not a wrapper at all (nothing set: the caller's own fallback decides).
[[nodiscard]] int convert_interface_arg(const BuiltinKind& kind, PyObject* obj, VariantArg* out,
                                        const char* managed);
// The refusal of a parameter converter: TypeError "can't build <managed> value from '<type>'".
[[nodiscard]] int refuse_arg(const char* managed, PyObject* obj);

template <const BuiltinKind& K> struct BuiltinMembers {
    static PyObject* tp_new(PyTypeObject* type, PyObject*, PyObject*) { return builtin_tp_new(K, type); }
    static PyObject* type_of(PyObject*, PyObject*) { return builtin_type_of(K); }
    static PyObject* is_assignable(PyObject*, PyObject* obj) { return builtin_is_assignable(K, obj); }
    static PyObject* cast_to(PyObject*, PyObject* obj) { return builtin_cast(K, obj, false); }
    static PyObject* cast_as(PyObject*, PyObject* obj) { return builtin_cast(K, obj, true); }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) { return builtin_reinterpret_obj(K, obj); }
};

PyObject* builtin_get_type(PyObject* self, PyObject* unused);

} // namespace pexalo

// The method-table entries of the builtin members: get_type, then the six static/cast members.
#define PEXALO_BUILTIN_GET_TYPE                                                                              \
    { "get_type", ::pexalo::builtin_get_type, METH_NOARGS, nullptr }
#define PEXALO_BUILTIN_CAST_MEMBERS(kind)                                                                    \
    {"_type_of", ::pexalo::BuiltinMembers<kind>::type_of, METH_NOARGS | METH_STATIC, nullptr},               \
        {"_cast_to", ::pexalo::BuiltinMembers<kind>::cast_to, METH_O | METH_STATIC, nullptr},                \
        {"_cast_from", ::pexalo::builtin_cast_from, METH_O, nullptr},                                        \
        {"_is_assignable", ::pexalo::BuiltinMembers<kind>::is_assignable, METH_O | METH_STATIC, nullptr},    \
        {"_reinterpret_obj", ::pexalo::BuiltinMembers<kind>::reinterpret_obj, METH_O | METH_STATIC,          \
         nullptr},                                                                                           \
    {                                                                                                        \
        "_cast_as", ::pexalo::BuiltinMembers<kind>::cast_as, METH_O | METH_STATIC, nullptr                   \
    }
#define PEXALO_BUILTIN_MEMBERS(kind) PEXALO_BUILTIN_GET_TYPE, PEXALO_BUILTIN_CAST_MEMBERS(kind)
