// The template side of builtin_support.h: thin entry points over the shared functions of builtin_support.cpp,
// each under the one guard and recorded by its method's name.
#pragma once

#include "bridge/abi/builtin_tables.h"
#include "standin/runtime/guarded_entry.h"

namespace pexalo::standin::interop {

// Shared bodies, plain behaviour run under the guard of the entry points below.
// An object may stand for the kind when a cast to it would succeed: its type is assignable to `target` and
// `serves` takes it.
int32_t builtin_is_assignable(const TypeInfo& target, Serves serves, void* handle);
int32_t builtin_type_of(const TypeInfo& target, void** out);
// A cast refuses an object whose type is not assignable to `target` or that `serves` does not take. `as`:
// a refused cast gives 0; otherwise it throws InvalidCastException.
int32_t builtin_cast(const TypeInfo& target, Serves serves, const VariantArg* source, void** out, bool as);
int32_t builtin_reinterpret(const TypeInfo& target, Serves serves, void* object, void** out);

namespace detail {

template <TypeGetter Target, Serves Served> struct Builtins {
    static int32_t is_assignable_ifc(VariantArg* value) {
        return builtin_is_assignable(Target(), Served, value != nullptr ? value->value : nullptr);
    }
    static int32_t is_assignable_cls(void* handle) { return builtin_is_assignable(Target(), Served, handle); }
    static int32_t type_of(void** out) { return builtin_type_of(Target(), out); }
    static int32_t cast_to(const VariantArg* source, void** out) {
        return builtin_cast(Target(), Served, source, out, false);
    }
    static int32_t cast_as(const VariantArg* source, void** out) {
        return builtin_cast(Target(), Served, source, out, true);
    }
    static int32_t reinterpret(void* object, void** out) {
        return builtin_reinterpret(Target(), Served, object, out);
    }
};

} // namespace detail

template <TypeGetter Target, Serves Served> void add_interface_builtins(EntryPoints& e, const char* support) {
    using B = detail::Builtins<Target, Served>;
    add_entry<abi::BtpIsAssignableIfcFn, "btp_IsAssignable", &B::is_assignable_ifc, 0>(e, support);
    add_entry<abi::BtpTypeOfFn, "btp_TypeOf", &B::type_of, 0>(e, support);
    add_entry<abi::BtpCastFn, "btp_CastTo", &B::cast_to, -1>(e, support);
    add_entry<abi::BtpCastFn, "btp_CastAs", &B::cast_as, -1>(e, support);
}

template <TypeGetter Target, Serves Served> void add_class_builtins(EntryPoints& e, const char* support) {
    using B = detail::Builtins<Target, Served>;
    add_entry<abi::BtpIsAssignableClsFn, "btp_IsAssignable", &B::is_assignable_cls, 0>(e, support);
    add_entry<abi::BtpTypeOfFn, "btp_TypeOf", &B::type_of, 0>(e, support);
    add_entry<abi::BtpCastFn, "btp_CastTo", &B::cast_to, -1>(e, support);
    add_entry<abi::BtpReInterpretObjFn, "btp_ReInterpretObj", &B::reinterpret, 0>(e, support);
    add_entry<abi::BtpCastFn, "btp_CastAs", &B::cast_as, -1>(e, support);
}

} // namespace pexalo::standin::interop
