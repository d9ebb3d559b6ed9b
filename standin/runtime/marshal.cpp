#include "standin/runtime/marshal.h"

#include "standin/runtime/python.h"
#include "standin/runtime/test_hooks.h"

#include <new>
#include <string>

namespace pexalo::standin {

void report_current_exception() {
    try {
        throw;
    } catch (const PythonErrorPending&) {
        // The Python error raised by a callback is the answer.
    } catch (const ManagedError& e) {
        py::raise_exception(e.type_name(), e.message());
    } catch (const std::bad_alloc&) {
        py::raise_exception("OutOfMemoryException",
                            "Insufficient memory to continue the execution of the program.");
    } catch (const std::out_of_range& e) {
        py::raise_exception("ArgumentOutOfRangeException", e.what());
    } catch (const std::invalid_argument& e) {
        py::raise_exception("ArgumentException", e.what());
    } catch (const std::exception& e) {
        py::raise_exception("InvalidOperationException", e.what());
    } catch (...) {
        py::raise_exception("Exception", "An unknown error occurred.");
    }
}

std::int64_t checked_enum(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* parameter) {
    if (value < lo || value > hi)
        throw ArgumentOutOfRange("The value " + std::to_string(value) +
                                 " is not valid for this enumeration. "
                                 "(Parameter '" +
                                 parameter + "')");
    return value;
}

std::uint64_t checked_flags(std::uint64_t value, std::uint64_t mask, const char* parameter) {
    if ((value & ~mask) != 0)
        throw ArgumentOutOfRange("The value " + std::to_string(value) +
                                 " has flags this enumeration does not "
                                 "define. (Parameter '" +
                                 parameter + "')");
    return value;
}

namespace {
DeferredFlush g_deferred_flush = nullptr;
} // namespace

void set_deferred_flush(DeferredFlush flush) {
    g_deferred_flush = flush;
}

void record_call_keeping_deferred(const char* entry) {
    TestHooks& hooks = TestHooks::instance();
    if (hooks.recording)
        hooks.record(entry);
}

void flush_deferred_write() {
    if (g_deferred_flush)
        g_deferred_flush();
}

void record_call(const char* entry) {
    flush_deferred_write();
    record_call_keeping_deferred(entry);
}

} // namespace pexalo::standin
