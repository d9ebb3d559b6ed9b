// Entry points of the message contents, the header collections and the header values.
#include "standin/interop/streams.h"
#include "standin/net/content.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/url/mime_type.h"
#include "standin_api/svg.net.headers/ContentDispositionHeaderValue.h"
#include "standin_api/svg.net.headers/ContentTypeHeaderValue.h"
#include "standin_api/svg.net.headers/NameValueHeaderValue.h"
#include "standin_api/svg.net/ByteArrayContent.h"
#include "standin_api/svg.net/Content.h"
#include "standin_api/svg.net/ContentHeaders.h"
#include "standin_api/svg.net/MultipartContent.h"
#include "standin_api/svg.net/MultipartFormDataContent.h"
#include "standin_api/svg.net/RequestHeaders.h"
#include "standin_api/svg.net/ResponseHeaders.h"
#include "standin_api/svg.net/StreamContent.h"
#include "standin_api/svg.net/StringContent.h"

using namespace pexalo::standin;
using namespace pexalo::standin::net;
namespace net_hook = pexalo::hooks::svg_net;
namespace headers_hook = pexalo::hooks::svg_net_headers;

using pexalo::standin::py::PyObj;

namespace {

PyObj* text_or_none(const std::optional<std::string>& text) {
    return text ? py::make_str(*text) : kNoStr;
}

// The three forms of a StringContent: text, encoding and media type, the last two optional.
ClrHandle string_content(const PyStringArg* text, const PyStringArg* encoding,
                         const PyStringArg* media_type) {
    std::string body = py::read_string(*text, "content");
    std::string charset = encoding != nullptr ? py::read_optional_string(encoding).value_or("") : "";
    std::string type = media_type != nullptr ? py::read_optional_string(media_type).value_or("") : "";
    return make_handle(std::make_shared<StringContent>(body, charset, type));
}

ClrHandle multipart(const PyStringArg* subtype, const PyStringArg* boundary) {
    std::string sub = subtype != nullptr ? py::read_string(*subtype, "subtype") : "mixed";
    if (sub.empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'subtype')");
    std::string mark = boundary != nullptr ? py::read_string(*boundary, "boundary") : "";
    if (boundary != nullptr && mark.empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'boundary')");
    return make_handle(std::make_shared<MultipartContent>(sub, mark));
}

void add_form_part(ClrHandle self, ClrHandle part, const PyStringArg* name, const PyStringArg* file_name) {
    auto form = unwrap<MultipartFormDataContent>(self);
    std::optional<std::string> field = name != nullptr ? py::read_optional_string(name) : std::nullopt;
    std::optional<std::string> file =
        file_name != nullptr ? py::read_optional_string(file_name) : std::nullopt;
    if (name != nullptr && !field)
        throw_null("name");
    if (file_name != nullptr && !file)
        throw_null("fileName");
    form->add_field(unwrap_or_null<Content>(part), field ? &*field : nullptr, file ? &*file : nullptr);
}

std::shared_ptr<ContentTypeHeaderValue> content_type_of(ClrHandle headers) {
    return unwrap<HeaderCollection>(headers)->content_type();
}

} // namespace

// ---- Content --------------------------------------------------------------------------------------------

void net_hook::Content_call_000_ReadAsStream(ClrHandle self, PyCollectionArg* out) {
    auto stream = std::make_shared<interop::MemoryStream>(unwrap<Content>(self)->bytes(), false);
    std::int64_t key = stream->type().key;
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(std::move(stream)), key};
}

PyObj* net_hook::Content_call_000_ReadAsByteArray(ClrHandle self) {
    const Bytes& bytes = unwrap<Content>(self)->bytes();
    return py::make_bytes(bytes.data(), bytes.size());
}

PyObj* net_hook::Content_call_000_ReadAsString(ClrHandle self) {
    return py::make_str(unwrap<Content>(self)->text());
}

ClrHandle net_hook::Content_get_Headers(ClrHandle self) {
    return make_handle(unwrap<Content>(self)->headers());
}

ClrHandle net_hook::ByteArrayContent_ctor_000_ByteArrayContent(const PyBytesArg* content) {
    return make_handle(std::make_shared<ByteArrayContent>(py::read_bytes(*content, "content")));
}

ClrHandle net_hook::StringContent_ctor_000_StringContent(const PyStringArg* a0) {
    return string_content(a0, nullptr, nullptr);
}
ClrHandle net_hook::StringContent_ctor_001_StringContent(const PyStringArg* a0, const PyStringArg* a1) {
    return string_content(a0, a1, nullptr);
}
ClrHandle net_hook::StringContent_ctor_002_StringContent(const PyStringArg* a0, const PyStringArg* a1,
                                                         const PyStringArg* a2) {
    return string_content(a0, a1, a2);
}

ClrHandle net_hook::StreamContent_ctor_000_StreamContent(const VariantArg* content) {
    return make_handle(std::make_shared<StreamContent>(interop::stream_argument(*content)));
}

ClrHandle net_hook::MultipartContent_ctor_000_MultipartContent() {
    return multipart(nullptr, nullptr);
}
ClrHandle net_hook::MultipartContent_ctor_001_MultipartContent(const PyStringArg* a0) {
    return multipart(a0, nullptr);
}
ClrHandle net_hook::MultipartContent_ctor_002_MultipartContent(const PyStringArg* a0, const PyStringArg* a1) {
    return multipart(a0, a1);
}
void net_hook::MultipartContent_call_000_Add(ClrHandle self, ClrHandle part) {
    unwrap<MultipartContent>(self)->add(unwrap_or_null<Content>(part));
}

ClrHandle net_hook::MultipartFormDataContent_ctor_000_MultipartFormDataContent() {
    return make_handle(std::make_shared<MultipartFormDataContent>(""));
}
ClrHandle net_hook::MultipartFormDataContent_ctor_001_MultipartFormDataContent(const PyStringArg* boundary) {
    std::string mark = py::read_string(*boundary, "boundary");
    if (mark.empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'boundary')");
    return make_handle(std::make_shared<MultipartFormDataContent>(mark));
}
void net_hook::MultipartFormDataContent_call_000_Add(ClrHandle self, ClrHandle part) {
    add_form_part(self, part, nullptr, nullptr);
}
void net_hook::MultipartFormDataContent_call_001_Add(ClrHandle self, ClrHandle part,
                                                     const PyStringArg* name) {
    add_form_part(self, part, name, nullptr);
}
void net_hook::MultipartFormDataContent_call_002_Add(ClrHandle self, ClrHandle part, const PyStringArg* name,
                                                     const PyStringArg* file_name) {
    add_form_part(self, part, name, file_name);
}

// ---- header collections ---------------------------------------------------------------------------------

ClrHandle net_hook::ContentHeaders_ctor_000_ContentHeaders() {
    return make_handle(make_content_headers());
}
ClrHandle net_hook::ContentHeaders_get_ContentType(ClrHandle self) {
    return make_handle(content_type_of(self));
}
ClrHandle net_hook::RequestHeaders_ctor_000_RequestHeaders() {
    return make_handle(make_request_headers());
}
ClrHandle net_hook::ResponseHeaders_ctor_000_ResponseHeaders() {
    return make_handle(make_response_headers());
}
ClrHandle net_hook::ResponseHeaders_get_ContentType(ClrHandle self) {
    return make_handle(content_type_of(self));
}

// ---- header values --------------------------------------------------------------------------------------

ClrHandle
headers_hook::ContentDispositionHeaderValue_ctor_000_ContentDispositionHeaderValue(const PyStringArg* a0) {
    return make_handle(
        std::make_shared<ContentDispositionHeaderValue>(py::read_string(*a0, "dispositionType")));
}
PyObj* headers_hook::ContentDispositionHeaderValue_get_DispositionType(ClrHandle self) {
    return py::make_str(unwrap<ContentDispositionHeaderValue>(self)->disposition_type());
}
void headers_hook::ContentDispositionHeaderValue_set_DispositionType(ClrHandle self,
                                                                     const PyStringArg* value) {
    unwrap<ContentDispositionHeaderValue>(self)->set_disposition_type(py::read_string(*value));
}
void headers_hook::ContentDispositionHeaderValue_get_Parameters(ClrHandle self, PyCollectionArg* out) {
    const auto& parameters = unwrap<ContentDispositionHeaderValue>(self)->parameters();
    std::int64_t key = parameters->type().key;
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(parameters), key};
}
PyObj* headers_hook::ContentDispositionHeaderValue_get_Name(ClrHandle self) {
    return text_or_none(unwrap<ContentDispositionHeaderValue>(self)->parameter("name"));
}
void headers_hook::ContentDispositionHeaderValue_set_Name(ClrHandle self, const PyStringArg* value) {
    unwrap<ContentDispositionHeaderValue>(self)->set_parameter("name", py::read_optional_string(value));
}
PyObj* headers_hook::ContentDispositionHeaderValue_get_FileName(ClrHandle self) {
    return text_or_none(unwrap<ContentDispositionHeaderValue>(self)->parameter("filename"));
}
void headers_hook::ContentDispositionHeaderValue_set_FileName(ClrHandle self, const PyStringArg* value) {
    unwrap<ContentDispositionHeaderValue>(self)->set_parameter("filename", py::read_optional_string(value));
}

PyObj* headers_hook::ContentTypeHeaderValue_get_CharSet(ClrHandle self) {
    return text_or_none(unwrap<ContentTypeHeaderValue>(self)->char_set());
}
void headers_hook::ContentTypeHeaderValue_set_CharSet(ClrHandle self, const PyStringArg* value) {
    unwrap<ContentTypeHeaderValue>(self)->set_char_set(py::read_optional_string(value));
}

// The media type is the type/subtype alone; its parameters (the charset among them) are the header's own.
ClrHandle headers_hook::ContentTypeHeaderValue_get_MediaType(ClrHandle self) {
    std::optional<url::MimeRecord> record =
        url::parse_mime(unwrap<ContentTypeHeaderValue>(self)->media_type());
    return record ? make_handle(std::make_shared<url::MimeType>(std::move(*record))) : ClrHandle{};
}
void headers_hook::ContentTypeHeaderValue_set_MediaType(ClrHandle self, ClrHandle value) {
    auto type = unwrap_or_null<url::MimeType>(value);
    if (!type)
        throw_null("value");
    unwrap<ContentTypeHeaderValue>(self)->set_media_type(type->record().essence());
}

PyObj* headers_hook::NameValueHeaderValue_get_Name(ClrHandle self) {
    return py::make_str(unwrap<NameValueHeaderValue>(self)->name());
}
PyObj* headers_hook::NameValueHeaderValue_get_Value(ClrHandle self) {
    return py::make_str(unwrap<NameValueHeaderValue>(self)->value());
}
void headers_hook::NameValueHeaderValue_set_Value(ClrHandle self, const PyStringArg* value) {
    unwrap<NameValueHeaderValue>(self)->set_value(py::read_string(*value));
}
