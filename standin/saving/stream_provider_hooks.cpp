// Entry points of the stream providers: the file provider and any object that implements the interface.
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/saving/stream_provider.h"
#include "standin_api/svg.io/FileCreateStreamProvider.h"
#include "standin_api/svg.io/ICreateStreamProvider.h"

#include <algorithm>
#include <filesystem>

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg_io;

using saving::FileCreateStreamProvider;
using saving::StreamProvider;

namespace {

std::string current_directory() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? "." : cwd.string();
}

void hand_out(std::shared_ptr<interop::Stream> stream, PyCollectionArg* out) {
    const std::int64_t key = stream->type().key;
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(std::move(stream)), key};
}

std::shared_ptr<StreamProvider> provider_of(ClrHandle handle) {
    std::shared_ptr<Object> object = checked_object(handle);
    auto provider = std::dynamic_pointer_cast<StreamProvider>(object);
    if (!provider)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name +
                          "' to type 'Pexalo.Svg.IO.ICreateStreamProvider'.");
    return provider;
}

void get_stream(ClrHandle self, const PyStringArg* name, const PyStringArg* extension,
                std::optional<std::int32_t> page, PyCollectionArg* out) {
    std::string n = py::read_string(*name, "name"), e = py::read_string(*extension, "extension");
    std::shared_ptr<StreamProvider> provider = provider_of(self);
    hand_out(page ? provider->get_stream(n, e, *page) : provider->get_stream(n, e), out);
}

// A stream closed by its user, or released before, is taken back as done with.
void release_stream(ClrHandle self, const VariantArg* stream) {
    provider_of(self)->release_stream(interop::stream_argument(*stream, true));
}

} // namespace

ClrHandle hook::FileCreateStreamProvider_ctor_000_FileCreateStreamProvider() {
    return make_handle(std::make_shared<FileCreateStreamProvider>(current_directory(), ""));
}

ClrHandle hook::FileCreateStreamProvider_ctor_001_FileCreateStreamProvider(const PyStringArg* name) {
    return make_handle(
        std::make_shared<FileCreateStreamProvider>(current_directory(), py::read_string(*name, "name")));
}

ClrHandle hook::FileCreateStreamProvider_ctor_002_FileCreateStreamProvider(const PyStringArg* directory,
                                                                           const PyStringArg* name) {
    return make_handle(std::make_shared<FileCreateStreamProvider>(py::read_string(*directory, "directory"),
                                                                  py::read_string(*name, "name")));
}

void hook::FileCreateStreamProvider_call_000_GetStream(ClrHandle self, const PyStringArg* name,
                                                       const PyStringArg* extension,
                                                       PyCollectionArg* result) {
    get_stream(self, name, extension, std::nullopt, result);
}

void hook::FileCreateStreamProvider_call_001_GetStream(ClrHandle self, const PyStringArg* name,
                                                       const PyStringArg* extension, std::int32_t page,
                                                       PyCollectionArg* result) {
    get_stream(self, name, extension, page, result);
}

void hook::FileCreateStreamProvider_call_000_ReleaseStream(ClrHandle self, const VariantArg* stream) {
    release_stream(self, stream);
}

_object* hook::FileCreateStreamProvider_get_Directory(ClrHandle self) {
    return py::make_str(unwrap<FileCreateStreamProvider>(self)->directory());
}

void hook::FileCreateStreamProvider_set_Directory(ClrHandle self, const PyStringArg* value) {
    unwrap<FileCreateStreamProvider>(self)->set_directory(py::read_string(*value, "value"));
}

_object* hook::FileCreateStreamProvider_get_Name(ClrHandle self) {
    return py::make_str(unwrap<FileCreateStreamProvider>(self)->name());
}

void hook::FileCreateStreamProvider_set_Name(ClrHandle self, const PyStringArg* value) {
    unwrap<FileCreateStreamProvider>(self)->set_name(py::read_string(*value, "value"));
}

void hook::ICreateStreamProvider_call_000_GetStream(ClrHandle self, const PyStringArg* name,
                                                    const PyStringArg* extension, PyCollectionArg* result) {
    get_stream(self, name, extension, std::nullopt, result);
}

void hook::ICreateStreamProvider_call_001_GetStream(ClrHandle self, const PyStringArg* name,
                                                    const PyStringArg* extension, std::int32_t page,
                                                    PyCollectionArg* result) {
    get_stream(self, name, extension, page, result);
}

void hook::ICreateStreamProvider_call_000_ReleaseStream(ClrHandle self, const VariantArg* stream) {
    release_stream(self, stream);
}
