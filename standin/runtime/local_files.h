// Reading local files: documents, images, style sheets, fonts and file: addresses all come through here, so
// that no kind of file (a device, a FIFO, a file that grows while it is read) can make a read wait or run
// on without bound.
#pragma once

#include <cstddef>
#include <string>

namespace pexalo::standin {

// The most bytes read from one local file.
constexpr std::size_t kMaxLocalFileBytes = std::size_t(64) << 20;

// ArgumentException for a path that holds a NUL: the system reads a path only up to its first NUL, so
// such a path would name another file (the folder or file before it). Every path from a caller that
// reaches the system goes through here first.
void check_path(const std::string& path);

// A regular local file read piece by piece, at most `limit` bytes of it, for readers that need never hold
// it whole. ArgumentException for a path with a NUL; FileNotFoundException when there is no such file;
// IOException for a folder, a device, a FIFO or a socket, a file that can't be read, or one longer than
// `limit` (found when it is opened, or when it grows past the limit while it is read).
class LocalFileReader {
public:
    explicit LocalFileReader(const std::string& path, std::size_t limit = kMaxLocalFileBytes);
    ~LocalFileReader();
    LocalFileReader(const LocalFileReader&) = delete;
    LocalFileReader& operator=(const LocalFileReader&) = delete;

    // Reads up to `size` bytes into `buffer`; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    // The size the file had when it was opened.
    std::size_t size_hint() const { return m_size_hint; }

private:
    std::string m_path;
    std::size_t m_limit;
    int m_fd = -1;
    std::size_t m_read = 0;
    std::size_t m_size_hint = 0;
};

// The bytes of the regular file at `path`, read to its end, at most `limit` of them; failures as
// LocalFileReader's.
std::string read_local_file(const std::string& path, std::size_t limit = kMaxLocalFileBytes);

} // namespace pexalo::standin
