// Stream providers: what devices and the converter write their output through, one stream per name,
// extension and page. FileCreateStreamProvider creates them as files in a folder.
#pragma once

#include "standin/interop/streams.h"
#include "standin/rendering/output.h"
#include "standin/saving/output_files.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::saving {

using rendering::StreamProvider;

class FileCreateStreamProvider : public Object, public StreamProvider {
public:
    FileCreateStreamProvider(std::string directory, std::string name)
        : m_directory(std::move(directory)), m_name(std::move(name)) {}
    const TypeInfo& type() const override;
    // Closes every stream still open, so that its file is complete.
    void dispose() override;

    const std::string& directory() const { return m_directory; }
    void set_directory(std::string directory) { m_directory = std::move(directory); }
    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    // "<directory>/<base><extension>", where the base is the provider's name, else the name asked for.
    // Pages count from 0, and are named as the pages that a device writes to a path: page 0 is
    // "<base><extension>", page n "<base>_<n+1><extension>". No name may lead out of the folder.
    std::string file_path(const std::string& name, const std::string& extension,
                          std::optional<std::int32_t> page) const;
    std::shared_ptr<interop::Stream> get_stream(const std::string& name,
                                                const std::string& extension) override {
        return open(file_path(name, extension, std::nullopt));
    }
    std::shared_ptr<interop::Stream> get_stream(const std::string& name, const std::string& extension,
                                                int page) override {
        return open(file_path(name, extension, page));
    }
    void release_stream(const std::shared_ptr<interop::Stream>& stream) override;

private:
    std::shared_ptr<interop::Stream> open(const std::string& path);
    std::string m_directory;
    std::string m_name;
    std::vector<std::shared_ptr<FileOutputStream>> m_open;
};

} // namespace pexalo::standin::saving
