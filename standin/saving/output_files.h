// Files written by saving and by the stream providers: names confined to their output folder, and output
// streams that replace their target only once everything was written.
#pragma once

#include "standin/interop/streams.h"
#include "standin/runtime/file_replacement.h"
#include "standin/saving/file_names.h"

#include <memory>

#include <string>
#include <string_view>

namespace pexalo::standin::saving {

// The path of `relative` ("a/b.png", segments checked as by checked_file_name) below `folder`, creating
// the folders between. A folder on the way, or the file itself, that is a symbolic link is refused
// (IOException), so that no name can lead out of `folder`.
std::string path_in_folder(const std::string& folder, std::string_view relative);

// Makes `folder` and the folders above it that are missing. IOException naming the folder when one can't
// be made (a read-only disk, no right to write, a file in the way).
void make_folders(const std::string& folder);

// A stream that writes a file through a temporary file beside it. Closing it (dispose, or commit()) makes
// the temporary file the target; a stream that is dropped unclosed, or whose writing failed, leaves the
// target as it was. Every failed write, flush or close is an IOException (a full disk among them).
class FileOutputStream : public interop::Stream {
public:
    explicit FileOutputStream(std::string target);
    ~FileOutputStream() override;
    const TypeInfo& type() const override;

    const std::string& target() const { return m_target; }
    void commit();
    // Drops what was written; the target stays as it was.
    void abandon();

    bool can_read() const override { return descriptor() >= 0; }
    bool can_seek() const override { return descriptor() >= 0; }
    bool can_write() const override { return descriptor() >= 0; }
    std::int64_t length() override;
    std::int64_t position() override;
    std::int32_t read(void* destination, std::int32_t count) override;
    void write(const void* source, std::int32_t count) override;
    std::int64_t seek(std::int64_t offset, std::int32_t origin) override;
    void set_length(std::int64_t length) override;
    void flush() override;

protected:
    void close() override { commit(); }

private:
    int descriptor() const;
    int open_fd() const;
    [[noreturn]] void fail(const char* what, int error);
    std::string m_target;
    std::unique_ptr<FileReplacement> m_file;
    bool m_committed = false;
};

// Writes `bytes` to `path` through a FileOutputStream.
void write_file(const std::string& path, std::string_view bytes);

} // namespace pexalo::standin::saving
