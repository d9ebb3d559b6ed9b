// Reading a whole local file: documents, images, style sheets, fonts and file: addresses all come through
// here, so that no kind of file (a device, a FIFO, a file that grows while it is read) can make a read
// wait or run on without bound.
#pragma once

#include <cstddef>
#include <string>

namespace pexalo::standin {

// The most bytes read from one local file.
constexpr std::size_t kMaxLocalFileBytes = std::size_t(64) << 20;

// The bytes of the regular file at `path`, read to its end, at most `limit` of them.
// FileNotFoundException when there is no such file; IOException for a folder, a device, a FIFO or a
// socket, a file that can't be read, or one longer than `limit`.
std::string read_local_file(const std::string& path, std::size_t limit = kMaxLocalFileBytes);

} // namespace pexalo::standin
