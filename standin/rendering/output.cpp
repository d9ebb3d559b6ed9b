#include "standin/rendering/output.h"

#include "standin/rendering/options.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/file_replacement.h"
#include "standin/runtime/handles.h"

#include <memory>
#include <string_view>

namespace pexalo::standin::rendering {
namespace {

void write_all(interop::Stream& stream, const render::Bytes& data) {
    if (!stream.can_write())
        throw NotSupported("Stream does not support writing.");
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t n = std::min<std::size_t>(data.size() - done, 1 << 24);
        stream.write(data.data() + done, std::int32_t(n));
        done += n;
    }
    stream.flush();
}

} // namespace

std::string page_path(const std::string& path, std::size_t index) {
    if (index == 0)
        return path;
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = path.size();
    return path.substr(0, dot) + "_" + std::to_string(index + 1) + path.substr(dot);
}

OutputSink OutputSink::to_path(const std::string& path) {
    OutputSink sink;
    sink.m_kind = Kind::Path;
    sink.m_path = path;
    return sink;
}

OutputSink OutputSink::to_stream(std::shared_ptr<interop::Stream> stream) {
    if (!stream)
        throw_null("stream");
    OutputSink sink;
    sink.m_kind = Kind::Stream;
    sink.m_stream = std::move(stream);
    return sink;
}

OutputSink OutputSink::to_provider(std::shared_ptr<Object> provider) {
    auto* typed = dynamic_cast<StreamProvider*>(provider.get());
    if (typed == nullptr)
        throw ArgumentError("The object is not a stream provider. (Parameter 'streamProvider')");
    OutputSink sink;
    sink.m_kind = Kind::Provider;
    sink.m_provider_object = std::move(provider);
    sink.m_provider = typed;
    return sink;
}

void OutputSink::write(const std::vector<render::Bytes>& files, render::OutputFormat format,
                       const std::string& name, Write kind) {
    if (files.empty())
        return;
    switch (m_kind) {
    case Kind::Path: {
        // Every page is written and flushed first, so that no target changes unless all of them can. A
        // page that did not exist is written in place, as a converter run per file would.
        std::vector<std::unique_ptr<FileReplacement>> pages;
        for (const render::Bytes& file : files) {
            pages.push_back(
                std::make_unique<FileReplacement>(page_path(m_path, pages.size()), NewTarget::InPlace));
            pages.back()->write(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
            pages.back()->finish();
        }
        for (const std::unique_ptr<FileReplacement>& page : pages)
            page->commit();
        return;
    }
    case Kind::Stream:
        if (files.size() > 1)
            throw InvalidOperation("A stream holds one image, and the document has " +
                                   std::to_string(files.size()) +
                                   " pages: render to a stream provider or a file path instead.");
        write_stream(files.front(), kind);
        return;
    case Kind::Provider:
        break;
    }
    std::string ext = std::string(".") + extension(format);
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::shared_ptr<interop::Stream> stream =
            files.size() == 1 ? m_provider->get_stream(name, ext) : m_provider->get_stream(name, ext, int(i));
        if (!stream)
            throw InvalidOperation("The stream provider gave no stream.");
        write_all(*stream, files[i]);
        m_provider->release_stream(stream);
    }
}

void OutputSink::write_stream(const render::Bytes& data, Write kind) {
    interop::Stream& stream = *m_stream;
    if (kind == Write::Partial && !m_partial_start && !stream.can_seek())
        throw NotSupported("A stream that can't seek is written once, when the document ends: flushing "
                           "would leave two documents in it.");
    if (m_partial_start) {
        // The document written before in part is written again over itself, and anything of it that the
        // new output does not cover is cut off.
        stream.seek(*m_partial_start, 0);
        write_all(stream, data);
        stream.set_length(stream.position());
    } else {
        std::int64_t start = kind == Write::Partial ? stream.position() : 0;
        write_all(stream, data);
        if (kind == Write::Partial)
            m_partial_start = start;
    }
    if (kind == Write::Final)
        m_partial_start.reset();
}

std::shared_ptr<Object> provider_argument(const VariantArg& arg) {
    if (arg.value == nullptr)
        throw_null("streamProvider");
    if (arg.kind != VariantHandleRef)
        throw ArgumentError("A stream provider was expected. (Parameter 'streamProvider')");
    return checked_object(arg.value);
}

} // namespace pexalo::standin::rendering
