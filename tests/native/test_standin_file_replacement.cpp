// Files put in place whole: a file that is replaced waits for the new one to be on the disk, and a name
// that no file bears, having nothing to lose, does not wait.
#include "standin/runtime/file_replacement.h"

#include "tests/native/test_host_support.h"

#include <fcntl.h>
#include <sys/syscall.h>

using namespace pexalo::standin;
using host_test::TempDir;

namespace {

int g_flushes = 0;

std::string contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entries(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(host_test::fs::directory_iterator(dir.path()), {}));
}

// Whether the file system of `dir` makes files without a name; where it does not, a new file has a hidden
// name until it is complete, and is flushed whatever it replaces.
bool makes_unnamed_files(const TempDir& dir) {
    const int fd = ::open(dir.str().c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

// Every flush that this program asks for is counted on its way to the kernel.
extern "C" int fsync(int fd) {
    ++g_flushes;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

TEST(FileReplacement, OnlyAFileThatIsReplacedWaitsForTheDisk) {
    TempDir dir;
    const std::string path = dir.str() + "/out.svg";
    const bool unnamed = makes_unnamed_files(dir);
    const struct {
        const char* name;
        bool exists_before;  // the target is there when the new file is made
        bool made_meanwhile; // someone makes it while the new file is written
        int flushes;
    } cases[] = {
        {"a new name", false, false, 0},
        {"an old file", true, false, 1},
        {"a file made while the new one is written", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_test::fs::remove(path);
        if (c.exists_before)
            std::ofstream(path) << "old";
        g_flushes = 0;
        FileReplacement file(path);
        file.write("<svg/>");
        if (c.made_meanwhile)
            std::ofstream(path) << "other";
        EXPECT_EQ(entries(dir), (c.exists_before || c.made_meanwhile) + !unnamed); // the target's, if any
        file.commit();
        EXPECT_EQ(contents(path), "<svg/>");
        EXPECT_EQ(entries(dir), 1u);
        EXPECT_EQ(g_flushes, unnamed ? c.flushes : 1);
    }
}
