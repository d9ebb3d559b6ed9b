// Files in memory for cairo's writers.
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pexalo::standin::render {

// Gives cairo's writers a memory file to open through its /proc path, and copies its contents back
// out by descriptor.
MemoryFile::MemoryFile() : m_fd(memfd_create("pexalo-drawing", MFD_CLOEXEC)) {
    if (m_fd < 0)
        throw InvalidOperation("The drawing can't be written: " + std::string(std::strerror(errno)));
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

// A stream that cairo still has open on the path keeps the file's memory alive after this close.
MemoryFile::~MemoryFile() {
    close(m_fd);
}

Bytes MemoryFile::read() const {
    struct stat st {};
    if (fstat(m_fd, &st) != 0)
        throw InvalidOperation("The drawing can't be read back: " + std::string(std::strerror(errno)));
    Bytes out(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = pread(m_fd, out.data() + done, out.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file became shorter than fstat reported; failing here avoids returning a
        // tail of zero bytes.
        if (n <= 0)
            throw InvalidOperation("The drawing can't be read back.");
        done += std::size_t(n);
    }
    return out;
}

} // namespace pexalo::standin::render
