// The stand-in's spine seen from the bridge: binding by name, and the checks every handle passes.
#include "bridge/abi/interop_hosts.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/interop/object_host.h"
#include "bridge/startup/handover.h"
#include "host/host_environment.h"
#include "standin/runtime/wrap/assembly_abi.h"
#include "tests/native/core_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace pexalo::testing;

namespace {

int bind(const char* type, const char* method) {
    void* fn = nullptr;
    const HostEnvironment* host =
        HostEnvironment::instance(nullptr, false, nullptr, nullptr, nullptr, nullptr);
    return host->try_create_delegate(pexalo::abi::InteropAssembly, type, method, &fn);
}

TEST(CoreStandIn, BindingCodes) {
    ASSERT_NE(started_root(), nullptr);
    EXPECT_EQ(bind(pexalo::abi::ObjectHostType, "Dispose"), pexalo::runtime::kResolved);
    EXPECT_EQ(bind(pexalo::abi::ObjectHostType, "NoSuchMethod"), pexalo::runtime::kMethodNotFound);
    EXPECT_EQ(bind("Pexalo.NoSuchType", "Dispose"), pexalo::runtime::kTypeNotFound);
    fail_binding("Pexalo.WrpGen.Interop.ObjectHost.Dispose");
    EXPECT_EQ(bind(pexalo::abi::ObjectHostType, "Dispose"), pexalo::runtime::kMethodNotFound);
    clear_failures();
    EXPECT_EQ(bind(pexalo::abi::ObjectHostType, "Dispose"), pexalo::runtime::kResolved);
}

// Names that sort just around a known type or method tell a missing method of a known type from a missing
// type, wherever they fall in the table.
TEST(CoreStandIn, BindingCodesAroundKnownNames) {
    ASSERT_NE(started_root(), nullptr);
    const std::string host = pexalo::abi::ObjectHostType;
    struct Case {
        std::string type;
        const char* method;
        int expected;
    };
    const Case cases[] = {
        {host, "", pexalo::runtime::kMethodNotFound},
        {host, "AAAA", pexalo::runtime::kMethodNotFound},
        {host, "Dispos", pexalo::runtime::kMethodNotFound},
        {host, "Disposee", pexalo::runtime::kMethodNotFound},
        {host, "zzzz", pexalo::runtime::kMethodNotFound},
        {host.substr(0, host.size() - 1), "Dispose", pexalo::runtime::kTypeNotFound},
        {host + "Z", "Dispose", pexalo::runtime::kTypeNotFound},
        {host + "Z", "zzzz", pexalo::runtime::kTypeNotFound},
        {"", "Dispose", pexalo::runtime::kTypeNotFound},
        {"~", "zzzz", pexalo::runtime::kTypeNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bind(c.type.c_str(), c.method), c.expected) << c.type << "." << c.method;
}

// Every managed failure arrives as the exception callback's RuntimeError; nothing is followed blindly.
TEST(CoreStandIn, HandlesAreChecked) {
    ASSERT_NE(started_root(), nullptr);
    if (pexalo::handover::py_unraisable_string_builder() == nullptr)
        GTEST_SKIP() << "the string builders are not handed over";
    ObjectHost* oh = ObjectHost::get_instance();
    ExchangeHost* xh = ExchangeHost::get_instance();
    void* stale = make_object("plain", "Pexalo.Tests.Plain");
    xh->free_instance(stale);
    xh->free_instance(stale); // a second release is ignored
    static_cast<void>(oh->get_hash_code_of_obj(stale));
    EXPECT_EQ(take_error(),
              "RuntimeError: Proxy error(InvalidOperationException): The handle does not refer to a "
              "live object.");
    // Values that no handle ever was: one past the slots made so far, one between two slots, and
    // addresses of memory that is not a box.
    int local = 0;
    for (void* foreign :
         {reinterpret_cast<void*>(std::uintptr_t{1} << 40), reinterpret_cast<void*>(std::uintptr_t{24}),
          static_cast<void*>(&local), static_cast<void*>(oh)}) {
        static_cast<void>(oh->get_hash_code_of_obj(foreign));
        EXPECT_EQ(take_error(),
                  "RuntimeError: Proxy error(InvalidOperationException): The handle does not refer to a "
                  "live object.")
            << foreign;
        xh->free_instance(foreign); // ignored as well
    }
    static_cast<void>(oh->get_hash_code_of_obj(nullptr));
    EXPECT_EQ(take_error(),
              "RuntimeError: Proxy error(NullReferenceException): Object reference not set to an "
              "instance of an object.");
    void* object = make_object("plain", "Pexalo.Tests.Plain");
    static_cast<void>(oh->get_hash_code_of_stc(object)); // a reference object where a value is expected
    EXPECT_EQ(take_error().rfind("RuntimeError: Proxy error(InvalidCastException)", 0), 0u);
    EXPECT_EQ(oh->get_obj_type(object, nullptr), 0);
    EXPECT_EQ(take_error().rfind("RuntimeError: Proxy error(ArgumentNullException)", 0), 0u);
    xh->free_instance(object);
}

// A message that quotes bytes which are no UTF-8 keeps its text: each invalid sequence reads as U+FFFD.
TEST(CoreStandIn, MessagesThatAreNoUtf8KeepTheirText) {
    ASSERT_NE(started_root(), nullptr);
    if (pexalo::handover::py_unraisable_string_builder() == nullptr)
        GTEST_SKIP() << "the string builders are not handed over";
    auto make = reinterpret_cast<int (*)(const char*, const char*, void**, long long*)>(
        control("pexalo_testctl_make"));
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"a\xFF", "a\uFFFD"},                               // a byte that starts nothing
        {"a\xC3", "a\uFFFD"},                               // a sequence cut short
        {"a\xF0\x9F\x98", "a\uFFFD"},                       // a longer one: one U+FFFD for all of it
        {"a\xE2\x82\xF0\x9F\x98\x80", "a\uFFFD\U0001F600"}, // a lead that cuts it short starts anew
        {"a\xED\xA0\x80", "a\uFFFD\uFFFD\uFFFD"},           // a surrogate, which UTF-16 can't carry alone
        {"a\xC0\xAF", "a\uFFFD\uFFFD"},                     // an overlong form
        {"a\xC3\xA9\xFF\xF0\x9F\x98\x80", "a\u00E9\uFFFD\U0001F600"}, // valid text around it stays
    };
    for (const Case& c : cases) {
        void* handle = nullptr;
        long long key = 0;
        EXPECT_EQ(make("qualified_name", (std::string(c.name) + " b").c_str(), &handle, &key), -2);
        EXPECT_EQ(take_error(), "RuntimeError: Proxy error(DOMException): InvalidCharacterError: '" +
                                    std::string(c.shown) + " b' is not a valid qualified name.")
            << c.name;
    }
}

} // namespace
