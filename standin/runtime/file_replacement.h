// Files written whole and put in place at once: the bytes go to a new file beside the target, which is
// renamed over it only once every write, the flush to disk and the close succeeded. Until then, and after any
// failure, the target is as it was and nothing is left beside it; the new file has no name until then, so not
// even a process that ends meanwhile leaves one. A target that does not exist has nothing to lose: the new
// file is linked there once complete, without waiting for the disk (where the file system can't make an
// unnamed file, it is flushed and renamed all the same). An existing target must be one that the caller may
// write, and keeps its permissions, and its owner and group where the caller may give them; a new one gets
// those that open() would give it. A target that is a symbolic link stays one: the file it names is replaced.
// A target that exists and is no regular file (a folder, a device, a FIFO, a socket) is refused before
// anything is written, and so is a link under /proc to what has no name in a folder (a pipe, a deleted
// file). Failures are IOExceptions naming the target.
#pragma once

#include <string>
#include <string_view>

namespace pexalo::standin {

// What becomes of a target that does not exist yet. With InPlace, having nothing to lose, it is written
// itself, without a flush to disk, is seen while it is written, and is removed again after a failure.
enum class NewTarget { Replace, InPlace };

class FileReplacement {
public:
    // Creates the new file; ArgumentException for an empty path.
    explicit FileReplacement(std::string target, NewTarget new_target = NewTarget::Replace);
    // Drops the new file unless it was put in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& target() const { return m_target; }
    // The new file, open for reading and writing until it is finished; -1 after.
    int descriptor() const { return m_fd; }
    void write(std::string_view bytes);
    // Flushes the new file to disk, unless it has nothing to replace, and closes it; after that only
    // commit() or abandon() remain.
    void finish();
    // Finishes if need be, then renames the new file over the target.
    void commit();
    void abandon() noexcept;

private:
    [[noreturn]] void fail(int error);
    // Whether the new file is flushed to disk before it is put in place.
    bool flushes() const;
    // Links the finished unnamed file to the target when nothing bears its name, else to a new hidden
    // name beside it.
    void name_unnamed();
    // Closes the unnamed file, just linked to `name`; after a failure nothing bears the name.
    void close_unnamed(const std::string& name);

    std::string m_target;
    std::string m_destination; // the file the target names, its links followed
    std::string m_temporary;
    int m_fd = -1;
    bool m_in_place = false;  // writing the target itself, which did not exist
    bool m_unnamed = false;   // the new file has no name until it is committed
    bool m_replacing = false; // the target exists: the new file is flushed before it takes its place
    int m_unnamed_fd = -1;    // the finished unnamed file, kept open until it is named
    long long m_written = 0;
};

// Writes `bytes` to `path` through a FileReplacement.
void replace_file(const std::string& path, std::string_view bytes);

} // namespace pexalo::standin
