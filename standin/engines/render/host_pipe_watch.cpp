#include "standin/engines/render/host_pipe_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace pexalo::standin::render {

namespace {

std::mutex watch_mutex;
std::condition_variable watch_wakes;
bool busy = false;

// The path that `address`, in this process, points at; empty where it can't be read (the call it was
// given to returned and freed it, say).
std::string path_at(unsigned long address) {
    char buffer[PATH_MAX];
    iovec local{buffer, sizeof buffer}, remote{reinterpret_cast<void*>(address), sizeof buffer};
    ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (n <= 0) {
        // The page after the path may be unmapped: a short read up to the page's end.
        const long page = sysconf(_SC_PAGESIZE);
        remote.iov_len = local.iov_len = std::size_t(page - long(address % std::size_t(page)));
        n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        if (n <= 0)
            return {};
    }
    const std::string text(buffer, std::size_t(n));
    const std::size_t end = text.find('\0');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

// Where `task` waits in opening a file for reading: the directory its path is relative to and the path.
bool opening(const char* task, int* dir, std::string* path) {
    char name[320];
    std::snprintf(name, sizeof name, "/proc/self/task/%s/syscall", task);
    FILE* file = std::fopen(name, "re");
    if (file == nullptr)
        return false;
    long number = -1;
    unsigned long args[3] = {};
    const int read = std::fscanf(file, "%ld %lx %lx %lx", &number, &args[0], &args[1], &args[2]);
    std::fclose(file);
    if (read < 3)
        return false;
    unsigned long address = 0, flags = 0;
    if (number == SYS_openat)
        *dir = int(args[0]), address = args[1], flags = args[2];
#ifdef SYS_open
    else if (number == SYS_open)
        *dir = AT_FDCWD, address = args[0], flags = args[1];
#endif
    else
        return false;
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & O_NONBLOCK) != 0)
        return false;
    *path = path_at(address);
    return !path->empty();
}

// Opens for writing, and closes, each named pipe that another thread of this process waits to open.
void release_pipes(pid_t self) {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.' || std::atol(entry->d_name) == self)
            continue;
        int dir = AT_FDCWD;
        std::string path;
        struct stat info {};
        if (!opening(entry->d_name, &dir, &path) || fstatat(dir, path.c_str(), &info, 0) != 0 ||
            !S_ISFIFO(info.st_mode))
            continue;
        // Succeeds only while a reader waits, which it then lets go; a writer of its own is left alone.
        const int fd = openat(dir, path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
    }
    closedir(tasks);
}

[[noreturn]] void watch() {
    const auto self = pid_t(syscall(SYS_gettid));
    std::unique_lock<std::mutex> lock(watch_mutex);
    for (;;) {
        watch_wakes.wait(lock, [] { return busy; });
        // A wait in an open is looked for a few times a second while a request is served.
        if (!watch_wakes.wait_for(lock, std::chrono::milliseconds(100), [] { return !busy; })) {
            lock.unlock();
            release_pipes(self);
            lock.lock();
        }
    }
}

} // namespace

void watch_pipes() {
    std::thread(watch).detach();
}

void serving() {
    std::lock_guard<std::mutex> lock(watch_mutex);
    busy = true;
    watch_wakes.notify_all();
}

void served() {
    std::lock_guard<std::mutex> lock(watch_mutex);
    busy = false;
    watch_wakes.notify_all();
}

} // namespace pexalo::standin::render
