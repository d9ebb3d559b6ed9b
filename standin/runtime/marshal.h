// The one layer between entry points and behaviour: runs the body in a scope that holds the objects it uses
// (CallScope), and turns every C++ exception into the exception callback, so that no exception ever leaves
// an entry point. The one exception is the unwinding
// that ends a thread: a thread that wakes in a Python callback after the interpreter began to exit is
// ended by the interpreter, and its stack unwinds through the entry point back to the thread's start.
#pragma once

#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/python.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace pexalo::standin {

// What an entry point that returns a Python str (or another Python object) gives when it fails: null, with
// the error reported.
inline constexpr py::PyObj* kNoStr = nullptr;

// An enumeration argument, checked: a value outside lo..hi (or, for flags, with bits outside `mask`) is
// refused with ArgumentOutOfRangeException naming the parameter.
std::int64_t checked_enum(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* parameter);
std::uint64_t checked_flags(std::uint64_t value, std::uint64_t mask, const char* parameter);

// Reports the exception in flight to Python (call only from a catch block).
void report_current_exception();

// Records an entry-point call for the test controls (cheap when recording is off), after running the
// deferred flush, if one is set: behaviour that keeps a write pending (a list filled item by item) sets it,
// so that every other entry point sees the document as written.
void record_call(const char* entry);
// The same without the deferred flush, for the entry points of the behaviour that keeps writes pending.
void record_call_keeping_deferred(const char* entry);
using DeferredFlush = void (*)() noexcept;
void set_deferred_flush(DeferredFlush flush);
// Runs the deferred flush, if one is set.
void flush_deferred_write();

// A thread that is being ended (pthread_exit, or the interpreter ending a thread that wakes after it began
// to exit) unwinds with an exception that is not a C++ one: no exception_ptr can hold it, and it must go
// on unwinding. Only to be asked inside a catch (...) block.
inline bool thread_ending() noexcept {
    return !std::current_exception();
}

namespace detail {

template <class Body, class Result> Result run_guarded(Result failed, Body& body) {
    CallScope scope;
    try {
        Result result = body();
        if (scope.end())
            return result;
        discard(result);
        return failed;
    } catch (...) {
        if (thread_ending())
            throw;
        scope.end_failed();
        report_current_exception();
        return failed;
    }
}

} // namespace detail

// Runs `body` for the entry point `entry` ("Type.Method") in a scope of its own (see CallScope). On any
// exception the error is reported to Python and `failed` is returned instead.
template <class Body, class Result = decltype(std::declval<Body>()())>
Result guarded(const char* entry, Result failed, Body&& body) {
    record_call(entry);
    return detail::run_guarded(failed, body);
}

// The same for entry points that return nothing.
template <class Body> void guarded(const char* entry, Body&& body) {
    record_call(entry);
    auto run = [&] {
        body();
        return true;
    };
    detail::run_guarded(false, run);
}

// guarded() for entry points that neither read nor write the document behind a deferred write, so that
// it stays pending (see record_call).
template <class Body, class Result = decltype(std::declval<Body>()())>
Result guarded_keeping_deferred(const char* entry, Result failed, Body&& body) {
    record_call_keeping_deferred(entry);
    return detail::run_guarded(failed, body);
}
template <class Body> void guarded_keeping_deferred(const char* entry, Body&& body) {
    record_call_keeping_deferred(entry);
    auto run = [&] {
        body();
        return true;
    };
    detail::run_guarded(false, run);
}

} // namespace pexalo::standin
