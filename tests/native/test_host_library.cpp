/*
 * Exercises the library loader and the host's start-up errors within the test process, without
 * starting a runtime. The loader cases go from a library the process already has, through one that
 * is opened, moved and freed, to one that cannot be opened. The remaining cases pin down the error
 * text of a failed initialisation, how the runtime folder joins the assembly folders, and two
 * strings found by symbol name.
 */
#include "host/core_clr_init_exception.h"
#include "host/dynamic_library.h"
#include "host/host_environment.h"

#include <Python.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The two literals are joined by the compiler, so the macro has to expand to a string literal.
const std::string kFixtureAssembly = PEXALO_TEST_HOST_ASSEMBLY_DIR "/Pexalo.HostFixture.so";

// The interpreter library is loaded by the process already, as another module's runtime would be.
std::string loaded_library_path() {
    // dladdr finds the loaded object that contains the function's address, and its file name is
    // the path the loader knows it by.
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&Py_IsInitialized), &info);
    return info.dli_fname;
}

// Catches only E and types derived from it; another exception leaves the helper and fails the
// test. The action is a plain function pointer, so a lambda passed here can't capture anything.
template <typename E> std::string thrown_text(void (*action)()) {
    try {
        action();
    } catch (const E& error) {
        return error.what();
    }
    return "nothing thrown";
}

TEST(HostDynamicLibrary, FindsALibraryTheProcessHasWithoutOwningIt) {
    const std::string path = loaded_library_path();
    ASSERT_NE(path.find("python"), std::string::npos) << path;
    DynamicLibrary library;
    ASSERT_TRUE(DynamicLibrary::try_load(path, "python", library));
    EXPECT_FALSE(library.is_first_load());
    EXPECT_NE(library.resolve<int (*)()>("Py_IsInitialized"), nullptr);
}

TEST(HostDynamicLibrary, OpensALibraryItselfAndResolvesItsSymbols) {
    DynamicLibrary library = DynamicLibrary::load(kFixtureAssembly, "fixture");
    EXPECT_TRUE(library.is_first_load());
    EXPECT_NE(library.resolve<void (*)()>("pexalo_assembly_resolve"), nullptr);
    try {
        library.resolve<void (*)()>("no_such_entry");
        ADD_FAILURE() << "missing symbol resolved";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No such symbol: no_such_entry");
    }

    DynamicLibrary moved;
    // The move hands over the handle together with its first-load mark. The source is empty
    // afterwards, so freeing it does nothing and returns false, while the new owner frees once and
    // then reports false too.
    moved = std::move(library);
    EXPECT_TRUE(moved.is_first_load());
    EXPECT_FALSE(library.free()) << "the source still holds the handle";
    EXPECT_TRUE(moved.free());
    EXPECT_FALSE(moved.free());
}

TEST(HostDynamicLibrary, ReportsWhatCannotBeHad) {
    DynamicLibrary library;
    // A missing file is an ordinary result for try_load, which returns false and leaves the object
    // unloaded, while load throws for the same path.
    EXPECT_FALSE(DynamicLibrary::try_load("/nonexistent/libnothing.so", "nothing", library));
    EXPECT_FALSE(library.is_loaded());
    EXPECT_EQ(
        thrown_text<std::runtime_error>([] { DynamicLibrary::load("/nonexistent/libnothing.so", "x"); }),
        "DynamicLibrary::load");
    EXPECT_EQ(thrown_text<std::logic_error>([] { DynamicLibrary().resolve<void (*)()>("any"); }),
              "Library was not opened!");
}

TEST(HostStartupErrors, InitialisationFailureNamesCodeAndProperties) {
    const char* keys[] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS",
                          "NATIVE_DLL_SEARCH_DIRECTORIES", "AppDomainCompatSwitch"};
    // Keys and values belong together by position, and the message lists them in this order after
    // the domain name and the executable.
    const char* values[] = {"", "/opt/a", "/opt/a", "/opt/a", "UseLatestBehaviorWhenTFMNotSpecified"};
    EXPECT_STREQ(CoreClrInitException(5, "/usr/bin/python3", PexaloDomainName, 5, keys, values).what(),
                 "coreclr_initialize failed (0x5) [<APP_DOMAIN_NAME>='PexaloCLRHostDomain',"
                 "<HOST_EXE_PATH>='/usr/bin/python3',<TRUSTED_PLATFORM_ASSEMBLIES>='',<APP_PATHS>='/opt/a',"
                 "<APP_NI_PATHS>='/opt/a',<NATIVE_DLL_SEARCH_DIRECTORIES>='/opt/a',"
                 "<AppDomainCompatSwitch>='UseLatestBehaviorWhenTFMNotSpecified']");
    // With a count of 0 the null arrays are not read. The code is printed as unsigned hexadecimal,
    // so -1 reads 0xffffffff.
    EXPECT_STREQ(CoreClrInitException(-1, "p", "D", 0, nullptr, nullptr).what(),
                 "coreclr_initialize failed (0xffffffff) [<APP_DOMAIN_NAME>='D',<HOST_EXE_PATH>='p']");
    EXPECT_STREQ(CoreClrInitException(static_cast<int>(0x80131022u), "p", "D", 0, nullptr, nullptr).what(),
                 "coreclr_initialize failed (0x80131022) [<APP_DOMAIN_NAME>='D',<HOST_EXE_PATH>='p']");
}

TEST(HostStartupErrors, RuntimeFolderIsAddedToTheAssemblyFoldersOnce) {
    std::vector<std::string> folders{"/opt/a", "/opt/rt"};
    HostEnvironment::complete_app_folders(folders, "/opt/rt");
    EXPECT_EQ(folders, (std::vector<std::string>{"/opt/a", "/opt/rt"}));
    // Folders are compared as text, so the form with a trailing slash counts as a different folder
    // and is appended.
    HostEnvironment::complete_app_folders(folders, "/opt/rt/");
    EXPECT_EQ(folders, (std::vector<std::string>{"/opt/a", "/opt/rt", "/opt/rt/"}));
}

TEST(HostStartupErrors, ExportsTheDomainNameAndTheNotReadyText) {
    // Exported, so that other modules of the process can find them by name.
    EXPECT_STREQ(static_cast<const char*>(dlsym(RTLD_DEFAULT, "PexaloDomainName")), "PexaloCLRHostDomain");
    EXPECT_STREQ(static_cast<const char*>(dlsym(RTLD_DEFAULT, "HostNotReady")), "CLR Host is not ready");
}

} // namespace
