// What every builtin support type of the interop assembly ends with: assignability, the System.Type of its
// managed type, and the casts. Each kind registers them for its own managed type with one call.
#pragma once

#include "standin/runtime/entry_points.h"
#include "standin/runtime/type_graph.h"

namespace pexalo::standin::interop {

using TypeGetter = const TypeInfo& (*)();

// The managed types of the builtin protocols.
const TypeInfo& idisposable_type(); // System.IDisposable
const TypeInfo& ienumerable_type(); // System.Collections.IEnumerable
const TypeInfo& ienumerator_type(); // System.Collections.IEnumerator
const TypeInfo& stream_type();      // System.IO.Stream

// Whether a wrapper kind's entry points serve an object: a cast gives a wrapper of the kind only an object
// that its members can work on, not every object whose managed type is assignable (a string array is an
// IList, but the plain list's members serve the non-generic collections alone).
using Serves = bool (*)(const Object&);
inline bool serves_any(const Object&) {
    return true;
}
template <class T> bool serves_as(const Object& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

namespace detail {
template <TypeGetter Target, Serves Served> struct Builtins;
}

// "btp_IsAssignable" (with a tagged value), "btp_TypeOf", "btp_CastTo", "btp_CastAs".
template <TypeGetter Target, Serves Served = serves_any>
void add_interface_builtins(EntryPoints& e, const char* support);
// The same with "btp_IsAssignable" over a bare handle and "btp_ReInterpretObj".
template <TypeGetter Target, Serves Served = serves_any>
void add_class_builtins(EntryPoints& e, const char* support);

} // namespace pexalo::standin::interop

#include "standin/interop/builtin_support_impl.h"
