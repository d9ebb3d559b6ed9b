// Where a device's output goes: a file path, a caller's stream, or a stream provider. Output is written
// only once it is complete, so a failed rendering leaves an existing file as it was.
#pragma once

#include "standin/engines/render/render_engine.h"
#include "standin/interop/streams.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::rendering {

// What devices and the converter need of an output-stream provider: one stream per name, extension and
// page, handed back once written.
class StreamProvider {
public:
    virtual ~StreamProvider() = default;
    virtual std::shared_ptr<interop::Stream> get_stream(const std::string& name,
                                                        const std::string& extension) = 0;
    virtual std::shared_ptr<interop::Stream> get_stream(const std::string& name, const std::string& extension,
                                                        int page) = 0;
    virtual void release_stream(const std::shared_ptr<interop::Stream>& stream) = 0;
};

class OutputSink {
public:
    static OutputSink to_path(const std::string& path);
    // The caller's stream: kept alive, written and flushed, never closed.
    static OutputSink to_stream(std::shared_ptr<interop::Stream> stream);
    static OutputSink to_provider(std::shared_ptr<Object> provider);

    // A partial write shows a document drawn so far; the next write of the same document replaces it, and
    // the final one ends it.
    enum class Write { Final, Partial };

    // Writes the files of one document: one for PDF and XPS, one a page for raster formats. `name` is the
    // base name a provider is asked for. Paths are replaced and a provider is asked for new streams at each
    // write; the caller's stream is written again from where the document began, so a partial write
    // needs a stream that can seek.
    void write(const std::vector<render::Bytes>& files, render::OutputFormat format, const std::string& name,
               Write kind = Write::Final);
    // The document written in part was dropped: what comes next starts where the stream now stands.
    void forget_partial() { m_partial_start.reset(); }

private:
    void write_stream(const render::Bytes& data, Write kind);

    enum class Kind { Path, Stream, Provider } m_kind = Kind::Path;
    std::string m_path;
    std::shared_ptr<interop::Stream> m_stream;
    std::shared_ptr<Object> m_provider_object;
    StreamProvider* m_provider = nullptr;
    // Where the caller's stream stood before the open document was first written in part.
    std::optional<std::int64_t> m_partial_start;
};

// The file names of the pages of a raster document written to `path`: the path itself for the first
// page, then "<stem>_2<ext>", "<stem>_3<ext>" beside it.
std::string page_path(const std::string& path, std::size_t index);

// The stream provider behind a provider argument; ArgumentNullException for none.
std::shared_ptr<Object> provider_argument(const VariantArg& arg);

} // namespace pexalo::standin::rendering
