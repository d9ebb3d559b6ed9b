// The entry points of the support types, which the description does not hold: each is a plain behaviour
// function, wrapped in the one guard of the generated entry points and registered with its name written
// once, in the registration table:
//
//     add_entry<abi::StreamQueryFn, "SiApiStream.CanRead", &can_read, 0>(e, kStream);
//
// registers `can_read` under the method CanRead of kStream, recorded as "SiApiStream.CanRead", returning 0
// when it throws.
#pragma once

#include "standin/runtime/entry_points.h"
#include "standin/runtime/marshal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace pexalo::standin {

// The name an entry point is recorded under, given as a template argument.
template <std::size_t N> struct EntryName {
    char text[N];
    consteval EntryName(const char (&name)[N]) { std::copy_n(name, N, text); }
    // The method it binds as: the part after the type's name, where it has one ("Type.Method").
    const char* method() const {
        const char* dot = std::strrchr(text, '.');
        return dot ? dot + 1 : text;
    }
};

// The failure value of an entry point whose result is a value record: the record zeroed.
inline constexpr struct ZeroResult {
} kZeroResult{};

namespace detail {

template <class R, auto Failed> R failed_result() {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Failed)>, ZeroResult>)
        return R{};
    else
        return static_cast<R>(Failed);
}

template <auto Behaviour, class Fn = decltype(Behaviour)> struct GuardedEntry;
template <auto Behaviour, class R, class... A> struct GuardedEntry<Behaviour, R (*)(A...)> {
    template <EntryName Name, auto Failed, bool KeepDeferred> static R run(A... args) {
        auto body = [&] { return Behaviour(args...); };
        if constexpr (std::is_void_v<R>) {
            if constexpr (KeepDeferred)
                guarded_keeping_deferred(Name.text, body);
            else
                guarded(Name.text, body);
        } else if constexpr (KeepDeferred) {
            return guarded_keeping_deferred(Name.text, failed_result<R, Failed>(), body);
        } else {
            return guarded(Name.text, failed_result<R, Failed>(), body);
        }
    }
};

} // namespace detail

// The entry point that runs `Behaviour` under the one guard, recorded as `Name`, with `Failed` as its result
// when the behaviour throws (none for one that returns nothing; kZeroResult for a value record).
template <EntryName Name, auto Behaviour, auto Failed = nullptr>
inline constexpr auto guarded_entry = &detail::GuardedEntry<Behaviour>::template run<Name, Failed, false>;
// The same for an entry point that leaves a deferred write pending (see guarded_keeping_deferred).
template <EntryName Name, auto Behaviour, auto Failed = nullptr>
inline constexpr auto guarded_entry_keeping_deferred =
    &detail::GuardedEntry<Behaviour>::template run<Name, Failed, true>;

// Registers guarded_entry<Name, Behaviour, Failed> on `type` under the method that `Name` ends with.
template <class Signature, EntryName Name, auto Behaviour, auto Failed = nullptr>
void add_entry(EntryPoints& e, const char* type) {
    e.add<Signature>(type, Name.method(), guarded_entry<Name, Behaviour, Failed>);
}
template <class Signature, EntryName Name, auto Behaviour, auto Failed = nullptr>
void add_entry_keeping_deferred(EntryPoints& e, const char* type) {
    e.add<Signature>(type, Name.method(), guarded_entry_keeping_deferred<Name, Behaviour, Failed>);
}

} // namespace pexalo::standin
