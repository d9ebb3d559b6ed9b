#include "standin/saving/resources.h"

#include "standin/builder/data_uri.h"
#include "standin/engines/datauri/datauri_engine.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/local_files.h"
#include "standin/saving/output_files.h"
#include "standin_types/svg.saving.h"
#include "standin_types/svg.saving.resourcehandlers.h"

#include <filesystem>

namespace pexalo::standin::saving {
namespace {

// The name with "_<n>" before its extension.
std::string numbered(const std::string& name, int n) {
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        dot = name.size();
    return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

} // namespace

// ---- resources --------------------------------------------------------------------------------------------

Resource::Resource(std::shared_ptr<url::Url> original, std::string reference,
                   std::function<std::string()> load)
    : original_url(std::move(original)), original_reference(std::move(reference)), m_load(std::move(load)) {}

const TypeInfo& Resource::type() const {
    return api::pexalo_ti_B4C6EE58_Resource();
}

const std::string& Resource::content() {
    if (!m_content) {
        if (!m_load)
            throw FileNotFound("The resource '" + original_reference + "' has no content.");
        m_content = m_load();
    }
    return *m_content;
}

std::string Resource::file_name() const {
    if (!original_url || original_url->record().opaque_path)
        return "";
    const std::string& path = original_url->record().path;
    return url::percent_decode(path.substr(path.rfind('/') + 1));
}

std::string Resource::media_type() {
    if (mime_type)
        return mime_type->record().essence();
    std::string type;
    try {
        const std::string& bytes = content();
        type = standin::engine<engines::DataUriEngine>("datauri").media_type(
            file_name(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    } catch (const ManagedError&) {
        // unreadable or no engine: the file name alone decides
    }
    if (type.empty())
        type = url::media_type_of_extension(file_name()).value_or("application/octet-stream");
    std::optional<url::MimeRecord> record = url::parse_mime(type);
    if (record)
        mime_type = std::make_shared<url::MimeType>(std::move(*record));
    return type;
}

void Resource::save_to(interop::Stream& stream) {
    const std::string& bytes = content();
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t n = std::min<std::size_t>(bytes.size() - done, 1 << 20);
        stream.write(bytes.data() + done, static_cast<std::int32_t>(n));
        done += n;
    }
    stream.flush();
    status = ResourceStatus::Saved;
}

void Resource::embed() {
    const std::string& bytes = content();
    std::string type = media_type();
    output_url =
        url::make_url(builder::data_uri(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), type));
    status = ResourceStatus::Embedded;
}

std::shared_ptr<Resource> Resource::with_output_url(std::shared_ptr<url::Url> output) const {
    auto copy = std::make_shared<Resource>(*this);
    copy->output_url = std::move(output);
    return copy;
}

const TypeInfo& ResourceHandlingContext::type() const {
    return api::pexalo_ti_34282FDC_ResourceHandlingContext();
}

// ---- handlers ---------------------------------------------------------------------------------------------

std::string ResourceHandler::handle_resource_reference(Resource& resource, ResourceHandlingContext* context) {
    if (resource.status == ResourceStatus::Embedded && resource.output_url)
        return resource.output_url->href();
    if (resource.status == ResourceStatus::Saved && resource.output_url) {
        std::shared_ptr<Resource> parent = context ? context->parent_resource : nullptr;
        if (parent && parent->output_url)
            return relative_reference(parent->output_url->record(), resource.output_url->record());
        return resource.output_url->href();
    }
    return resource.original_reference;
}

const TypeInfo& FileSystemResourceHandler::type() const {
    return api::pexalo_ti_488FDE1E_FileSystemResourceHandler();
}

std::string FileSystemResourceHandler::output_name(Resource& resource, ResourceHandlingContext* context) {
    std::shared_ptr<Resource> parent = context ? context->parent_resource : nullptr;
    std::string name;
    if (parent && parent->original_url && parent->output_url && resource.original_url) {
        // Below the parent's folder: the same path below the parent's output folder.
        const url::UrlRecord& from = parent->original_url->record();
        const url::UrlRecord& to = resource.original_url->record();
        std::vector<std::string> a = path_segments(from.path), b = path_segments(to.path);
        a.pop_back();
        bool below = from.scheme == to.scheme && from.host == to.host && from.port == to.port &&
                     b.size() > a.size() && std::equal(a.begin(), a.end(), b.begin());
        std::vector<std::string> out_dir = path_segments(parent->output_url->record().path);
        out_dir.pop_back();
        std::vector<std::string> folder = path_segments(url::parse(url::file_url(m_folder))->path);
        if (!folder.empty() && folder.back().empty())
            folder.pop_back();
        if (out_dir.size() >= folder.size() && std::equal(folder.begin(), folder.end(), out_dir.begin()))
            for (std::size_t i = folder.size(); i < out_dir.size(); ++i)
                name += safe_file_name(url::percent_decode(out_dir[i]), "folder") + "/";
        if (below)
            for (std::size_t i = a.size(); i + 1 < b.size(); ++i)
                name += safe_file_name(url::percent_decode(b[i]), "folder") + "/";
    }
    name += safe_file_name(resource.file_name(), parent ? "resource" : "document.svg");
    const std::string original = resource.original_url ? resource.original_url->href() : "";
    for (int n = 2;; ++n) {
        auto [it, fresh] = m_taken.emplace(name, original);
        if (fresh || it->second == original)
            return name;
        name = numbered(name, n);
    }
}

void FileSystemResourceHandler::handle_resource(Resource& resource, ResourceHandlingContext* context) {
    if (resource.status == ResourceStatus::Ignored || resource.status == ResourceStatus::NotFound)
        return;
    check_path(m_folder);
    make_folders(m_folder);
    std::string path = path_in_folder(m_folder, output_name(resource, context));
    write_file(path, resource.content());
    resource.output_url = url::make_url(url::file_url(path));
    resource.status = ResourceStatus::Saved;
}

} // namespace pexalo::standin::saving
