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
using saving::FileSystemResourceHandler;
using saving::Resource;
using saving::ResourceHandler;
using saving::ResourceHandlingContext;

namespace {

// The raw pointer is valid only while keep holds the object, so a caller declares keep first and
// lets it live until the handler has returned. The context may be missing; the result is then
// nullptr.
ResourceHandlingContext* context_of(ClrHandle h, std::shared_ptr<ResourceHandlingContext>& keep) {
    keep = unwrap_or_null<ResourceHandlingContext>(h);
    return keep.get();
}

// Tests for null before unwrapping, so that the error names the parameter "resource".
std::shared_ptr<Resource> resource_of(ClrHandle h) {
    if (h == nullptr)
        throw_null("resource");
    return unwrap<Resource>(h);
}

// Both constructors of the file handler end here. The one taking a URL has already turned away an
// empty folder with its own message, so this check matters for the one taking a string.
std::shared_ptr<FileSystemResourceHandler> file_handler(const std::string& folder) {
    if (folder.empty())
        throw ArgumentError("The output folder is empty. (Parameter 'outputPath')");
    return std::make_shared<FileSystemResourceHandler>(folder);
}

// Shared by the HandleResource functions of the base class and of the file system handler, since
// both can unwrap to ResourceHandler. The pointer from resource_of is a temporary that lives to
// the end of the full expression, which covers the whole call.
void handle(ClrHandle self, ClrHandle resource, ClrHandle context) {
    std::shared_ptr<ResourceHandlingContext> keep;
    std::shared_ptr<ResourceHandler> handler = unwrap<ResourceHandler>(self);
    handler->handle_resource(*resource_of(resource), context_of(context, keep));
}

// Resources and contexts are made by saving only; the tests make them from a file path.
std::shared_ptr<Resource> resource_of_file(const std::string& path) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so "a.png" stays whole;
    // "/tmp/a.png" gives "a.png".
    std::string name = path.substr(path.rfind('/') + 1);
    // Nothing is read yet: the lambda reads the file when it is called. It holds its own copy of
    // the path, because it outlives this function's argument.
    return std::make_shared<Resource>(url::make_url(url::file_url(path)), name,
                                      [path] { return read_local_file(path); });
}

const TestFactory resource_factory{"resource",
                                   [](const std::string& path) { return resource_of_file(path); }};
// An empty path makes a context with a null resource, the case of a resource that has no parent.
const TestFactory context_factory{"resource_context", [](const std::string& path) {
                                      return std::make_shared<ResourceHandlingContext>(
                                          path.empty() ? nullptr : resource_of_file(path));
                                  }};

} // namespace

extern "C" {

// Returns a handle to the same resource, so that calls can be chained. The stream argument is
// dereferenced at once, so a1 itself must point to a VariantArg even when that holds no stream.
ClrHandle pxs_B4C6EE58_Resource_call_000_Save(ClrHandle a0, const VariantArg* a1, ClrHandle a2) {
    return guarded("Resource.Save", ClrHandle{}, [&] {
        std::shared_ptr<Resource> self = unwrap<Resource>(a0);
        std::shared_ptr<interop::Stream> stream = interop::stream_argument(*a1);
        if (!stream)
            throw_null("stream");
        // The result is dropped, as save_to takes no context; the call is here only for the
        // unwrapping itself.
        unwrap_or_null<ResourceHandlingContext>(a2);
        self->save_to(*stream);
        return make_handle(self);
    });
}

// Works like Save, without a stream: the context is unwrapped but not passed on, and the resource
// comes back for chaining.
ClrHandle pxs_B4C6EE58_Resource_call_000_Embed(ClrHandle a0, ClrHandle a1) {
    return guarded("Resource.Embed", ClrHandle{}, [&] {
        std::shared_ptr<Resource> self = unwrap<Resource>(a0);
        unwrap_or_null<ResourceHandlingContext>(a1);
        self->embed();
        return make_handle(self);
    });
}

// Returns whatever with_output_url gives, where the OutputUrl setter assigns the member itself.
// The URL may be null in both.
ClrHandle pxs_B4C6EE58_Resource_call_000_WithOutputUrl(ClrHandle a0, ClrHandle a1) {
    return guarded("Resource.WithOutputUrl", ClrHandle{}, [&] {
        return make_handle(unwrap<Resource>(a0)->with_output_url(unwrap_or_null<url::Url>(a1)));
    });
}

std::int32_t pxs_B4C6EE58_Resource_get_Status(ClrHandle a0) {
    return guarded("Resource.Status", 0,
                   [&] { return static_cast<std::int32_t>(unwrap<Resource>(a0)->status); });
}

ClrHandle pxs_B4C6EE58_Resource_get_MimeType(ClrHandle a0) {
    return guarded("Resource.MimeType", ClrHandle{}, [&] {
        std::shared_ptr<Resource> self = unwrap<Resource>(a0);
        // Has to come before mime_type is read: its own result isn't used, so it is called for
        // what it does to the resource.
        self->media_type();
        return make_handle(self->mime_type);
    });
}

ClrHandle pxs_B4C6EE58_Resource_get_OriginalUrl(ClrHandle a0) {
    return guarded("Resource.OriginalUrl", ClrHandle{},
                   [&] { return make_handle(unwrap<Resource>(a0)->original_url); });
}

// The result is a Python string object, not a handle, so the value given to guarded is kNoStr
// instead of an empty ClrHandle.
_object* pxs_B4C6EE58_Resource_get_OriginalReference(ClrHandle a0) {
    return guarded("Resource.OriginalReference", kNoStr,
                   [&] { return py::make_str(unwrap<Resource>(a0)->original_reference); });
}

ClrHandle pxs_B4C6EE58_Resource_get_OutputUrl(ClrHandle a0) {
    return guarded("Resource.OutputUrl", ClrHandle{},
                   [&] { return make_handle(unwrap<Resource>(a0)->output_url); });
}

// Uses unwrap_or_null, so a caller can take the output URL away again.
void pxs_B4C6EE58_Resource_set_OutputUrl(ClrHandle a0, ClrHandle a1) {
    guarded("Resource.OutputUrl", [&] { unwrap<Resource>(a0)->output_url = unwrap_or_null<url::Url>(a1); });
}

// A context may have no parent resource; make_handle then gets a null pointer.
ClrHandle pxs_34282FDC_ResourceHandlingContext_get_ParentResource(ClrHandle a0) {
    return guarded("ResourceHandlingContext.ParentResource", ClrHandle{},
                   [&] { return make_handle(unwrap<ResourceHandlingContext>(a0)->parent_resource); });
}

void pxs_B3414CE8_ResourceHandler_call_000_HandleResource(ClrHandle a0, ClrHandle a1, ClrHandle a2) {
    guarded("ResourceHandler.HandleResource", [&] { handle(a0, a1, a2); });
}

// Keeps the context alive inside the lambda until the reference has been computed and turned into
// a Python string.
_object* pxs_B3414CE8_ResourceHandler_call_000_HandleResourceReference(ClrHandle a0, ClrHandle a1,
                                                                       ClrHandle a2) {
    return guarded("ResourceHandler.HandleResourceReference", kNoStr, [&] {
        std::shared_ptr<ResourceHandlingContext> keep;
        std::shared_ptr<ResourceHandler> handler = unwrap<ResourceHandler>(a0);
        return py::make_str(handler->handle_resource_reference(*resource_of(a1), context_of(a2, keep)));
    });
}

// Goes from URL to local path to handler. An empty path from local_path_of means that the URL
// names no local folder, and the error then quotes the URL as the caller gave it, which
// file_handler couldn't do with the path alone.
ClrHandle pxs_488FDE1E_FileSystemResourceHandler_ctor_000_FileSystemResourceHandler(ClrHandle a0) {
    return guarded("FileSystemResourceHandler.ctor", ClrHandle{}, [&] {
        if (a0 == nullptr)
            throw_null("outputUrl");
        std::shared_ptr<url::Url> output = unwrap<url::Url>(a0);
        std::string folder = url::local_path_of(output->record());
        if (folder.empty())
            throw NotSupported("Resources can be stored in local folders only, not at '" + output->href() +
                               "'.");
        return make_handle(file_handler(folder));
    });
}

// Takes the folder as text, with no URL conversion; an empty string ends in the ArgumentError of
// file_handler.
ClrHandle pxs_488FDE1E_FileSystemResourceHandler_ctor_001_FileSystemResourceHandler(const PyStringArg* a0) {
    return guarded("FileSystemResourceHandler.ctor", ClrHandle{},
                   [&] { return make_handle(file_handler(py::read_string(*a0, "outputPath"))); });
}

// Differs from the ResourceHandler function only in the name given to guarded.
void pxs_488FDE1E_FileSystemResourceHandler_call_000_HandleResource(ClrHandle a0, ClrHandle a1,
                                                                    ClrHandle a2) {
    guarded("FileSystemResourceHandler.HandleResource", [&] { handle(a0, a1, a2); });
}

} // extern "C"
