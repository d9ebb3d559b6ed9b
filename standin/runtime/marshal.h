// The one layer between entry points and behaviour: runs the body, and turns every C++ exception into the
// exception callback, so that no exception ever leaves an entry point.
#pragma once

#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace pexalo::standin {

// An enumeration argument, checked: a value outside lo..hi (or, for flags, with bits outside `mask`) is
// refused with ArgumentOutOfRangeException naming the parameter.
std::int64_t checked_enum(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* parameter);
std::uint64_t checked_flags(std::uint64_t value, std::uint64_t mask, const char* parameter);

// Reports the exception in flight to Python (call only from a catch block).
void report_current_exception();

// Records an entry-point call for the test controls (cheap when recording is off).
void record_call(const char* entry);

// Runs `body` for the entry point `entry` ("Type.Method"). On any exception the error is reported to Python
// and `failed` is returned instead.
template <class Body, class Result = decltype(std::declval<Body>()())>
Result guarded(const char* entry, Result failed, Body&& body) noexcept {
    record_call(entry);
    try {
        return body();
    } catch (...) {
        report_current_exception();
        return failed;
    }
}

// The same for entry points that return nothing.
template <class Body> void guarded(const char* entry, Body&& body) noexcept {
    record_call(entry);
    try {
        body();
    } catch (...) {
        report_current_exception();
    }
}

} // namespace pexalo::standin
