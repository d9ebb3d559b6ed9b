// Entry points of Resource, ResourceHandlingContext and the resource handlers.
#include "standin/runtime/handles.h"
#include "standin/runtime/local_files.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin/saving/resources.h"
#include "standin/url/url.h"
#include "standin_api/svg.saving.resourcehandlers/FileSystemResourceHandler.h"
#include "standin_api/svg.saving.resourcehandlers/ResourceHandler.h"
#include "standin_api/svg.saving/Resource.h"
#include "standin_api/svg.saving/ResourceHandlingContext.h"

using namespace pexalo::standin;
namespace saving_hook = pexalo::hooks::svg_saving;
namespace resourcehandlers_hook = pexalo::hooks::svg_saving_resourcehandlers;
using saving::FileSystemResourceHandler;
using saving::Resource;
using saving::ResourceHandler;
using saving::ResourceHandlingContext;

namespace {

ResourceHandlingContext* context_of(ClrHandle h, std::shared_ptr<ResourceHandlingContext>& keep) {
    keep = unwrap_or_null<ResourceHandlingContext>(h);
    return keep.get();
}

std::shared_ptr<Resource> resource_of(ClrHandle h) {
    if (h == nullptr)
        throw_null("resource");
    return unwrap<Resource>(h);
}

std::shared_ptr<FileSystemResourceHandler> file_handler(const std::string& folder) {
    if (folder.empty())
        throw ArgumentError("The output folder is empty. (Parameter 'outputPath')");
    return std::make_shared<FileSystemResourceHandler>(folder);
}

void handle(ClrHandle self, ClrHandle resource, ClrHandle context) {
    std::shared_ptr<ResourceHandlingContext> keep;
    std::shared_ptr<ResourceHandler> handler = unwrap<ResourceHandler>(self);
    handler->handle_resource(*resource_of(resource), context_of(context, keep));
}

// Resources and contexts are made by saving only; the tests make them from a file path.
std::shared_ptr<Resource> resource_of_file(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    return std::make_shared<Resource>(url::make_url(url::file_url(path)), name,
                                      [path] { return read_local_file(path); });
}

const TestFactory resource_factory{"resource",
                                   [](const std::string& path) { return resource_of_file(path); }};
const TestFactory context_factory{"resource_context", [](const std::string& path) {
                                      return std::make_shared<ResourceHandlingContext>(
                                          path.empty() ? nullptr : resource_of_file(path));
                                  }};

} // namespace

ClrHandle saving_hook::Resource_call_000_Save(ClrHandle a0, const VariantArg* a1, ClrHandle context) {
    std::shared_ptr<Resource> self = unwrap<Resource>(a0);
    std::shared_ptr<interop::Stream> stream = interop::stream_argument(*a1);
    if (!stream)
        throw_null("stream");
    unwrap_or_null<ResourceHandlingContext>(context);
    self->save_to(*stream);
    return make_handle(self);
}

ClrHandle saving_hook::Resource_call_000_Embed(ClrHandle a0, ClrHandle context) {
    std::shared_ptr<Resource> self = unwrap<Resource>(a0);
    unwrap_or_null<ResourceHandlingContext>(context);
    self->embed();
    return make_handle(self);
}

ClrHandle saving_hook::Resource_call_000_WithOutputUrl(ClrHandle self, ClrHandle output_url) {
    return make_handle(unwrap<Resource>(self)->with_output_url(unwrap_or_null<url::Url>(output_url)));
}

std::int32_t saving_hook::Resource_get_Status(ClrHandle self) {
    return static_cast<std::int32_t>(unwrap<Resource>(self)->status);
}

ClrHandle saving_hook::Resource_get_MimeType(ClrHandle a0) {
    std::shared_ptr<Resource> self = unwrap<Resource>(a0);
    self->media_type();
    return make_handle(self->mime_type);
}

ClrHandle saving_hook::Resource_get_OriginalUrl(ClrHandle self) {
    return make_handle(unwrap<Resource>(self)->original_url);
}

_object* saving_hook::Resource_get_OriginalReference(ClrHandle self) {
    return py::make_str(unwrap<Resource>(self)->original_reference);
}

ClrHandle saving_hook::Resource_get_OutputUrl(ClrHandle self) {
    return make_handle(unwrap<Resource>(self)->output_url);
}

void saving_hook::Resource_set_OutputUrl(ClrHandle self, ClrHandle value) {
    unwrap<Resource>(self)->output_url = unwrap_or_null<url::Url>(value);
}

ClrHandle saving_hook::ResourceHandlingContext_get_ParentResource(ClrHandle self) {
    return make_handle(unwrap<ResourceHandlingContext>(self)->parent_resource);
}

void resourcehandlers_hook::ResourceHandler_call_000_HandleResource(ClrHandle self, ClrHandle resource,
                                                                    ClrHandle context) {
    handle(self, resource, context);
}

_object* resourcehandlers_hook::ResourceHandler_call_000_HandleResourceReference(ClrHandle self,
                                                                                 ClrHandle resource,
                                                                                 ClrHandle context) {
    std::shared_ptr<ResourceHandlingContext> keep;
    std::shared_ptr<ResourceHandler> handler = unwrap<ResourceHandler>(self);
    return py::make_str(
        handler->handle_resource_reference(*resource_of(resource), context_of(context, keep)));
}

ClrHandle
resourcehandlers_hook::FileSystemResourceHandler_ctor_000_FileSystemResourceHandler(ClrHandle output_url) {
    if (output_url == nullptr)
        throw_null("outputUrl");
    std::shared_ptr<url::Url> output = unwrap<url::Url>(output_url);
    std::string folder = url::local_path_of(output->record());
    if (folder.empty())
        throw NotSupported("Resources can be stored in local folders only, not at '" + output->href() + "'.");
    return make_handle(file_handler(folder));
}

ClrHandle resourcehandlers_hook::FileSystemResourceHandler_ctor_001_FileSystemResourceHandler(
    const PyStringArg* output_path) {
    return make_handle(file_handler(py::read_string(*output_path, "outputPath")));
}

void resourcehandlers_hook::FileSystemResourceHandler_call_000_HandleResource(ClrHandle self,
                                                                              ClrHandle resource,
                                                                              ClrHandle context) {
    handle(self, resource, context);
}
