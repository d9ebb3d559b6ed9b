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

[[noreturn]] void refuse(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw FileNotFound("Could not find file '" + path + "'.");
    if (error == EISDIR)
        throw IOError("The path '" + path + "' is a folder, not a file.");
    throw IOError("The file '" + path + "' can't be read: " + std::strerror(error) + ".");
}

[[noreturn]] void too_large(const std::string& path, std::size_t limit) {
    throw IOError("The file '" + path + "' is larger than " + std::to_string(limit) + " bytes.");
}

} // namespace

void check_path(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        throw ArgumentError("Null character in path. (Parameter 'path')");
}

LocalFileReader::LocalFileReader(const std::string& path, std::size_t limit) : m_path(path), m_limit(limit) {
    check_path(path);
    // Opened without blocking, so that opening a FIFO does not wait for a writer before it is refused.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        refuse(path, errno);
    struct stat info {};
    try {
        if (::fstat(m_fd, &info) != 0)
            refuse(path, errno);
        if (S_ISDIR(info.st_mode))
            refuse(path, EISDIR);
        if (!S_ISREG(info.st_mode))
            throw IOError("The path '" + path + "' is not a regular file.");
        if (static_cast<std::uintmax_t>(info.st_size) > limit)
            too_large(path, limit);
    } catch (...) {
        ::close(m_fd);
        throw;
    }
    m_size_hint = static_cast<std::size_t>(info.st_size);
}

LocalFileReader::~LocalFileReader() {
    ::close(m_fd);
}

std::size_t LocalFileReader::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(m_path, errno);
        m_read += static_cast<std::size_t>(n);
        if (m_read > m_limit)
            too_large(m_path, m_limit);
        return static_cast<std::size_t>(n);
    }
}

std::string read_local_file(const std::string& path, std::size_t limit) {
    LocalFileReader file(path, limit);
    std::string bytes;
    bytes.reserve(file.size_hint());
    char chunk[65536];
    while (const std::size_t n = file.read(chunk, sizeof chunk))
        bytes.append(chunk, n);
    return bytes;
}

} // namespace pexalo::standin
