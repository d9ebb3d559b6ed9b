#include "standin/runtime/local_files.h"

#include "standin/runtime/errors.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pexalo::standin {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

[[noreturn]] void refuse(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw FileNotFound("Could not find file '" + path + "'.");
    if (error == EISDIR)
        throw IOError("The path '" + path + "' is a folder, not a file.");
    throw IOError("The file '" + path + "' can't be read: " + std::strerror(error) + ".");
}

} // namespace

std::string read_local_file(const std::string& path, std::size_t limit) {
    // Opened without blocking, so that opening a FIFO does not wait for a writer before it is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        refuse(path, errno);
    Descriptor file{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        refuse(path, errno);
    if (S_ISDIR(info.st_mode))
        refuse(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw IOError("The path '" + path + "' is not a regular file.");
    auto too_large = [&] {
        return IOError("The file '" + path + "' is larger than " + std::to_string(limit) + " bytes.");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        throw too_large();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(path, errno);
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
            throw too_large();
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

} // namespace pexalo::standin
