/*
 * Builds output paths below a folder and writes files that take their target's place only on
 * commit. path_in_folder checks or creates one folder at a time; FileOutputStream then sends its
 * reads and writes to the descriptor of a FileReplacement. A stream ends in commit(), or in
 * abandon() when an operation fails or the stream is destroyed. write_file runs the whole sequence
 * for bytes in memory.
 */
#include "standin/saving/output_files.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/file_replacement.h"
#include "standin/runtime/local_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pexalo::standin::saving {
namespace {

// Copies the text at once, because strerror may reuse its buffer on a later call.
std::string describe(int error) {
    return std::strerror(error);
}

} // namespace

// For "out" and "a/b.png" the first round checks or creates "out/a", the second returns
// "out/a/b.png". The folder itself must exist if one has to be made below it, since mkdir creates
// a single level.
std::string path_in_folder(const std::string& folder, std::string_view relative) {
    check_path(folder);
    std::string path = folder.empty() ? "." : folder;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = relative.find('/', start);
        // For the last segment slash is npos, which as a length means the rest of the text.
        std::string segment = checked_file_name(
            relative.substr(start, slash == std::string_view::npos ? slash : slash - start), "name");
        path += "/" + segment;
        struct stat st {};
        if (slash == std::string_view::npos) {
            // The file itself: a link there would have the write follow it out of the folder.
            if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                throw IOError("'" + path + "' is no file of the output");
            return path;
        }
        // lstat looks at the entry itself, so a link to a folder shows up as a link.
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
                throw IOError("'" + path + "' is no folder of the output");
        } else if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
            throw IOError("Could not create the folder '" + path + "': " + describe(errno));
        }
        start = slash + 1;
    }
}

void make_folders(const std::string& folder) {
    if (folder.empty()) // the working folder
        return;
    // With an error_code the library reports failure here instead of throwing its own exception
    // type. A folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw IOError("Could not create the folder '" + folder + "': " + error.message());
}

// ---- the output stream ------------------------------------------------------------------------------------

FileOutputStream::FileOutputStream(std::string target) : m_target(std::move(target)) {
    check_path(m_target);
    // "a.svg" gives ".", "/a.svg" gives "/" and "out/a.svg" gives "out".
    std::string folder = ".";
    std::size_t slash = m_target.rfind('/');
    if (slash != std::string::npos)
        folder = slash == 0 ? "/" : m_target.substr(0, slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw ManagedError("DirectoryNotFoundException",
                           "Could not find a part of the path '" + m_target + "'.");
    if (::stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw ManagedError("UnauthorizedAccessException",
                           "Access to the path '" + m_target + "' is denied: it is a folder.");
    // Comes after the checks, so a refused target never gets a replacement.
    m_file = std::make_unique<FileReplacement>(m_target);
}

// Also runs after a commit(), so FileReplacement::abandon must leave a committed target alone.
FileOutputStream::~FileOutputStream() {
    abandon();
}

const TypeInfo& FileOutputStream::type() const {
    static const TypeInfo& type = TypeGraph::instance().define_class("System.IO.FileStream", &Stream::type());
    return type;
}

int FileOutputStream::descriptor() const {
    return m_file ? m_file->descriptor() : -1;
}

int FileOutputStream::open_fd() const {
    const int fd = descriptor();
    if (fd < 0)
        throw ObjectDisposed("Cannot access a closed file.");
    return fd;
}

// Takes the error as a value, since abandon() may change errno before the exception is thrown.
void FileOutputStream::fail(const char* what, int error) {
    std::string message = std::string("Could not ") + what + " '" + m_target + "': " + describe(error);
    abandon();
    throw IOError(message);
}

void FileOutputStream::abandon() {
    if (m_file)
        m_file->abandon();
}

// A second call does nothing, nor does a call without an open descriptor. The flag is set last, so
// it stays false if the replacement's commit throws.
void FileOutputStream::commit() {
    if (m_committed || descriptor() < 0)
        return;
    m_file->commit();
    m_committed = true;
}

std::int64_t FileOutputStream::length() {
    struct stat st {};
    if (::fstat(open_fd(), &st) != 0)
        fail("read", errno);
    return st.st_size;
}

std::int64_t FileOutputStream::position() {
    off_t at = ::lseek(open_fd(), 0, SEEK_CUR);
    if (at < 0)
        fail("seek in", errno);
    return at;
}

// May return fewer bytes than asked for, and 0 at the end of the file; a read interrupted by a
// signal is repeated.
std::int32_t FileOutputStream::read(void* destination, std::int32_t count) {
    ssize_t n;
    do
        n = ::read(open_fd(), destination, static_cast<std::size_t>(count));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        fail("read", errno);
    return static_cast<std::int32_t>(n);
}

void FileOutputStream::write(const void* source, std::int32_t count) {
    const char* p = static_cast<const char*>(source);
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 0) {
        ssize_t n = ::write(open_fd(), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a full disk, as going round again might never end. A short write
        // is no error: after 6 of 10 bytes the loop goes on with the other 4.
        if (n <= 0)
            fail("write", n < 0 ? errno : ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::int64_t FileOutputStream::seek(std::int64_t offset, std::int32_t origin) {
    // target_position returns an absolute offset whatever the origin, hence SEEK_SET.
    std::int64_t target = target_position(offset, origin, position(), length());
    if (::lseek(open_fd(), target, SEEK_SET) < 0)
        fail("seek in", errno);
    return target;
}

// A negative length is refused without giving up the stream. ftruncate doesn't move the position.
void FileOutputStream::set_length(std::int64_t length) {
    if (length < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'value')");
    if (::ftruncate(open_fd(), length) != 0)
        fail("write", errno);
}

// Writes go straight to the descriptor, so nothing is buffered here; only a closed stream is
// reported.
void FileOutputStream::flush() {
    open_fd();
}

void write_file(const std::string& path, std::string_view bytes) {
    FileOutputStream out(path);
    for (std::size_t done = 0; done < bytes.size();) {
        // The stream counts in 32 bits, so pieces stop at 1 GiB: 2.5 GiB goes out as 1, 1 and 0.5.
        // Empty input skips the loop and still commits an empty file.
        std::size_t n = std::min<std::size_t>(bytes.size() - done, 1 << 30);
        out.write(bytes.data() + done, static_cast<std::int32_t>(n));
        done += n;
    }
    out.commit();
}

} // namespace pexalo::standin::saving
