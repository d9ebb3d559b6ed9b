// The runtime wrapper library's own contract. Each test loads a private copy of the library, so that it
// starts from a runtime nobody has initialised, whatever else the process has loaded.
#include "standin/runtime/wrap/coreclr_wrap.h"
#include "tests/native/test_host_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace pexalo::runtime;
namespace fs = std::filesystem;

const std::string kFixtureDir = PEXALO_TEST_HOST_ASSEMBLY_DIR;

class Wrapper : public testing::Test {
protected:
    void SetUp() override {
        const std::string copy = dir_.str() + "/libwrap.so";
        fs::copy_file(PEXALO_TEST_WRAP_LIBRARY, copy);
        handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        load = symbol<decltype(&coreclr_wrap_load)>("coreclr_wrap_load");
        initialize = symbol<decltype(&coreclr_wrap_initialize)>("coreclr_wrap_initialize");
        is_initialized =
            symbol<decltype(&coreclr_wrap_is_domain_initialized)>("coreclr_wrap_is_domain_initialized");
        create_delegate = symbol<decltype(&coreclr_wrap_create_delegate)>("coreclr_wrap_create_delegate");
        shutdown = symbol<decltype(&coreclr_wrap_shutdown)>("coreclr_wrap_shutdown");
    }
    void TearDown() override {
        if (handle_) {
            dlclose(handle_);
        }
    }

    template <typename F> F symbol(const char* name) {
        auto found = reinterpret_cast<F>(dlsym(handle_, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A domain whose assembly folders are `app_paths`.
    int start(const std::string& app_paths) {
        const char* keys[] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS"};
        const char* values[] = {"", app_paths.c_str()};
        return initialize("/usr/bin/python3", "TestDomain", 2, keys, values);
    }

    int bind(const char* assembly, const char* type, const char* method, void** out) {
        return create_delegate(assembly, type, method, out);
    }

    host_test::TempDir dir_;
    void* handle_ = nullptr;
    decltype(&coreclr_wrap_load) load = nullptr;
    decltype(&coreclr_wrap_initialize) initialize = nullptr;
    decltype(&coreclr_wrap_is_domain_initialized) is_initialized = nullptr;
    decltype(&coreclr_wrap_create_delegate) create_delegate = nullptr;
    decltype(&coreclr_wrap_shutdown) shutdown = nullptr;
};

TEST_F(Wrapper, NothingWorksBeforeTheDomainExists) {
    EXPECT_NE(load("/opt/rt/libcoreclr.so"), 0) << "this library is the runtime: loading always succeeds";
    EXPECT_EQ(load(nullptr), 0);
    EXPECT_EQ(is_initialized(), 0);
    void* out = nullptr;
    EXPECT_EQ(bind("Pexalo.HostFixture", "Fixture.Calculator", "Add", &out), kRuntimeNotAvailable);
    EXPECT_EQ(shutdown(), kRuntimeNotAvailable);
}

TEST_F(Wrapper, InitialisationRefusesBadArgumentsAndASecondDomain) {
    const char* keys[] = {"APP_PATHS"};
    const char* values[] = {kFixtureDir.c_str()};
    const char* null_text[] = {nullptr};
    EXPECT_EQ(initialize(nullptr, "D", 1, keys, values), kInvalidArgument);
    EXPECT_EQ(initialize("exe", nullptr, 1, keys, values), kInvalidArgument);
    EXPECT_EQ(initialize("exe", "D", -1, keys, values), kInvalidArgument);
    EXPECT_EQ(initialize("exe", "D", 1, nullptr, values), kInvalidArgument);
    EXPECT_EQ(initialize("exe", "D", 1, keys, null_text), kInvalidArgument);
    EXPECT_EQ(initialize("exe", "D", 1, null_text, values), kInvalidArgument);
    EXPECT_EQ(is_initialized(), 0);

    EXPECT_EQ(start(kFixtureDir), kOk);
    EXPECT_NE(is_initialized(), 0);
    EXPECT_EQ(start(kFixtureDir), kInvalidOperation);
}

TEST_F(Wrapper, BindsThroughTheFirstFolderHoldingTheAssembly) {
    // Empty parts and folders that do not exist are passed over.
    ASSERT_EQ(start(dir_.str() + "/missing::" + kFixtureDir + ":"), kOk);
    void* entry = nullptr;
    ASSERT_EQ(bind("Pexalo.HostFixture", "Fixture.Calculator", "Add", &entry), kOk);
    EXPECT_EQ(reinterpret_cast<int (*)(int, int)>(entry)(20, 22), 42);
    void* again = nullptr;
    ASSERT_EQ(bind("Pexalo.HostFixture", "Fixture.Calculator", "Add", &again), kOk);
    EXPECT_EQ(again, entry);
}

struct BindCase {
    const char* assembly;
    const char* type;
    const char* method;
    bool null_out;
    int code;
};

TEST_F(Wrapper, BindingFailuresHaveDistinctCodesAndLeaveTheSlotAlone) {
    // A file that is no library, and a library without a resolver, beside the real assembly.
    dir_.file("Pexalo.Broken.so");
    fs::copy_file(PEXALO_TEST_WRAP_LIBRARY, dir_.str() + "/Pexalo.NoResolver.so");
    ASSERT_EQ(start(dir_.str() + ":" + kFixtureDir), kOk);
    const BindCase cases[] = {
        {nullptr, "Fixture.Calculator", "Add", false, kInvalidArgument},
        {"Pexalo.HostFixture", nullptr, "Add", false, kInvalidArgument},
        {"Pexalo.HostFixture", "Fixture.Calculator", nullptr, false, kInvalidArgument},
        {"Pexalo.HostFixture", "Fixture.Calculator", "Add", true, kInvalidArgument},
        {"", "Fixture.Calculator", "Add", false, kInvalidArgument},
        {"../host_assemblies/Pexalo.HostFixture", "Fixture.Calculator", "Add", false, kInvalidArgument},
        {"Pexalo.Missing", "Fixture.Calculator", "Add", false, kAssemblyNotFound},
        {"Pexalo.Broken", "Fixture.Calculator", "Add", false, kBadAssembly},
        {"Pexalo.NoResolver", "Fixture.Calculator", "Add", false, kBadAssembly},
        {"Pexalo.HostFixture", "Fixture.Missing", "Add", false, kTypeNotFound},
        {"Pexalo.HostFixture", "Fixture.Calculator", "Subtract", false, kMethodNotFound},
    };
    for (const BindCase& c : cases) {
        void* slot = &dir_;
        EXPECT_EQ(bind(c.assembly, c.type, c.method, c.null_out ? nullptr : &slot), c.code)
            << (c.assembly ? c.assembly : "null") << " " << (c.type ? c.type : "null") << " "
            << (c.method ? c.method : "null");
        EXPECT_EQ(slot, &dir_) << "slot written on failure";
    }
    EXPECT_NE(kTypeNotFound, kMethodNotFound);
}

TEST_F(Wrapper, ShutdownEndsBindingButNotWhatWasBound) {
    ASSERT_EQ(start(kFixtureDir), kOk);
    void* entry = nullptr;
    ASSERT_EQ(bind("Pexalo.HostFixture", "Fixture.Calculator", "Multiply", &entry), kOk);
    EXPECT_EQ(shutdown(), kOk);
    EXPECT_EQ(is_initialized(), 0);
    void* out = nullptr;
    EXPECT_EQ(bind("Pexalo.HostFixture", "Fixture.Calculator", "Add", &out), kRuntimeNotAvailable);
    EXPECT_EQ(reinterpret_cast<int (*)(int, int)>(entry)(6, 7), 42);
    EXPECT_EQ(shutdown(), kRuntimeNotAvailable);
    EXPECT_EQ(start(kFixtureDir), kInvalidOperation) << "a runtime that was shut down does not start again";
}

} // namespace
