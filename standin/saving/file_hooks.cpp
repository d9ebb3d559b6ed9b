// Entry points of blobs, files and file lists.
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/saving/files.h"
#include "standin_api/svg.io/IBlob.h"
#include "standin_api/svg.io/IFile.h"
#include "standin_api/svg.io/IFileList.h"

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg_io;

using saving::Blob;
using saving::File;
using saving::FileList;

namespace {

PyObjectOutArg out_of(std::shared_ptr<Object> object) {
    const std::int64_t key = object ? object->type().key : 0;
    return PyObjectOutArg{make_handle(std::move(object)), key};
}

} // namespace

void hook::IBlob_call_000_Slice(ClrHandle self, std::uint64_t start, std::uint64_t end,
                                const PyStringArg* content_type, PyObjectOutArg* result) {
    std::shared_ptr<Blob> blob = unwrap<Blob>(self);
    *result = out_of(blob->slice(start, end, py::read_optional_string(*content_type).value_or("")));
}

std::uint64_t hook::IBlob_get_Size(ClrHandle self) {
    return unwrap<Blob>(self)->size();
}

_object* hook::IBlob_get_Type(ClrHandle self) {
    return py::make_str(unwrap<Blob>(self)->content_type());
}

_object* hook::IFile_get_Name(ClrHandle self) {
    return py::make_str(unwrap<File>(self)->name());
}

std::int64_t hook::IFile_get_LastModified(ClrHandle self) {
    return unwrap<File>(self)->last_modified();
}

std::int64_t hook::IFileList_get_Length(ClrHandle self) {
    return static_cast<std::int64_t>(unwrap<FileList>(self)->files().size());
}

std::int32_t hook::IFileList_btp_SqGetItem(ClrHandle self, std::int32_t index, PyObjectOutArg* result) {
    const auto& files = unwrap<FileList>(self)->files();
    if (index < 0 || static_cast<std::size_t>(index) >= files.size())
        return std::int32_t{2};
    *result = out_of(files[static_cast<std::size_t>(index)]);
    return std::int32_t{0};
}
