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

void hook::IBlob_call_000_Slice(ClrHandle a0, std::uint64_t a1, std::uint64_t a2, const PyStringArg* a3,
                                PyObjectOutArg* a4) {
    std::shared_ptr<Blob> blob = unwrap<Blob>(a0);
    *a4 = out_of(blob->slice(a1, a2, py::read_optional_string(*a3).value_or("")));
}

std::uint64_t hook::IBlob_get_Size(ClrHandle a0) {
    return unwrap<Blob>(a0)->size();
}

_object* hook::IBlob_get_Type(ClrHandle a0) {
    return py::make_str(unwrap<Blob>(a0)->content_type());
}

_object* hook::IFile_get_Name(ClrHandle a0) {
    return py::make_str(unwrap<File>(a0)->name());
}

std::int64_t hook::IFile_get_LastModified(ClrHandle a0) {
    return unwrap<File>(a0)->last_modified();
}

std::int64_t hook::IFileList_get_Length(ClrHandle a0) {
    return static_cast<std::int64_t>(unwrap<FileList>(a0)->files().size());
}

std::int32_t hook::IFileList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, PyObjectOutArg* a2) {
    const auto& files = unwrap<FileList>(a0)->files();
    if (a1 < 0 || static_cast<std::size_t>(a1) >= files.size())
        return std::int32_t{2};
    *a2 = out_of(files[static_cast<std::size_t>(a1)]);
    return std::int32_t{0};
}
