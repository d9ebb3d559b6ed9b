// What the generated entry points of the described types use: the builtin casts over the type graph, and
// the default of an entry point that has no behaviour (NotSupportedException), which records its call with
// the arguments it received when the test controls ask for it.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/abi/siblings.h"
#include "standin/runtime/entry_points.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/test_hooks.h"
#include "standin/runtime/type_graph.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace pexalo::standin::api {

// Argument texts for the record of a call: handles by their object's type, strings by their text.
std::string describe(ClrHandle handle);
std::string describe(const PyStringArg* text);
std::string describe(const VariantArg* value);
std::string describe(const PyBytesArg* bytes);
std::string describe(bool value);
std::string describe(char16_t unit);
std::string describe(double value);
std::string describe(long long value);
std::string describe(unsigned long long value);
template <class T> std::string describe(T value) {
    if constexpr (std::is_pointer_v<T>)
        return "out";
    else if constexpr (std::is_floating_point_v<T>)
        return describe(static_cast<double>(value));
    else if constexpr (std::is_signed_v<T>)
        return describe(static_cast<long long>(value));
    else
        return describe(static_cast<unsigned long long>(value));
}

// Records "Type.entry(arg, ...)" when recording is on.
void record_entry(const char* type, const char* entry, std::initializer_list<std::string> args);
bool recording();

// Raises NotSupportedException "<Type>.<Member> is not supported" through the exception callback.
void refuse(const char* type, const char* member);

template <class R, class... A>
R unsupported(R failed, const char* type, const char* entry, const char* member, A... a) {
    if (recording())
        record_entry(type, entry, {describe(a)...});
    refuse(type, member);
    return failed;
}

template <class... A> void unsupported_void(const char* type, const char* entry, const char* member, A... a) {
    if (recording())
        record_entry(type, entry, {describe(a)...});
    refuse(type, member);
}

// The builtins of classes, value types, interfaces and static classes, answered from the type graph.
// ReInterpretObj and CastFrom look at the object as well and throw when they refuse it: their generated entry
// points run them under the one guard.
std::int32_t builtin_TypeOf(const TypeInfo& type, ClrHandle* out);
std::int32_t builtin_CastTo(const TypeInfo& type, const VariantArg* source, ClrHandle* out);
std::int32_t builtin_CastAs(const TypeInfo& type, ClrHandle source, ClrHandle* out);
std::int32_t builtin_CastAs(const TypeInfo& type, const VariantArg* source, ClrHandle* out);
std::int32_t builtin_ReInterpretObj(const TypeInfo& type, ClrHandle source, ClrHandle* out);
std::int32_t builtin_IsAssignable(const TypeInfo& type, ClrHandle source);
std::int32_t builtin_IsAssignable(const TypeInfo& type, const VariantArg* source);
std::int32_t builtin_CastFrom(const TypeInfo& type, ClrHandle self, ClrHandle target, ClrHandle* out);

// IEnumerable`1 of the element type named in full ("System.String"): what a type that iterates over such
// elements implements.
const TypeInfo& generic_enumerable(const char* element);

// The managed interfaces of the protocols that a type marked with their wrappers implements, so that the
// wrappers' casts and assignability tests take its objects.
const TypeInfo& protocol_disposable(); // System.IDisposable
const TypeInfo& protocol_enumerable(); // System.Collections.IEnumerable
const TypeInfo& protocol_collection(); // System.Collections.ICollection
const TypeInfo& protocol_list();       // System.Collections.IList

// Enumerations. A value boxed as a managed object is what `_as_uni_enum` hands out and `_reinterpret_obj`
// takes back; no wrapper object holds one, so the casts find nothing.
template <class E> std::int32_t builtin_CastTo(const TypeInfo&, const VariantArg*, E* out) {
    *out = 0;
    return 0;
}
template <class E> std::int32_t builtin_CastAs(const TypeInfo&, ClrHandle, E* out) {
    *out = 0;
    return 0;
}
// A new boxed value of the enumeration `type` (status 1).
std::int32_t box_enum(const TypeInfo& type, std::int64_t value, ClrHandle* out);
// The value of a boxed value of exactly the enumeration `type` (status 1); InvalidCastException for any
// other object (status 0).
std::int32_t unbox_enum(const TypeInfo& type, ClrHandle source, std::int64_t* out);
template <class E> std::int32_t builtin_ReInterpretObj(const TypeInfo& type, ClrHandle source, E* out) {
    *out = E{};
    std::int64_t value = 0;
    std::int32_t status = unbox_enum(type, source, &value);
    *out = static_cast<E>(value);
    return status;
}
template <class E> std::int32_t builtin_AsUniEnum(const TypeInfo& type, E value, ClrHandle* out) {
    return box_enum(type, static_cast<std::int64_t>(value), out);
}
template <class E> std::int32_t builtin_GetType(const TypeInfo& type, E, ClrHandle* out) {
    return builtin_TypeOf(type, out);
}

} // namespace pexalo::standin::api
