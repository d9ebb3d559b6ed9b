#include "standin/runtime/file_replacement.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pexalo::standin {
namespace {

std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t new_file_mode() {
    // The umask, read without changing it (umask() itself would race with other threads).
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 0666 & ~mask;
}

[[noreturn]] void io_failure(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw IOError("Could not find a part of the path '" + path + "'.");
    if (error == ENOSPC || error == EDQUOT)
        throw IOError("There is not enough space on the disk to write '" + path + "'.");
    if (error == EACCES || error == EPERM || error == EROFS)
        throw IOError("Access to the path '" + path + "' is denied.");
    throw IOError("The file '" + path + "' can't be written: " + std::strerror(error) + ".");
}

// The start of a hidden name beside the target: ".<name>.", the name cut so that the eight characters
// that follow still make a name that the file system takes (255 bytes), however long the target's is.
std::string hidden_name(const std::string& target) {
    constexpr std::size_t kLongestName = 255 - 2 - 8;
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return parent_folder(target) + "/." + name.substr(0, kLongestName) + ".";
}

// The file that `path` names: a symbolic link is followed, as opening the path for writing would, so that
// the link stays and the file it names is the one replaced (it is made when the link dangles).
std::string destination_of(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return at;
        std::string to(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<std::size_t>(n) >= to.size())
            return at;
        to.resize(static_cast<std::size_t>(n));
        at = to.front() == '/' ? to : parent_folder(at) + "/" + to;
    }
    io_failure(path, ELOOP);
}

} // namespace

FileReplacement::FileReplacement(std::string target, NewTarget new_target) : m_target(std::move(target)) {
    if (m_target.empty())
        throw ArgumentError("The path is empty. (Parameter 'path')");
    check_path(m_target);
    m_destination = destination_of(m_target);
    // Only a regular file is replaced: a device, a FIFO or a socket would become a plain file in its place
    // (a save to /dev/null by a privileged user would replace the device itself).
    struct stat existing {};
    const bool exists = ::stat(m_destination.c_str(), &existing) == 0;
    // A link of /proc names what it stands for with text that is no path where that has none (a pipe, a
    // socket, a deleted file): the target itself is looked at then, and refused, since only a file that
    // has a name can be replaced.
    struct stat named {};
    if (!exists && ::stat(m_target.c_str(), &named) == 0) {
        if (!S_ISREG(named.st_mode))
            throw IOError("The path '" + m_target + "' is not a regular file.");
        throw IOError("The file '" + m_target + "' has no name in a folder that it could be replaced at.");
    }
    if (exists && S_ISDIR(existing.st_mode))
        io_failure(m_target, EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        throw IOError("The path '" + m_target + "' is not a regular file.");
    // Replacing a file asks only for the right to write its folder: a file that the caller may not write
    // (read-only, or another user's) is refused as opening it for writing would refuse it.
    if (exists && ::faccessat(AT_FDCWD, m_destination.c_str(), W_OK, AT_EACCESS) != 0)
        io_failure(m_target, errno);
    if (new_target == NewTarget::InPlace) {
        // O_EXCL leaves a file made meanwhile by anyone else to the replacement below.
        m_fd = ::open(m_destination.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_in_place = true;
            return;
        }
        if (errno != EEXIST)
            io_failure(m_target, errno);
    }
    const std::string folder = parent_folder(m_destination);
    // An unnamed file in the target's folder: should the process end before the file is put in place,
    // nothing is left. It gets a name only on commit, through its /proc link (linking the descriptor
    // itself takes a privilege). Where the file system can't make one, a hidden named file is used.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        m_unnamed = true;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        io_failure(m_target, errno);
    } else {
        std::string temporary = hidden_name(m_destination) + "XXXXXX";
        m_fd = ::mkstemp(temporary.data());
        if (m_fd < 0)
            io_failure(m_target, errno);
        m_temporary = std::move(temporary);
    }
    m_replacing = ::stat(m_destination.c_str(), &existing) == 0;
    // The new file keeps the owner and group of the one it replaces, as writing over that file would, where
    // the caller may give them: both for a privileged caller, the group for one of it; else it stays the
    // caller's, as a file it makes. Its permissions come after, which a change of owner clears of set-user
    // and set-group bits.
    if (m_replacing && ::fchown(m_fd, existing.st_uid, existing.st_gid) != 0 &&
        ::fchown(m_fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        // neither may be given
    }
    const mode_t mode = m_replacing ? existing.st_mode & 07777 : new_file_mode();
    if (::fchmod(m_fd, mode) != 0)
        fail(errno);
}

FileReplacement::~FileReplacement() {
    abandon();
}

void FileReplacement::fail(int error) {
    abandon();
    io_failure(m_target, error);
}

void FileReplacement::abandon() noexcept {
    for (int* fd : {&m_fd, &m_unnamed_fd})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    m_unnamed = false;
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    if (m_in_place) {
        ::unlink(m_destination.c_str());
        m_in_place = false;
    }
}

void FileReplacement::write(std::string_view bytes) {
    if (m_fd < 0)
        throw InvalidOperation("The file '" + m_target + "' is no longer open for writing.");
    const long long start = m_written;
    m_written += static_cast<long long>(bytes.size());
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // The disk starts on what was written while more is made, so that the flush at the end has less to
    // wait for. Only a hint: the flush is what makes the data safe.
    if (flushes())
        ::sync_file_range(m_fd, start, m_written - start, SYNC_FILE_RANGE_WRITE);
}

void FileReplacement::finish() {
    if (m_fd < 0)
        return;
    if (flushes() && ::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (m_unnamed) { // closing it would drop it: it stays open until it has a name
        m_unnamed_fd = fd;
        return;
    }
    if (::close(fd) != 0)
        fail(errno);
}

bool FileReplacement::flushes() const {
    // A file that replaces nothing has nothing for a flush to keep safe: one written in place, and an
    // unnamed one that takes the name of no file, which is linked there only once it is complete.
    return !m_in_place && (m_replacing || !m_unnamed);
}

void FileReplacement::name_unnamed() {
    const std::string link = "/proc/self/fd/" + std::to_string(m_unnamed_fd);
    if (!m_replacing) {
        // Linking fails where a file was made meanwhile, which the new one then replaces as any other.
        if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, m_destination.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            close_unnamed(m_destination);
            return;
        }
        if (errno != EEXIST)
            fail(errno);
        m_replacing = true;
        if (::fsync(m_unnamed_fd) != 0)
            fail(errno);
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        std::string temporary = hidden_name(m_destination) + suffix;
        if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = std::move(temporary);
            close_unnamed(m_temporary);
            return;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

void FileReplacement::close_unnamed(const std::string& name) {
    m_unnamed = false;
    const int fd = m_unnamed_fd;
    m_unnamed_fd = -1;
    if (::close(fd) == 0)
        return;
    const int error = errno;
    ::unlink(name.c_str());
    m_temporary.clear();
    fail(error);
}

void FileReplacement::commit() {
    if (m_temporary.empty() && !m_in_place && !m_unnamed)
        throw InvalidOperation("The file '" + m_target + "' was already put in place or dropped.");
    finish();
    if (m_in_place) {
        m_in_place = false;
        return;
    }
    if (m_unnamed)
        name_unnamed();
    if (m_temporary.empty()) // linked in place of no file
        return;
    if (std::rename(m_temporary.c_str(), m_destination.c_str()) != 0)
        fail(errno);
    m_temporary.clear();
}

void replace_file(const std::string& path, std::string_view bytes) {
    FileReplacement file(path);
    file.write(bytes);
    file.commit();
}

} // namespace pexalo::standin
