// The runtime host is a process-wide singleton that starts once, so every case runs the host probe in a
// process of its own and reads what it printed.
#include "standin/runtime/wrap/coreclr_wrap.h"
#include "tests/native/test_host_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using host_test::run_probe;
using host_test::TempDir;
using Lines = std::vector<std::string>;

const std::string kNetcoreDir = PEXALO_TEST_NETCORE_DIR;
const std::string kFixtureDir = PEXALO_TEST_HOST_ASSEMBLY_DIR;
const std::string kWrapName = "libpexalo.embed.coreclrwrap.so";
// Symbolic links are resolved because the host reports the running executable by its real path. A
// linked path here would not match the HOST_EXE_PATH line.
const std::string kProbe = fs::canonical(PEXALO_TEST_HOST_PROBE).string();
const std::string kProbeDir = fs::path(kProbe).parent_path().string();
// Assembly, type and method, in the order in which the probe's bind and invoke steps take them.
const std::vector<std::string> kAdd = {"Pexalo.HostFixture", "Fixture.Calculator", "Add"};

// Flattens the groups into the probe's argument list. The grouping is for reading only: {"invoke"}
// followed by kAdd becomes the four words invoke, Pexalo.HostFixture, Fixture.Calculator, Add.
std::vector<std::string> steps(std::initializer_list<std::vector<std::string>> groups) {
    std::vector<std::string> all;
    for (const auto& group : groups) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

// Compares whole lines, so a line that merely contains the text does not count.
bool has_line(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Builds the line the probe prints for a result code, such as "bind -1" for the code -1.
std::string code_line(const char* step, int code) {
    return std::string(step) + " " + std::to_string(code);
}

// Compares the complete output, so a step that is added, dropped or moved in the start-up fails
// the case. The two shutdown lines follow the last step's output, which places the shutdown at
// process exit. The texts must match the host's trace word for word.
TEST(HostEnvironment, FirstStartTracesEachStepBindsAndShutsDownAtExit) {
    const auto run = run_probe(steps({{"start", kNetcoreDir, kFixtureDir}, {"invoke"}, kAdd, {"lookup"}}),
                               {"COREHOST_TRACE=1"});
    ASSERT_EQ(run.status, 0) << run.out;
    // The given assembly folder comes first and the runtime folder is appended. The same joined
    // list serves for the application, native image and native library paths.
    const std::string paths = kFixtureDir + ":" + kNetcoreDir;
    EXPECT_EQ(run.lines(), (Lines{
                               "CLR host tracing enabled",
                               "Initializing .NET Core host...",
                               "NETCORE_DIR: '" + kNetcoreDir + "'",
                               "PRODUCT_ASSEMBLY_DIR: '" + paths + "'",
                               "Loading: '" + kNetcoreDir + "/" + kWrapName + "'",
                               "Try get module...",
                               "No existed module...",
                               "wrap dll loaded",
                               "Loading2: '" + kNetcoreDir + "/libcoreclr.so'",
                               ".NET Core host ready.",
                               "Creating default AppDomain...",
                               "APP_PATH: '" + paths + "'",
                               "APP_NI_PATHS: '" + paths + "'",
                               "NATIVE_DLL_SEARCH_DIRECTORIES: '" + paths + "'",
                               "HOST_EXE_PATH: '" + kProbe + "'",
                               "Default AppDomain ready.",
                               "started ready=1",
                               "invoke 5",
                               "lookup same ready=1",
                               "Shutdowning .NET Core host...",
                               ".NET Core host is down: 0",
                           }));
    // The lines compared above carry no line ends, so the carriage return and line feed are
    // checked in the raw output.
    EXPECT_NE(run.out.find("Default AppDomain ready.\r\n"), std::string::npos);
}

// Each of the first three bindings gets one more part of the name right, and the code tells which
// part was missing. The fourth puts a relative path into the assembly name, which is refused as an
// invalid argument even though it points at the fixture. The final invoke shows that failed
// bindings leave the host usable.
TEST(HostEnvironment, BindingFailuresGiveTheRuntimesCodes) {
    const auto run =
        run_probe(steps({{"start", kNetcoreDir, kFixtureDir},
                         {"bind", "Pexalo.Missing", "Fixture.Calculator", "Add"},
                         {"bind", "Pexalo.HostFixture", "Fixture.Missing", "Add"},
                         {"bind", "Pexalo.HostFixture", "Fixture.Calculator", "Subtract"},
                         {"bind", "../host_assemblies/Pexalo.HostFixture", "Fixture.Calculator", "Add"},
                         {"invoke", "Pexalo.HostFixture", "Fixture.Calculator", "Multiply"}}));
    using namespace pexalo::runtime;
    EXPECT_EQ(run.lines(), (Lines{"started ready=1", code_line("bind", kAssemblyNotFound),
                                  code_line("bind", kTypeNotFound), code_line("bind", kMethodNotFound),
                                  code_line("bind", kInvalidArgument), "invoke 6"}));
}

// Both folders found through the variables: the highest runtime folder holding the wrapper, and every
// assembly subfolder with the sibling folder last, then the runtime folder.
TEST(HostEnvironment, FindsTheFoldersThroughTheVariables) {
    // Three runtime folders compete. 10.1 is the highest but empty, and so is 6.0, so 8.0 is
    // chosen because it alone holds the wrapper.
    TempDir tree;
    tree.folder("rt/netcore6.0");
    tree.folder("rt/netcore10.1");
    fs::copy_file(PEXALO_TEST_WRAP_LIBRARY, tree.folder("rt/netcore8.0") + "/" + kWrapName);
    fs::copy_file(kFixtureDir + "/Pexalo.HostFixture.so", tree.folder("asm/a") + "/Pexalo.HostFixture.so");
    tree.folder("asm/graphix");
    const std::string root = tree.str();

    // A dash gives no folder, which sends the host to its variables. The variable ending in
    // "other" belongs to a different suffix and must have no effect; its folder does not exist.
    const auto run = run_probe(steps({{"start", "-", "-", "show", "invoke"}, kAdd}),
                               {"NETCORE_WRAPPER_NETCORE_DIR_pexalo=" + root + "/rt",
                                "NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo=" + root + "/asm",
                                "NETCORE_WRAPPER_NETCORE_DIR_other=/nonexistent"});
    EXPECT_EQ(run.lines(),
              (Lines{"started ready=1", "netcore_dir " + root + "/rt/netcore8.0",
                     "app_paths " + root + "/asm/a:" + root + "/asm/graphix:" + root + "/rt/netcore8.0",
                     "invoke 5"}));
}

// One environment under which no folder can be found; the label only identifies the case in a
// failure message.
struct FallbackCase {
    const char* what;
    std::vector<std::string> env;
};

// Without usable variables both folders are the executable's; the wrapper is not there, so loading fails,
// and a later call starts afresh.
TEST(HostEnvironment, FallsBackToTheExecutablesFolderAndRetriesAfterAFailedLoad) {
    // The runtime folder has a valid version name but not the wrapper, and the assembly folder has
    // no subfolders, so both scans come back with nothing.
    TempDir tree;
    tree.file("rt/netcore8.0/other.so");
    tree.folder("asm");
    const FallbackCase cases[] = {
        {"no variables", {}},
        {"empty variables", {"NETCORE_WRAPPER_NETCORE_DIR_pexalo=", "NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo="}},
        {"runtime folders without the wrapper, no assembly subfolders",
         {"NETCORE_WRAPPER_NETCORE_DIR_pexalo=" + tree.str() + "/rt",
          "NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo=" + tree.str() + "/asm"}},
    };
    for (const FallbackCase& c : cases) {
        // A copy, because the cases are constant. The trace is switched on for all of them, since
        // the folder checks below read trace lines.
        std::vector<std::string> env = c.env;
        env.push_back("COREHOST_TRACE=1");
        // Two starts in one process: the first has no folders and fails, the second names both.
        // This shows that a failed load leaves nothing behind that blocks a later start.
        const auto run =
            run_probe(steps({{"start", "-", "-", "start", kNetcoreDir, kFixtureDir, "invoke"}, kAdd}), env);
        const Lines lines = run.lines();
        // These first lines come from the failed start: both folders are the probe's own, the
        // wrapper is reported missing there, and the load error reaches the caller.
        EXPECT_TRUE(has_line(lines, "NETCORE_DIR: '" + kProbeDir + "'")) << c.what << "\n" << run.out;
        EXPECT_TRUE(has_line(lines, "PRODUCT_ASSEMBLY_DIR: '" + kProbeDir + "'")) << c.what;
        EXPECT_TRUE(has_line(lines, "No: '" + kProbeDir + "/" + kWrapName + "'")) << c.what;
        EXPECT_TRUE(has_line(lines, "error DynamicLibrary::load")) << c.what;
        // From here on the lines belong to the second start.
        EXPECT_TRUE(has_line(lines, "started ready=1")) << c.what;
        EXPECT_TRUE(has_line(lines, "invoke 5")) << c.what;
    }
}

// A wrapper that another module of the process loaded is used as it is: this module neither loads the
// runtime nor creates the domain, and never shuts it down.
TEST(HostEnvironment, JoinsARuntimeAnotherModuleStarted) {
    // The preload and preinit steps play the other module: one loads the wrapper, the other
    // creates the domain with the fixture's folder. This module is then given an assembly folder
    // that is of no use, so the invoke can only succeed through the existing domain.
    const auto run = run_probe(steps({{"preload", PEXALO_TEST_WRAP_LIBRARY, "preinit", kFixtureDir},
                                      {"start", kNetcoreDir, "/unused", "invoke"},
                                      kAdd}),
                               {"COREHOST_TRACE=1"});
    const Lines lines = run.lines();
    EXPECT_TRUE(has_line(lines, "Using existed module...")) << run.out;
    EXPECT_TRUE(has_line(lines, "started ready=1"));
    EXPECT_TRUE(has_line(lines, "invoke 5"));
    for (const char* absent :
         {"No existed module...", "Creating default AppDomain...", "Shutdowning .NET Core host..."}) {
        EXPECT_FALSE(has_line(lines, absent)) << absent;
    }
    // The traced line goes on with the library's path, so only its beginning is compared. It would
    // show that this module had loaded the runtime itself.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Loading2", 0) == 0; }),
              0);
}

TEST(HostEnvironment, ABindingWithoutADomainIsRefused) {
    // The code a binding returns while there is no domain to bind in.
    const int not_ready = -1;
    // Another module loaded the wrapper but created no domain.
    auto run = run_probe(
        steps({{"preload", PEXALO_TEST_WRAP_LIBRARY, "start", kNetcoreDir, kFixtureDir, "bind"}, kAdd}),
        {"COREHOST_TRACE=1"});
    Lines lines = run.lines();
    EXPECT_TRUE(has_line(lines, "started ready=0")) << run.out;
    EXPECT_TRUE(has_line(lines, code_line("bind", not_ready)));
    EXPECT_FALSE(has_line(lines, "Shutdowning .NET Core host..."));

    // A lookup before any start-up starts nothing; the host binds once started.
    run = run_probe(steps({{"lookup", "bind"}, kAdd, {"start", kNetcoreDir, kFixtureDir, "invoke"}, kAdd}));
    EXPECT_EQ(run.lines(),
              (Lines{"lookup other ready=0", code_line("bind", not_ready), "started ready=1", "invoke 5"}));
}

} // namespace
