// The read-side file objects: blobs of bytes with a content type, files with a name and a time, and lists
// of files. Nothing in the library hands them out yet; the tests make them from files on disk.
#include "standin/interop/generic/collections.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/local_files.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin/url/mime_type.h"
#include "standin_api/svg.io/IBlob.h"
#include "standin_api/svg.io/IFile.h"
#include "standin_api/svg.io/IFileList.h"

#include <chrono>
#include <filesystem>
#include <sstream>

namespace pexalo::standin::saving {
namespace {

class Blob : public Object {
public:
    Blob(std::shared_ptr<const std::string> data, std::size_t begin, std::size_t end,
         std::string content_type)
        : m_data(std::move(data)), m_begin(begin), m_end(end), m_type(std::move(content_type)) {}
    const TypeInfo& type() const override { return api::pexalo_ti_065CDED7_IBlob(); }

    std::uint64_t size() const { return m_end - m_begin; }
    const std::string& content_type() const { return m_type; }
    // The bytes from `start` to `end` (clamped to the blob) with another content type.
    std::shared_ptr<Blob> slice(std::uint64_t start, std::uint64_t end, std::string content_type) const {
        std::uint64_t from = std::min(start, size()), to = std::max(from, std::min(end, size()));
        return std::make_shared<Blob>(m_data, m_begin + from, m_begin + to, std::move(content_type));
    }

private:
    std::shared_ptr<const std::string> m_data;
    std::size_t m_begin, m_end;
    std::string m_type;
};

class File : public Blob {
public:
    File(std::string name, std::int64_t last_modified, std::shared_ptr<const std::string> data,
         std::string type)
        : Blob(data, 0, data->size(), std::move(type)), m_name(std::move(name)),
          m_last_modified(last_modified) {}
    const TypeInfo& type() const override { return api::pexalo_ti_A321940C_IFile(); }
    const std::string& name() const { return m_name; }
    std::int64_t last_modified() const { return m_last_modified; }

private:
    std::string m_name;
    std::int64_t m_last_modified; // milliseconds since 1970
};

class FileList : public Object, public generic::TypedSource<abi::generic::InterfaceForm> {
public:
    explicit FileList(std::vector<std::shared_ptr<File>> files) : m_files(std::move(files)) {}
    const TypeInfo& type() const override { return api::pexalo_ti_29099B52_IFileList(); }
    const std::vector<std::shared_ptr<File>>& files() const { return m_files; }

    std::size_t source_size() const override { return m_files.size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override { return m_files[index]; }
    std::uint64_t source_version() const override { return 0; }

private:
    std::vector<std::shared_ptr<File>> m_files;
};

std::shared_ptr<File> file_of(const std::string& path) {
    namespace fs = std::filesystem;
    std::string bytes = read_local_file(path);
    auto modified = fs::last_write_time(path);
    auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::file_clock::to_sys(modified).time_since_epoch());
    std::string name = fs::path(path).filename().string();
    return std::make_shared<File>(name, since_epoch.count(),
                                  std::make_shared<const std::string>(std::move(bytes)),
                                  url::media_type_of_extension(name).value_or(""));
}

PyObjectOutArg out_of(std::shared_ptr<Object> object) {
    const std::int64_t key = object ? object->type().key : 0;
    return PyObjectOutArg{make_handle(std::move(object)), key};
}

// "file_list": the files of the paths given one a line; "blob": the argument's bytes, typed text/plain.
const TestFactory file_list_factory{"file_list", [](const std::string& paths) {
                                        std::vector<std::shared_ptr<File>> files;
                                        std::istringstream lines(paths);
                                        for (std::string line; std::getline(lines, line);)
                                            if (!line.empty())
                                                files.push_back(file_of(line));
                                        return std::make_shared<FileList>(std::move(files));
                                    }};
const TestFactory blob_factory{"blob", [](const std::string& text) {
                                   return std::make_shared<Blob>(std::make_shared<const std::string>(text), 0,
                                                                 text.size(), "text/plain");
                               }};

} // namespace
} // namespace pexalo::standin::saving

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg_io;

using saving::Blob;
using saving::File;
using saving::FileList;

void hook::IBlob_call_000_Slice(ClrHandle a0, std::uint64_t a1, std::uint64_t a2, const PyStringArg* a3,
                                PyObjectOutArg* a4) {
    std::shared_ptr<Blob> blob = unwrap<Blob>(a0);
    *a4 = saving::out_of(blob->slice(a1, a2, py::read_optional_string(*a3).value_or("")));
}

std::uint64_t hook::IBlob_get_Size(ClrHandle a0) {
    return unwrap<Blob>(a0)->size();
}

_object* hook::IBlob_get_Type(ClrHandle a0) {
    return py::make_str(unwrap<Blob>(a0)->content_type());
}

_object* hook::IFile_get_Name(ClrHandle a0) {
    return py::make_str(unwrap<File>(a0)->name());
}

std::int64_t hook::IFile_get_LastModified(ClrHandle a0) {
    return unwrap<File>(a0)->last_modified();
}

std::int64_t hook::IFileList_get_Length(ClrHandle a0) {
    return static_cast<std::int64_t>(unwrap<FileList>(a0)->files().size());
}

std::int32_t hook::IFileList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, PyObjectOutArg* a2) {
    const auto& files = unwrap<FileList>(a0)->files();
    if (a1 < 0 || static_cast<std::size_t>(a1) >= files.size())
        return std::int32_t{2};
    *a2 = saving::out_of(files[static_cast<std::size_t>(a1)]);
    return std::int32_t{0};
}
