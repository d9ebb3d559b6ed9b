// The controls of the test hooks, reached by the test module through dlsym. Not part of any managed
// contract, and left out of a build without tests.
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/python.h"
#include "standin/runtime/test_hooks.h"

#include <cstring>

using pexalo::standin::TestHooks;

#define PEXALO_TESTCTL extern "C" __attribute__((visibility("default")))

PEXALO_TESTCTL void pexalo_testctl_fail_binding(const char* name) {
    TestHooks::instance().fail_binding(name);
}
PEXALO_TESTCTL void pexalo_testctl_clear_failures() {
    TestHooks::instance().clear_failures();
}
PEXALO_TESTCTL void pexalo_testctl_record_calls(int on) {
    TestHooks::instance().recording = on != 0;
}
PEXALO_TESTCTL void pexalo_testctl_replace_entry(const char* type, const char* method, void* fn) {
    TestHooks::instance().replace_entry(std::string(type) + "." + method, fn);
}
PEXALO_TESTCTL void pexalo_testctl_use_defaults(int on) {
    TestHooks::instance().defaults_only = on != 0;
}

// Writes the calls recorded since the last take, one per line, into `buffer` and returns the length of the
// whole text. The calls count as taken only once the whole text fitted, so a first call with no buffer
// asks for the size.
PEXALO_TESTCTL long pexalo_testctl_take_calls(char* buffer, long size) {
    static std::string* unread = new std::string;
    for (const std::string& call : TestHooks::instance().take_calls())
        *unread += call + "\n";
    auto length = static_cast<long>(unread->size());
    if (buffer != nullptr && size > length) {
        std::memcpy(buffer, unread->data(), unread->size());
        buffer[length] = '\0';
        unread->clear();
    }
    return length;
}

PEXALO_TESTCTL long pexalo_testctl_live_handles() {
    return static_cast<long>(pexalo::standin::live_handle_count());
}

// Makes an object with the named factory: 0 with a new handle and its runtime-type key, -1 when there is no
// such factory, -2 when the factory failed (its error is reported to Python).
PEXALO_TESTCTL int pexalo_testctl_make(const char* factory, const char* arg, void** handle, long long* key) {
    const TestHooks::Factory* make = TestHooks::instance().factory(factory);
    if (make == nullptr)
        return -1;
    try {
        std::shared_ptr<pexalo::standin::Object> object = (*make)(arg != nullptr ? arg : "");
        *key = object ? object->type().key : 0;
        *handle = pexalo::standin::make_handle(std::move(object));
        return 0;
    } catch (...) {
        pexalo::standin::report_current_exception();
        return -2;
    }
}

namespace {
// "plain": an object of no behaviour, of the class named by the argument (defined on first use).
const pexalo::standin::TestFactory plain_factory{
    "plain", [](const std::string& type_name) {
        auto& graph = pexalo::standin::TypeGraph::instance();
        const pexalo::standin::TypeInfo* type = graph.find(type_name);
        if (type == nullptr)
            type = &graph.define_class(type_name, nullptr);
        return std::make_shared<pexalo::standin::PlainObject>(*type);
    }};
} // namespace

// Frees a handle that the controls made but could not hand on.
PEXALO_TESTCTL void pexalo_testctl_free(void* handle) {
    pexalo::standin::free_handle(handle);
}

// A new handle to the object of `handle` (null for null): what a member returning a new wrapper hands over.
PEXALO_TESTCTL void* pexalo_testctl_share_handle(void* handle) {
    pexalo::standin::Object* object = pexalo::standin::peek(handle);
    return object != nullptr ? pexalo::standin::make_handle(object->shared_from_this()) : nullptr;
}
