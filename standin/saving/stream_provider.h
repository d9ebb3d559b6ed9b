// Stream providers: what devices and the converter write their output through, one stream per name,
// extension and page. FileCreateStreamProvider creates them as files in a folder.
#pragma once

#include "standin/interop/streams.h"
#include "standin/saving/output_files.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::saving {

// The managed ICreateStreamProvider contract, for every object that implements it.
class StreamProvider {
public:
    virtual ~StreamProvider() = default;
    virtual std::shared_ptr<interop::Stream> get_stream(const std::string& name, const std::string& extension,
                                                        std::optional<std::int32_t> page) = 0;
    // Closes a stream that this provider handed out; what it wrote is then complete.
    virtual void release_stream(const std::shared_ptr<interop::Stream>& stream) = 0;
};

// The provider behind an ICreateStreamProvider argument (kind and handle); null for None,
// InvalidCastException for an object that is no provider.
std::shared_ptr<StreamProvider> stream_provider_argument(const VariantArg& arg);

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

    // "<directory>/<base><extension>", or "<base>_<page><extension>" for a page, where the base is the
    // provider's name, else the name asked for. Neither may lead out of the folder.
    std::string file_path(const std::string& name, const std::string& extension,
                          std::optional<std::int32_t> page) const;
    std::shared_ptr<interop::Stream> get_stream(const std::string& name, const std::string& extension,
                                                std::optional<std::int32_t> page) override;
    void release_stream(const std::shared_ptr<interop::Stream>& stream) override;

private:
    std::string m_directory;
    std::string m_name;
    std::vector<std::shared_ptr<FileOutputStream>> m_open;
};

} // namespace pexalo::standin::saving
