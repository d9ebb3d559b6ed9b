// The options with which documents are saved: how linked resources are handled and the SVG and SVGZ save
// options that carry them.
#pragma once

#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>

namespace pexalo::standin::saving {

enum class ResourceHandling : std::int32_t { Save = 0, Embed = 1, Discard = 2, Ignore = 3 };
enum class UrlRestriction : std::int32_t { RootAndSubFolders = 0, SameHost = 1, None = 2 };
enum class ResourceStatus : std::int32_t { Initial = 0, Ignored = 1, NotFound = 2, Saved = 3, Embedded = 4 };

class ResourceHandlingOptions : public Object {
public:
    const TypeInfo& type() const override;

    // Linked files in general, and scripts.
    ResourceHandling default_handling = ResourceHandling::Save;
    ResourceHandling java_script = ResourceHandling::Save;
    // Which resources, and which nested documents, may be handled at all: by default only those in the
    // document's own folder and below it.
    UrlRestriction resource_url_restriction = UrlRestriction::RootAndSubFolders;
    UrlRestriction page_url_restriction = UrlRestriction::RootAndSubFolders;
    // How deep resources of resources (the images of a linked SVG) are followed.
    std::int32_t max_handling_depth = 3;
    // A hint: this runtime handles resources one after the other.
    std::int32_t max_concurrent_requests = 20;
};

class SaveOptions : public Object {
public:
    explicit SaveOptions(bool compressed)
        : m_compressed(compressed), m_resources(std::make_shared<ResourceHandlingOptions>()) {}
    const TypeInfo& type() const override;

    // SVGZ options: the document is written gzip-compressed.
    bool compressed() const { return m_compressed; }
    const std::shared_ptr<ResourceHandlingOptions>& resource_handling() const { return m_resources; }
    // Text as outlines; this runtime refuses to save with it set rather than write the text unchanged.
    bool vectorize_text = false;

private:
    bool m_compressed;
    std::shared_ptr<ResourceHandlingOptions> m_resources;
};

} // namespace pexalo::standin::saving
