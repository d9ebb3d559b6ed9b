// Url and IUrlSearchParams entry points.
#include "standin/interop/generic/collections.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/url/url_object.h"
#include "standin_api/svg/IUrlSearchParams.h"
#include "standin_api/svg/Url.h"

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg;

using pexalo::standin::url::Url;
using pexalo::standin::url::UrlRecord;
using pexalo::standin::url::UrlSearchParams;

namespace {

// Text as the URL interfaces read it (a USVString): a lone surrogate is U+FFFD, not an error.
std::string read_url_text(const PyStringArg& view, const char* parameter) {
    return to_utf8(py::read_u16(view, parameter));
}

py::PyObj* str_of(ClrHandle self, std::string (*getter)(const UrlRecord&)) {
    return py::make_str(getter(unwrap<Url>(self)->record()));
}

void set_with(ClrHandle self, const PyStringArg* value, void (*setter)(UrlRecord&, std::string_view)) {
    std::string text = read_url_text(*value, "value");
    unwrap<Url>(self)->edit([&](UrlRecord& record) { setter(record, text); });
}

std::string username_of(const UrlRecord& r) {
    return r.username;
}
std::string password_of(const UrlRecord& r) {
    return r.password;
}

} // namespace

ClrHandle hook::Url_ctor_000_Url(const PyStringArg* a0) {
    return make_handle(url::make_url(read_url_text(*a0, "url")));
}

ClrHandle hook::Url_ctor_001_Url(const PyStringArg* a0, const PyStringArg* a1) {
    std::string text = read_url_text(*a0, "url");
    if (a1->length < 0)
        return make_handle(url::make_url(text));
    std::string base_text = read_url_text(*a1, "base");
    std::optional<UrlRecord> base = url::parse(base_text);
    if (!base)
        throw FormatError("Invalid base URL: '" + base_text + "'");
    return make_handle(url::make_url(text, &*base));
}

_object* hook::Url_call_000_ToJson(ClrHandle self) {
    return py::make_str(unwrap<Url>(self)->href());
}

_object* hook::Url_get_Origin(ClrHandle self) {
    return py::make_str(unwrap<Url>(self)->record().origin());
}

// Each component: a getter and a setter over the plain functions of url.h.
#define PEXALO_URL_COMPONENT(Name, getter, setter)                                                           \
    _object* hook::Url_get_##Name(ClrHandle self) {                                                          \
        return str_of(self, getter);                                                                         \
    }                                                                                                        \
    void hook::Url_set_##Name(ClrHandle self, const PyStringArg* value) {                                    \
        set_with(self, value, setter);                                                                       \
    }

PEXALO_URL_COMPONENT(Username, username_of, url::set_username)
PEXALO_URL_COMPONENT(Password, password_of, url::set_password)
PEXALO_URL_COMPONENT(Protocol, url::protocol, url::set_protocol)
PEXALO_URL_COMPONENT(Host, url::host, url::set_host)
PEXALO_URL_COMPONENT(Hostname, url::hostname, url::set_hostname)
PEXALO_URL_COMPONENT(Port, url::port, url::set_port)
PEXALO_URL_COMPONENT(Pathname, url::pathname, url::set_pathname)
PEXALO_URL_COMPONENT(Search, url::search, url::set_search)
PEXALO_URL_COMPONENT(Hash, url::hash, url::set_hash)

#undef PEXALO_URL_COMPONENT

void hook::Url_get_SearchParams(ClrHandle self, PyObjectOutArg* result) {
    std::shared_ptr<UrlSearchParams> params = unwrap<Url>(self)->search_params();
    *result = PyObjectOutArg{make_handle(params), params->type().key};
}

_object* hook::Url_get_Href(ClrHandle self) {
    return py::make_str(unwrap<Url>(self)->href());
}
void hook::Url_set_Href(ClrHandle self, const PyStringArg* value) {
    unwrap<Url>(self)->set_href(read_url_text(*value, "value"));
}

// ---- IUrlSearchParams -------------------------------------------------------------------------------------

void hook::IUrlSearchParams_call_000_Append(ClrHandle self, const PyStringArg* name,
                                            const PyStringArg* value) {
    unwrap<UrlSearchParams>(self)->append(read_url_text(*name, "name"), read_url_text(*value, "value"));
}

void hook::IUrlSearchParams_call_000_Delete(ClrHandle self, const PyStringArg* name) {
    unwrap<UrlSearchParams>(self)->remove(read_url_text(*name, "name"));
}

_object* hook::IUrlSearchParams_call_000_Get(ClrHandle self, const PyStringArg* name) {
    const std::string* value = unwrap<UrlSearchParams>(self)->get(read_url_text(*name, "name"));
    return value != nullptr ? py::make_str(*value) : py::new_none();
}

void hook::IUrlSearchParams_call_000_GetAll(ClrHandle self, const PyStringArg* name,
                                            PyCollectionArg* result) {
    using Strings = generic::TypedCollection<pexalo::abi::generic::StringForm>;
    std::vector<Strings::Value> values;
    for (const std::string& v : unwrap<UrlSearchParams>(self)->get_all(read_url_text(*name, "name")))
        values.emplace_back(to_u16(v));
    auto list = std::make_shared<Strings>(generic::generic_types("System.String").list_class,
                                          generic::Shape::List, std::move(values));
    *result = PyCollectionArg{CollectionArgClrRef, make_handle(list), list->type().key};
}

bool hook::IUrlSearchParams_call_000_Has(ClrHandle self, const PyStringArg* name) {
    return unwrap<UrlSearchParams>(self)->has(read_url_text(*name, "name"));
}

void hook::IUrlSearchParams_call_000_Set(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    unwrap<UrlSearchParams>(self)->set(read_url_text(*name, "name"), read_url_text(*value, "value"));
}

void hook::IUrlSearchParams_call_000_Sort(ClrHandle self) {
    unwrap<UrlSearchParams>(self)->sort();
}
