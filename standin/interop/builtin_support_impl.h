// The template side of builtin_support.h: thin entry points over the shared functions of builtin_support.cpp.
#pragma once

#include "bridge/abi/builtin_tables.h"

namespace pexalo::standin::interop {

// Shared bodies; each runs inside the marshalling layer.
int32_t builtin_is_assignable(const char* entry, const TypeInfo& target, void* handle);
int32_t builtin_type_of(const char* entry, const TypeInfo& target, void** out);
// `as`: a refused cast gives 0; otherwise it throws InvalidCastException.
int32_t builtin_cast(const char* entry, const TypeInfo& target, const VariantArg* source, void** out,
                     bool as);
int32_t builtin_reinterpret(const char* entry, const TypeInfo& target, void* object, void** out);

namespace detail {

template <TypeGetter Target> struct Builtins {
    static int32_t is_assignable_ifc(VariantArg* value) {
        return builtin_is_assignable("btp_IsAssignable", Target(), value != nullptr ? value->value : nullptr);
    }
    static int32_t is_assignable_cls(void* handle) {
        return builtin_is_assignable("btp_IsAssignable", Target(), handle);
    }
    static int32_t type_of(void** out) { return builtin_type_of("btp_TypeOf", Target(), out); }
    static int32_t cast_to(const VariantArg* source, void** out) {
        return builtin_cast("btp_CastTo", Target(), source, out, false);
    }
    static int32_t cast_as(const VariantArg* source, void** out) {
        return builtin_cast("btp_CastAs", Target(), source, out, true);
    }
    static int32_t reinterpret(void* object, void** out) {
        return builtin_reinterpret("btp_ReInterpretObj", Target(), object, out);
    }
};

} // namespace detail

template <TypeGetter Target> void add_interface_builtins(EntryPoints& e, const char* support) {
    using B = detail::Builtins<Target>;
    e.add<abi::BtpIsAssignableIfcFn>(support, "btp_IsAssignable", &B::is_assignable_ifc);
    e.add<abi::BtpTypeOfFn>(support, "btp_TypeOf", &B::type_of);
    e.add<abi::BtpCastFn>(support, "btp_CastTo", &B::cast_to);
    e.add<abi::BtpCastFn>(support, "btp_CastAs", &B::cast_as);
}

template <TypeGetter Target> void add_class_builtins(EntryPoints& e, const char* support) {
    using B = detail::Builtins<Target>;
    e.add<abi::BtpIsAssignableClsFn>(support, "btp_IsAssignable", &B::is_assignable_cls);
    e.add<abi::BtpTypeOfFn>(support, "btp_TypeOf", &B::type_of);
    e.add<abi::BtpCastFn>(support, "btp_CastTo", &B::cast_to);
    e.add<abi::BtpReInterpretObjFn>(support, "btp_ReInterpretObj", &B::reinterpret);
    e.add<abi::BtpCastFn>(support, "btp_CastAs", &B::cast_as);
}

} // namespace pexalo::standin::interop
