// The read-side file objects: blobs of bytes with a content type, files with a name and a time, and lists
// of files. Nothing in the library hands them out yet; the tests make them from files on disk.
#pragma once

#include "standin/interop/generic/collections.h"
#include "standin/runtime/object.h"
#include "standin_types/svg.io.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::saving {

class Blob : public Object {
public:
    Blob(std::shared_ptr<const std::string> data, std::size_t begin, std::size_t end,
         std::string content_type)
        : m_data(std::move(data)), m_begin(begin), m_end(end), m_type(std::move(content_type)) {}
    const TypeInfo& type() const override { return api::pexalo_ti_065CDED7_IBlob(); }

    std::uint64_t size() const { return m_end - m_begin; }
    const std::string& content_type() const { return m_type; }
    // The bytes from `start` to `end` (clamped to the blob) with another content type, which the File API
    // makes lower case, or empty when it holds a character outside U+0020 to U+007E.
    std::shared_ptr<Blob> slice(std::uint64_t start, std::uint64_t end, std::string content_type) const {
        std::uint64_t from = std::min(start, size()), to = std::max(from, std::min(end, size()));
        if (std::any_of(content_type.begin(), content_type.end(),
                        [](unsigned char c) { return c < 0x20 || c > 0x7E; }))
            content_type.clear();
        std::transform(content_type.begin(), content_type.end(), content_type.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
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

} // namespace pexalo::standin::saving
