/*
 * Covers the platform helpers the host start-up builds on: path handling, environment and number
 * reading, the scans for the runtime and assembly folders, and the trace output. The scans run
 * against temporary folder trees. The trace is checked by capturing standard output in this
 * process, and its environment switch by running the probe in separate ones.
 */
#include "host/host_trace.h"
#include "host/pal.h"
#include "host/utils.h"
#include "tests/native/test_host_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>

namespace {

using host_test::TempDir;

TEST(HostPaths, DirectoryAppendAndJoin) {
    EXPECT_EQ(pal::path_get_directory("python3"), "");
    // A file directly under the root gives the same empty result as a name without a folder.
    EXPECT_EQ(pal::path_get_directory("/python3"), "");
    EXPECT_EQ(pal::path_get_directory("/usr/bin/python3"), "/usr/bin");
    EXPECT_EQ(pal::path_get_directory("/usr/bin/"), "/usr/bin");

    // An empty folder adds no slash; otherwise the bare name would turn into a path under the
    // root.
    EXPECT_EQ(pal::build_path("", "libcoreclr.so"), "libcoreclr.so");
    EXPECT_EQ(pal::build_path("/opt/rt", "libcoreclr.so"), "/opt/rt/libcoreclr.so");
    EXPECT_EQ(pal::build_path(std::string("/opt/rt"), std::string("x")), "/opt/rt/x");

    EXPECT_EQ(pal::join({}, ':'), "");
    EXPECT_EQ(pal::join({"/a"}, ':'), "/a");
    // Empty parts are kept, which leaves two separators next to each other.
    EXPECT_EQ(pal::join({"/a", "", "/c"}, ':'), "/a::/c");
}

TEST(HostPaths, EnvironmentAndIntegerReading) {
    const char* name = "PEXALO_HOST_TEST_VARIABLE";
    // The old text shows that a failed read clears the value instead of leaving it alone.
    std::string value = "stale";
    unsetenv(name);
    EXPECT_FALSE(pal::getenv(name, value));
    EXPECT_EQ(value, "");
    setenv(name, "", 1);
    // A variable that is set but empty counts as not set.
    EXPECT_FALSE(pal::getenv(name, value));
    setenv(name, "/opt/a", 1);
    EXPECT_TRUE(pal::getenv(name, value));
    EXPECT_EQ(value, "/opt/a");
    unsetenv(name);

    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and text without a number gives 0. The last value is 2^32 + 1, of which the low 32
    // bits leave 1.
    const std::pair<const char*, int> cases[] = {{"0", 0},  {"-3", -3}, {"abc", 0},
                                                 {"", 0},   {"1", 1},   {" 2", 2},
                                                 {"7x", 7}, {"+4", 4},  {"4294967297", 1}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(pal::to_int(text), expected) << "'" << text << "'";
    }
}

TEST(HostPaths, FilesAndTheRunningExecutable) {
    TempDir dir;
    EXPECT_TRUE(pal::is_file_exists(dir.file("f")));
    // A folder passes as well: the check is for existence, not for a regular file.
    EXPECT_TRUE(pal::is_file_exists(dir.folder("d")));
    EXPECT_FALSE(pal::is_file_exists(dir.str() + "/missing"));
    EXPECT_EQ(pal::get_entry_point_exe(), std::filesystem::read_symlink("/proc/self/exe").string());
}

// The runtime folder: the highest version that holds the wrapper, compared as numbers.
TEST(HostScans, RuntimeFolderIsTheHighestVersionHoldingTheFile) {
    TempDir rt;
    const char* file = "libpexalo.embed.coreclrwrap.so";
    rt.folder("netcore6.0");
    rt.file(std::string("netcore8.0/") + file);
    rt.folder("netcore10.1");
    rt.file("netcore9.0/other.so");
    std::string found = "unchanged";
    // 10.1 is empty and 9.0 holds only another file, so the choice falls to 8.0.
    ASSERT_TRUE(pal::get_major_netcore_path(rt.str(), file, found));
    EXPECT_EQ(found, rt.str() + "/netcore8.0");
    ASSERT_TRUE(pal::get_major_netcore_path(rt.str() + "/", file, found));
    EXPECT_EQ(found, rt.str() + "/netcore8.0");

    // With the file in place 10.1 wins over 8.0. Compared as text it would lose, since "1" sorts
    // before "8".
    rt.file(std::string("netcore10.1/") + file);
    ASSERT_TRUE(pal::get_major_netcore_path(rt.str(), file, found));
    EXPECT_EQ(found, rt.str() + "/netcore10.1");
}

TEST(HostScans, RuntimeFolderSkipsWhatIsNoVersionFolder) {
    TempDir rt;
    const std::string file = "libpexalo.embed.coreclrwrap.so";
    // All of these folders hold the file, so only the name can rule them out: no minor number, a
    // third part, a letter, a wrong capital, a sign, no major number, and a major number too large
    // for an int.
    for (const char* name : {"netcore8", "netcore8.0.1", "netcore8.x", "Netcore8.0", "netcore-8.0",
                             "netcore.0", "netcore99999999999.0"}) {
        rt.file(std::string(name) + "/" + file);
    }
    rt.file("netcore9.0"); // a plain file
    // The link has a valid version name and its target receives the file on the next line, so it
    // is passed over only for being a link.
    std::filesystem::create_directory_symlink(rt.folder("real"),
                                              rt.path() / "netcore9.1"); // not listed as a folder
    rt.file("real/" + file);
    std::string found = "unchanged";
    EXPECT_FALSE(pal::get_major_netcore_path(rt.str(), file, found));
    EXPECT_FALSE(pal::get_major_netcore_path(rt.str() + "/missing", file, found));
    // Unlike the environment read, a failed scan leaves the caller's text untouched.
    EXPECT_EQ(found, "unchanged");
}

// Folder names in the order the listing gives them, which the scan follows.
std::vector<std::string> listing_order(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = readdir(dir)) {
        names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// The subfolders go ahead of what the list already holds, graphix goes behind it, and the plain
// file c.so is left out.
TEST(HostScans, AssemblyFoldersPutGraphixLastAndTheRestAheadInReverse) {
    TempDir asm_dir;
    asm_dir.folder("a/debug");
    asm_dir.folder("graphix/debug");
    asm_dir.folder("b");
    asm_dir.file("c.so");
    const std::string root = asm_dir.str();

    std::vector<std::string> others;
    for (const std::string& name : listing_order(root)) {
        if (name == "a" || name == "b") {
            // Inserting at the front reverses the order: a listing of a, then b gives b, a. The
            // order of a listing depends on the file system, so the expectation is derived from it
            // and not written down.
            others.insert(others.begin(), name);
        }
    }
    std::vector<std::string> folders{"/prior"};
    pal::get_app_folders(root + "/", false, folders);
    EXPECT_EQ(folders, (std::vector<std::string>{root + "/" + others[0], root + "/" + others[1], "/prior",
                                                 root + "/graphix"}));

    // With the flag set, each subfolder's debug folder is taken in its place. Since b has none it
    // drops out, and the result no longer depends on the listing order.
    folders = {"/prior"};
    pal::get_app_folders(root, true, folders);
    EXPECT_EQ(folders, (std::vector<std::string>{root + "/a/debug", "/prior", root + "/graphix/debug"}));

    // A root that does not exist adds nothing and keeps the earlier entries.
    folders = {"/prior"};
    pal::get_app_folders(root + "/missing", false, folders);
    EXPECT_EQ(folders, std::vector<std::string>{"/prior"});
}

// Writes with the trace switched on, restoring the switch afterwards: it is process-wide.
std::string traced(void (*write)()) {
    const bool was = trace::g_enabled;
    trace::g_enabled = true;
    testing::internal::CaptureStdout();
    write();
    std::string out = testing::internal::GetCapturedStdout();
    trace::g_enabled = was;
    return out;
}

TEST(HostTrace, EveryLineEndsWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(traced([] { trace::info("n=%d", 3); }), "n=3\r\n");
    // The line end is added even when the text already ends with a line feed.
    EXPECT_EQ(traced([] { trace::verbose("ends\n"); }), "ends\n\r\n");
    // "%hs" is a narrow string; a literal "%%hs" stays text.
    EXPECT_EQ(traced([] {
                  const char* format = "P: '%hs' %%hs %d";
                  trace::verbose(format, "/opt/a", 1);
              }),
              "P: '/opt/a' %hs 1\r\n");

    const bool was = trace::g_enabled;
    // Both levels hang on the same switch and print nothing while it is off.
    trace::g_enabled = false;
    testing::internal::CaptureStdout();
    trace::info("%s", "hidden");
    trace::verbose("%s", "hidden");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    trace::g_enabled = was;
}

// The switch is sticky, so each setting is read in a fresh process.
TEST(HostTrace, SwitchedOnOnlyByAPositiveCount) {
    // The notice comes first because switching on is itself traced; the second line is the probe's
    // own.
    const std::string on = "CLR host tracing enabled\r\nprobe\r\n";
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"-3", false}, {"abc", false}, {"", false},
                                                  {"1", true},  {" 2", true},  {"7x", true}};
    // The value is read as a number and has to be above 0, so "7x" counts as 7 and switches the
    // trace on, while "abc" counts as 0.
    for (const auto& [value, enabled] : cases) {
        const host_test::ProbeRun run =
            host_test::run_probe({"trace"}, {std::string("COREHOST_TRACE=") + value});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, enabled ? on : "") << "COREHOST_TRACE='" << value << "'";
    }
    EXPECT_EQ(host_test::run_probe({"trace"}).out, "");
}

} // namespace
