#include "standin/runtime/marshal.h"

#include "standin/runtime/python.h"
#include "standin/runtime/test_hooks.h"

#include <new>

namespace pexalo::standin {

void report_current_exception() {
    try {
        throw;
    } catch (const PythonErrorPending&) {
        // The Python error raised by a callback is the answer.
    } catch (const ManagedError& e) {
        py::raise_exception(e.type_name(), e.what());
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

void record_call(const char* entry) {
    TestHooks& hooks = TestHooks::instance();
    if (hooks.recording)
        hooks.record(entry);
}

} // namespace pexalo::standin
