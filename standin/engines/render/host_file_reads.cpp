// The files that a document references, in the drawing host. librsvg reads each through GIO's local files,
// which open a file blocking and read it to its end: a named pipe would keep the drawing, and its caller,
// waiting for a writer or for data for ever, and a device such as /dev/zero would be read for ever; a large
// file, or a sparse one that holds next to nothing on disk, would be read whole into memory. So the host's
// local files read regular files only, of at most the size that the system reads of any local file. A file is
// opened without blocking and told by its descriptor, and what GIO then reads is that same file, opened anew
// through the descriptor: nothing put in its place after the check is read instead.
#include "standin/engines/render/host_file_reads.h"

#include "standin/engines/render/internal.h"
#include "standin/runtime/local_files.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pexalo::standin::render {
namespace {

using ReadFile = GFileInputStream* (*)(GFile*, GCancellable*, GError**);

ReadFile local_read = nullptr; // GIO's own

// A file looked at, as it was then: absent, or its identity, size and time of change.
struct FileSeen {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};

    static FileSeen from(const struct stat* info) {
        FileSeen seen;
        if (info != nullptr)
            seen = {true, info->st_dev, info->st_ino, info->st_size, info->st_mtim};
        return seen;
    }
    static FileSeen now(const std::string& path) {
        struct stat info {};
        return from(stat(path.c_str(), &info) == 0 ? &info : nullptr);
    }
    bool operator==(const FileSeen& o) const {
        return found == o.found && device == o.device && inode == o.inode && size == o.size &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// What librsvg looked at since the document it draws was parsed, by path, as it was when last read; it may
// read on threads of its own. Lost when there was no room to remember a file: then any may have changed.
std::mutex seen_lock;
std::unordered_map<std::string, FileSeen> seen;
bool seen_lost = false;

void remember(const char* path, const struct stat* info) {
    std::lock_guard guard(seen_lock);
    try {
        seen.insert_or_assign(path, FileSeen::from(info));
    } catch (...) { // nothing may leave for GIO's C code
        seen_lost = true;
    }
}

struct PathFree {
    void operator()(char* p) const { g_free(p); }
};

GFileInputStream* not_regular(const char* path, GError** error) {
    g_set_error(error, G_IO_ERROR, G_IO_ERROR_NOT_REGULAR_FILE, "%s is not a regular file", path);
    return nullptr;
}

GFileInputStream* too_large(const char* path, GError** error) {
    g_set_error(error, G_IO_ERROR, G_IO_ERROR_FAILED, "%s is larger than %zu bytes", path,
                kMaxLocalFileBytes);
    return nullptr;
}

bool larger_than_read(const struct stat& info) {
    return static_cast<std::uintmax_t>(info.st_size) > kMaxLocalFileBytes;
}

GFileInputStream* read_regular_file(GFile* file, GCancellable* cancellable, GError** error) {
    std::unique_ptr<char, PathFree> path(g_file_get_path(file));
    if (!path)
        return local_read(file, cancellable, error);
    // Looked at by name first, so that no device is even opened; then by its descriptor, which decides.
    struct stat info {};
    const bool found = stat(path.get(), &info) == 0;
    remember(path.get(), found ? &info : nullptr);
    if (found && !S_ISREG(info.st_mode))
        return not_regular(path.get(), error);
    if (found && larger_than_read(info))
        return too_large(path.get(), error);
    const int fd = open(path.get(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        g_set_error(error, G_IO_ERROR, g_io_error_from_errno(e), "Error opening file %s: %s", path.get(),
                    g_strerror(e));
        return nullptr;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return not_regular(path.get(), error);
    }
    if (larger_than_read(info)) {
        close(fd);
        return too_large(path.get(), error);
    }
    // Opened anew, blocking as GIO opens it; the descriptor's link names the file that was checked.
    GPtr<GFile> same(g_file_new_for_path(("/proc/self/fd/" + std::to_string(fd)).c_str()));
    GFileInputStream* stream = local_read(same.get(), cancellable, error);
    close(fd);
    return stream;
}

} // namespace

void read_regular_files_only() {
    // GIO has no hook for how a local file is opened: the read function of its local files' class is
    // replaced in the class's table of the file interface, which every read of a local file goes through.
    // librsvg makes the files it reads from their URLs, as this one is made.
    GPtr<GFile> any(g_file_new_for_uri("file:///"));
    auto* file = static_cast<GFileIface*>(g_type_interface_peek(G_OBJECT_GET_CLASS(any.get()), G_TYPE_FILE));
    if (file == nullptr || file->read_fn == nullptr || file->read_fn == read_regular_file)
        return;
    local_read = file->read_fn;
    file->read_fn = read_regular_file;
}

void forget_files_read() {
    std::lock_guard guard(seen_lock);
    seen.clear();
    seen_lost = false;
}

bool files_read_changed() {
    std::lock_guard guard(seen_lock);
    if (seen_lost)
        return true;
    for (const auto& [path, file] : seen)
        if (!(FileSeen::now(path) == file))
            return true;
    return false;
}

} // namespace pexalo::standin::render
