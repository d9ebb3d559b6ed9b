#include "standin/saving/stream_provider.h"

#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_types/svg.io.h"

#include <algorithm>
#include <filesystem>

namespace pexalo::standin::saving {

const TypeInfo& FileCreateStreamProvider::type() const {
    return api::pexalo_ti_1B3FAE45_FileCreateStreamProvider();
}

void FileCreateStreamProvider::dispose() {
    std::vector<std::shared_ptr<FileOutputStream>> open = std::move(m_open);
    for (const auto& stream : open)
        stream->dispose_when_unused();
    Object::dispose();
}

std::string FileCreateStreamProvider::file_path(const std::string& name, const std::string& extension,
                                                std::optional<std::int32_t> page) const {
    if (page && *page < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'page')");
    std::string base = m_name.empty() ? name : m_name;
    std::string ext = extension.empty() || extension[0] == '.' ? extension : "." + extension;
    std::string suffix = page && *page > 0 ? "_" + std::to_string(std::int64_t(*page) + 1) : "";
    std::string file = checked_file_name(base, "name") + suffix + ext;
    return path_in_folder(m_directory, checked_file_name(file, "extension"));
}

std::shared_ptr<interop::Stream> FileCreateStreamProvider::open(const std::string& path) {
    auto stream = std::make_shared<FileOutputStream>(path);
    // Streams that were closed on their own are done with.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [](const auto& s) { return s->disposed(); }),
                 m_open.end());
    m_open.push_back(stream);
    return stream;
}

void FileCreateStreamProvider::release_stream(const std::shared_ptr<interop::Stream>& stream) {
    if (!stream)
        throw_null("stream");
    auto found = std::find(m_open.begin(), m_open.end(), stream);
    if (found == m_open.end()) {
        if (stream->disposed())
            return; // released before, or closed by its user
        throw ArgumentError("The stream was not made by this provider. (Parameter 'stream')");
    }
    std::shared_ptr<FileOutputStream> mine = *found;
    m_open.erase(found);
    mine->dispose_when_unused();
}

} // namespace pexalo::standin::saving
