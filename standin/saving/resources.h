// The resources of a document while it is saved (its linked files, and the document itself), the context
// they are handled in, and the handlers that store them.
#pragma once

#include "standin/interop/streams.h"
#include "standin/runtime/object.h"
#include "standin/saving/options.h"
#include "standin/saving/references.h"
#include "standin/url/mime_type.h"
#include "standin/url/url_object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pexalo::standin::saving {

class Resource : public Object {
public:
    // `load` gives the content when it is first needed; it throws FileNotFoundException (or another
    // IOException) when the resource can't be read.
    Resource(std::shared_ptr<url::Url> original_url, std::string original_reference,
             std::function<std::string()> load);
    const TypeInfo& type() const override;

    ResourceStatus status = ResourceStatus::Initial;
    std::shared_ptr<url::Url> original_url;
    std::string original_reference;
    std::shared_ptr<url::MimeType> mime_type; // told from the content when not known before
    std::shared_ptr<url::Url> output_url;

    const std::string& content();
    void set_content(std::string content) { m_content = std::move(content); }
    // The media type of the content, or of the URL's file name ("application/octet-stream" when unknown).
    std::string media_type();
    // The name of the file that the resource came from ("" when its URL has none).
    std::string file_name() const;

    // What the members of the managed Resource do: write the content to a stream, embed it as a data:
    // URL, or give a copy with another output URL.
    void save_to(interop::Stream& stream);
    void embed();
    std::shared_ptr<Resource> with_output_url(std::shared_ptr<url::Url> output) const;

private:
    std::function<std::string()> m_load;
    std::optional<std::string> m_content;
};

class ResourceHandlingContext : public Object {
public:
    explicit ResourceHandlingContext(std::shared_ptr<Resource> parent) : parent_resource(std::move(parent)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Resource> parent_resource;
};

class ResourceHandler : public Object {
public:
    // Stores the resource (or decides not to) and sets its status and output URL.
    virtual void handle_resource(Resource& resource, ResourceHandlingContext* context) = 0;
    // The reference that the saved document should hold for the resource: relative to the parent's output
    // when both were saved as files, the data: URL of an embedded one, else the original reference.
    virtual std::string handle_resource_reference(Resource& resource, ResourceHandlingContext* context);
};

// Stores resources as files below one folder. A resource keeps the path it had below the document's
// folder, else just its file name; names are made safe and unique, and nothing is written outside the
// folder.
class FileSystemResourceHandler : public ResourceHandler {
public:
    explicit FileSystemResourceHandler(std::string folder) : m_folder(std::move(folder)) {}
    const TypeInfo& type() const override;

    const std::string& folder() const { return m_folder; }
    void handle_resource(Resource& resource, ResourceHandlingContext* context) override;
    // Where a resource without output URL goes, relative to the folder ("img/a.png").
    std::string output_name(Resource& resource, ResourceHandlingContext* context);

private:
    std::string m_folder;
    std::map<std::string, std::string> m_taken; // relative output name -> the original URL stored there
};

} // namespace pexalo::standin::saving
