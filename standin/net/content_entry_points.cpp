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
using pexalo::standin::py::PyObj;

namespace {

PyObj* text_or_none(const std::optional<std::string>& text) {
    return text ? py::make_str(*text) : py::new_none();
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

extern "C" {

// ---- Content --------------------------------------------------------------------------------------------

void pxs_CC0CA43A_Content_call_000_ReadAsStream(ClrHandle self, PyCollectionArg* out) {
    guarded("Content.ReadAsStream", [&] {
        auto stream = std::make_shared<interop::MemoryStream>(unwrap<Content>(self)->bytes(), false);
        std::int64_t key = stream->type().key;
        *out = PyCollectionArg{CollectionArgClrRef, make_handle(std::move(stream)), key};
    });
}

PyObj* pxs_CC0CA43A_Content_call_000_ReadAsByteArray(ClrHandle self) {
    return guarded("Content.ReadAsByteArray", kNoStr, [&] {
        const Bytes& bytes = unwrap<Content>(self)->bytes();
        return py::make_bytes(bytes.data(), bytes.size());
    });
}

PyObj* pxs_CC0CA43A_Content_call_000_ReadAsString(ClrHandle self) {
    return guarded("Content.ReadAsString", kNoStr,
                   [&] { return py::make_str(unwrap<Content>(self)->text()); });
}

ClrHandle pxs_CC0CA43A_Content_get_Headers(ClrHandle self) {
    return guarded("Content.Headers", ClrHandle{},
                   [&] { return make_handle(unwrap<Content>(self)->headers()); });
}

ClrHandle pxs_3F397821_ByteArrayContent_ctor_000_ByteArrayContent(const PyBytesArg* content) {
    return guarded("ByteArrayContent..ctor", ClrHandle{}, [&] {
        return make_handle(std::make_shared<ByteArrayContent>(py::read_bytes(*content, "content")));
    });
}

ClrHandle pxs_D1F86CBC_StringContent_ctor_000_StringContent(const PyStringArg* a0) {
    return guarded("StringContent..ctor", ClrHandle{}, [&] { return string_content(a0, nullptr, nullptr); });
}
ClrHandle pxs_D1F86CBC_StringContent_ctor_001_StringContent(const PyStringArg* a0, const PyStringArg* a1) {
    return guarded("StringContent..ctor", ClrHandle{}, [&] { return string_content(a0, a1, nullptr); });
}
ClrHandle pxs_D1F86CBC_StringContent_ctor_002_StringContent(const PyStringArg* a0, const PyStringArg* a1,
                                                            const PyStringArg* a2) {
    return guarded("StringContent..ctor", ClrHandle{}, [&] { return string_content(a0, a1, a2); });
}

ClrHandle pxs_60CDC05A_StreamContent_ctor_000_StreamContent(const VariantArg* content) {
    return guarded("StreamContent..ctor", ClrHandle{}, [&] {
        return make_handle(std::make_shared<StreamContent>(interop::stream_argument(*content)));
    });
}

ClrHandle pxs_22B42543_MultipartContent_ctor_000_MultipartContent() {
    return guarded("MultipartContent..ctor", ClrHandle{}, [&] { return multipart(nullptr, nullptr); });
}
ClrHandle pxs_22B42543_MultipartContent_ctor_001_MultipartContent(const PyStringArg* a0) {
    return guarded("MultipartContent..ctor", ClrHandle{}, [&] { return multipart(a0, nullptr); });
}
ClrHandle pxs_22B42543_MultipartContent_ctor_002_MultipartContent(const PyStringArg* a0,
                                                                  const PyStringArg* a1) {
    return guarded("MultipartContent..ctor", ClrHandle{}, [&] { return multipart(a0, a1); });
}
void pxs_22B42543_MultipartContent_call_000_Add(ClrHandle self, ClrHandle part) {
    guarded("MultipartContent.Add",
            [&] { unwrap<MultipartContent>(self)->add(unwrap_or_null<Content>(part)); });
}

ClrHandle pxs_C42B2A8F_MultipartFormDataContent_ctor_000_MultipartFormDataContent() {
    return guarded("MultipartFormDataContent..ctor", ClrHandle{},
                   [&] { return make_handle(std::make_shared<MultipartFormDataContent>("")); });
}
ClrHandle
pxs_C42B2A8F_MultipartFormDataContent_ctor_001_MultipartFormDataContent(const PyStringArg* boundary) {
    return guarded("MultipartFormDataContent..ctor", ClrHandle{}, [&] {
        std::string mark = py::read_string(*boundary, "boundary");
        if (mark.empty())
            throw ArgumentError("The value cannot be an empty string. (Parameter 'boundary')");
        return make_handle(std::make_shared<MultipartFormDataContent>(mark));
    });
}
void pxs_C42B2A8F_MultipartFormDataContent_call_000_Add(ClrHandle self, ClrHandle part) {
    guarded("MultipartFormDataContent.Add", [&] { add_form_part(self, part, nullptr, nullptr); });
}
void pxs_C42B2A8F_MultipartFormDataContent_call_001_Add(ClrHandle self, ClrHandle part,
                                                        const PyStringArg* name) {
    guarded("MultipartFormDataContent.Add", [&] { add_form_part(self, part, name, nullptr); });
}
void pxs_C42B2A8F_MultipartFormDataContent_call_002_Add(ClrHandle self, ClrHandle part,
                                                        const PyStringArg* name,
                                                        const PyStringArg* file_name) {
    guarded("MultipartFormDataContent.Add", [&] { add_form_part(self, part, name, file_name); });
}

// ---- header collections ---------------------------------------------------------------------------------

ClrHandle pxs_E80219A5_ContentHeaders_ctor_000_ContentHeaders() {
    return guarded("ContentHeaders..ctor", ClrHandle{}, [&] { return make_handle(make_content_headers()); });
}
ClrHandle pxs_E80219A5_ContentHeaders_get_ContentType(ClrHandle self) {
    return guarded("ContentHeaders.ContentType", ClrHandle{},
                   [&] { return make_handle(content_type_of(self)); });
}
ClrHandle pxs_4034AE1F_RequestHeaders_ctor_000_RequestHeaders() {
    return guarded("RequestHeaders..ctor", ClrHandle{}, [&] { return make_handle(make_request_headers()); });
}
ClrHandle pxs_9A95C895_ResponseHeaders_ctor_000_ResponseHeaders() {
    return guarded("ResponseHeaders..ctor", ClrHandle{},
                   [&] { return make_handle(make_response_headers()); });
}
ClrHandle pxs_9A95C895_ResponseHeaders_get_ContentType(ClrHandle self) {
    return guarded("ResponseHeaders.ContentType", ClrHandle{},
                   [&] { return make_handle(content_type_of(self)); });
}

// ---- header values --------------------------------------------------------------------------------------

ClrHandle
pxs_55FDC8BF_ContentDispositionHeaderValue_ctor_000_ContentDispositionHeaderValue(const PyStringArg* a0) {
    return guarded("ContentDispositionHeaderValue..ctor", ClrHandle{}, [&] {
        return make_handle(
            std::make_shared<ContentDispositionHeaderValue>(py::read_string(*a0, "dispositionType")));
    });
}
PyObj* pxs_55FDC8BF_ContentDispositionHeaderValue_get_DispositionType(ClrHandle self) {
    return guarded("ContentDispositionHeaderValue.DispositionType", kNoStr, [&] {
        return py::make_str(unwrap<ContentDispositionHeaderValue>(self)->disposition_type());
    });
}
void pxs_55FDC8BF_ContentDispositionHeaderValue_set_DispositionType(ClrHandle self,
                                                                    const PyStringArg* value) {
    guarded("ContentDispositionHeaderValue.DispositionType", [&] {
        unwrap<ContentDispositionHeaderValue>(self)->set_disposition_type(py::read_string(*value));
    });
}
void pxs_55FDC8BF_ContentDispositionHeaderValue_get_Parameters(ClrHandle self, PyCollectionArg* out) {
    guarded("ContentDispositionHeaderValue.Parameters", [&] {
        const auto& parameters = unwrap<ContentDispositionHeaderValue>(self)->parameters();
        std::int64_t key = parameters->type().key;
        *out = PyCollectionArg{CollectionArgClrRef, make_handle(parameters), key};
    });
}
PyObj* pxs_55FDC8BF_ContentDispositionHeaderValue_get_Name(ClrHandle self) {
    return guarded("ContentDispositionHeaderValue.Name", kNoStr, [&] {
        return text_or_none(unwrap<ContentDispositionHeaderValue>(self)->parameter("name"));
    });
}
void pxs_55FDC8BF_ContentDispositionHeaderValue_set_Name(ClrHandle self, const PyStringArg* value) {
    guarded("ContentDispositionHeaderValue.Name", [&] {
        unwrap<ContentDispositionHeaderValue>(self)->set_parameter("name", py::read_optional_string(value));
    });
}
PyObj* pxs_55FDC8BF_ContentDispositionHeaderValue_get_FileName(ClrHandle self) {
    return guarded("ContentDispositionHeaderValue.FileName", kNoStr, [&] {
        return text_or_none(unwrap<ContentDispositionHeaderValue>(self)->parameter("filename"));
    });
}
void pxs_55FDC8BF_ContentDispositionHeaderValue_set_FileName(ClrHandle self, const PyStringArg* value) {
    guarded("ContentDispositionHeaderValue.FileName", [&] {
        unwrap<ContentDispositionHeaderValue>(self)->set_parameter("filename",
                                                                   py::read_optional_string(value));
    });
}

PyObj* pxs_92BE42D4_ContentTypeHeaderValue_get_CharSet(ClrHandle self) {
    return guarded("ContentTypeHeaderValue.CharSet", kNoStr,
                   [&] { return text_or_none(unwrap<ContentTypeHeaderValue>(self)->char_set()); });
}
void pxs_92BE42D4_ContentTypeHeaderValue_set_CharSet(ClrHandle self, const PyStringArg* value) {
    guarded("ContentTypeHeaderValue.CharSet",
            [&] { unwrap<ContentTypeHeaderValue>(self)->set_char_set(py::read_optional_string(value)); });
}

// The media type is the type/subtype alone; its parameters (the charset among them) are the header's own.
ClrHandle pxs_92BE42D4_ContentTypeHeaderValue_get_MediaType(ClrHandle self) {
    return guarded("ContentTypeHeaderValue.MediaType", ClrHandle{}, [&] {
        std::optional<url::MimeRecord> record =
            url::parse_mime(unwrap<ContentTypeHeaderValue>(self)->media_type());
        return record ? make_handle(std::make_shared<url::MimeType>(std::move(*record))) : ClrHandle{};
    });
}
void pxs_92BE42D4_ContentTypeHeaderValue_set_MediaType(ClrHandle self, ClrHandle value) {
    guarded("ContentTypeHeaderValue.MediaType", [&] {
        auto type = unwrap_or_null<url::MimeType>(value);
        if (!type)
            throw_null("value");
        unwrap<ContentTypeHeaderValue>(self)->set_media_type(type->record().essence());
    });
}

PyObj* pxs_8762EEF5_NameValueHeaderValue_get_Name(ClrHandle self) {
    return guarded("NameValueHeaderValue.Name", kNoStr,
                   [&] { return py::make_str(unwrap<NameValueHeaderValue>(self)->name()); });
}
PyObj* pxs_8762EEF5_NameValueHeaderValue_get_Value(ClrHandle self) {
    return guarded("NameValueHeaderValue.Value", kNoStr,
                   [&] { return py::make_str(unwrap<NameValueHeaderValue>(self)->value()); });
}
void pxs_8762EEF5_NameValueHeaderValue_set_Value(ClrHandle self, const PyStringArg* value) {
    guarded("NameValueHeaderValue.Value",
            [&] { unwrap<NameValueHeaderValue>(self)->set_value(py::read_string(*value)); });
}

} // extern "C"
