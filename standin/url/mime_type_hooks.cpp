// Entry points of MimeType.
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/url/mime_type.h"
#include "standin_api/svg/MimeType.h"

#include <functional>

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg;

using pexalo::standin::url::MimeType;

ClrHandle hook::MimeType_ctor_000_MimeType(const PyStringArg* value) {
    std::string text = py::read_string(*value, "value");
    std::optional<url::MimeRecord> record = url::parse_mime(text);
    if (!record)
        throw FormatError("Invalid MIME type: '" + text + "'");
    return make_handle(std::make_shared<MimeType>(std::move(*record)));
}

// A null a1 compares as unequal; this is settled here because MimeType::equals takes a reference.
bool hook::MimeType_call_000_Equals(ClrHandle a0, ClrHandle a1) {
    std::shared_ptr<MimeType> self = unwrap<MimeType>(a0);
    std::shared_ptr<MimeType> other = unwrap_or_null<MimeType>(a1);
    return other != nullptr && self->equals(*other);
}

ClrHandle hook::MimeType_call_000_FromFileExtension(const PyStringArg* file_name) {
    std::optional<std::string> type = url::media_type_of_extension(py::read_string(*file_name, "fileName"));
    // An unknown extension gives an empty handle and no error, whereas the constructor throws
    // FormatError for text it can't parse.
    if (!type)
        return ClrHandle{};
    return make_handle(std::make_shared<MimeType>(*url::parse_mime(*type)));
}

// The parser has lowered the case of both parts, so a MimeType made from "IMAGE/PNG" gives "image"
// here and "png" as its subtype, not the text as it was written.
_object* hook::MimeType_get_Type(ClrHandle self) {
    return py::make_str(unwrap<MimeType>(self)->record().type);
}

_object* hook::MimeType_get_SubType(ClrHandle self) {
    return py::make_str(unwrap<MimeType>(self)->record().subtype);
}
