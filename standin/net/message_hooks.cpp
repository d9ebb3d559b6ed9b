// Entry points of the messages, the network, the operation context, the filters and handlers, and the
// services.
#include "standin/interop/generic/python_side.h"
#include "standin/net/services.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin/url/url_object.h"
#include "standin_api/svg.net.messagefilters/ProtocolMessageFilter.h"
#include "standin_api/svg.net.messagehandlers/FileProtocolMessageHandler.h"
#include "standin_api/svg.net.messagehandlers/FtpProtocolMessageHandler.h"
#include "standin_api/svg.net.messagehandlers/HttpProtocolMessageHandler.h"
#include "standin_api/svg.net/HttpMethod.h"
#include "standin_api/svg.net/INetwork.h"
#include "standin_api/svg.net/INetworkOperationContext.h"
#include "standin_api/svg.net/MessageFilter.h"
#include "standin_api/svg.net/MessageHandler.h"
#include "standin_api/svg.net/MessageHandlerCollection.h"
#include "standin_api/svg.net/RequestMessage.h"
#include "standin_api/svg.net/ResponseMessage.h"
#include "standin_api/svg.net/UrlResolver.h"
#include "standin_api/svg.services/IDeviceInformationService.h"
#include "standin_api/svg.services/INetworkService.h"
#include "standin_api/svg.services/IRuntimeService.h"
#include "standin_api/svg.services/IUserAgentService.h"

using namespace pexalo::standin;
using namespace pexalo::standin::net;
namespace net_hook = pexalo::hooks::svg_net;
namespace messagefilters_hook = pexalo::hooks::svg_net_messagefilters;
namespace messagehandlers_hook = pexalo::hooks::svg_net_messagehandlers;
namespace services_hook = pexalo::hooks::svg_services;

using pexalo::standin::py::PyObj;

namespace {

std::shared_ptr<OperationContext> context_of(const VariantArg* context) {
    if (context == nullptr || context->value == nullptr)
        throw_null("context");
    return unwrap<OperationContext>(context->value);
}

// A null array is no protocol at all: such a filter matches nothing.
std::vector<std::string> protocols_of(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return {};
    return generic::read_texts(*arg, generic::Parameter::Array, "protocols");
}

// An address as a Url object; null for an address that is not absolute (a request may hold one until it is
// sent).
ClrHandle url_handle(const std::string& address) {
    std::optional<url::UrlRecord> record = url::parse(address);
    return record ? make_handle(std::make_shared<url::Url>(std::move(*record))) : nullptr;
}

// The href of a Url argument; empty for null.
std::string href_of(ClrHandle value) {
    auto address = unwrap_or_null<url::Url>(value);
    return address ? address->href() : std::string();
}

PyObj* text_or_none(const std::optional<std::string>& text) {
    return text ? py::make_str(*text) : kNoStr;
}

} // namespace

// ---- HttpMethod -----------------------------------------------------------------------------------------

ClrHandle net_hook::HttpMethod_ctor_000_HttpMethod(const PyStringArg* method) {
    return make_handle(std::make_shared<HttpMethod>(py::read_string(*method, "method")));
}
bool net_hook::HttpMethod_call_000_Equals(ClrHandle self, ClrHandle other) {
    auto method = unwrap<HttpMethod>(self);
    auto that = unwrap_or_null<HttpMethod>(other);
    return that != nullptr && method->equals(*that);
}
ClrHandle net_hook::HttpMethod_getsa_Get() {
    return make_handle(HttpMethod::get());
}
ClrHandle net_hook::HttpMethod_getsa_Put() {
    return make_handle(HttpMethod::put());
}
ClrHandle net_hook::HttpMethod_getsa_Post() {
    return make_handle(HttpMethod::post());
}
ClrHandle net_hook::HttpMethod_getsa_Delete() {
    return make_handle(HttpMethod::remove());
}

// ---- RequestMessage -------------------------------------------------------------------------------------

ClrHandle net_hook::RequestMessage_ctor_000_RequestMessage(const PyStringArg* address) {
    std::string text = py::read_string(*address, "address");
    if (text.empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'address')");
    return make_handle(std::make_shared<RequestMessage>(std::move(text)));
}
ClrHandle net_hook::RequestMessage_ctor_001_RequestMessage(ClrHandle uri) {
    if (uri == nullptr)
        throw_null("uri");
    return make_handle(std::make_shared<RequestMessage>(href_of(uri)));
}
ClrHandle net_hook::RequestMessage_get_RequestUri(ClrHandle self) {
    return url_handle(unwrap<RequestMessage>(self)->address());
}
void net_hook::RequestMessage_set_RequestUri(ClrHandle self, ClrHandle value) {
    unwrap<RequestMessage>(self)->set_address(href_of(value));
}
ClrHandle net_hook::RequestMessage_get_Method(ClrHandle self) {
    return make_handle(unwrap<RequestMessage>(self)->method());
}
void net_hook::RequestMessage_set_Method(ClrHandle self, ClrHandle value) {
    unwrap<RequestMessage>(self)->set_method(unwrap_or_null<HttpMethod>(value));
}
ClrHandle net_hook::RequestMessage_get_Headers(ClrHandle self) {
    return make_handle(unwrap<RequestMessage>(self)->headers());
}
ClrHandle net_hook::RequestMessage_get_Content(ClrHandle self) {
    return make_handle(unwrap<RequestMessage>(self)->content());
}
void net_hook::RequestMessage_set_Content(ClrHandle self, ClrHandle value) {
    unwrap<RequestMessage>(self)->set_content(unwrap_or_null<Content>(value));
}
std::int64_t net_hook::RequestMessage_get_Timeout(ClrHandle self) {
    return unwrap<RequestMessage>(self)->timeout_ticks();
}
void net_hook::RequestMessage_set_Timeout(ClrHandle self, std::int64_t ticks) {
    unwrap<RequestMessage>(self)->set_timeout_ticks(ticks);
}
bool net_hook::RequestMessage_get_PreAuthenticate(ClrHandle self) {
    return unwrap<RequestMessage>(self)->pre_authenticate();
}
void net_hook::RequestMessage_set_PreAuthenticate(ClrHandle self, bool value) {
    unwrap<RequestMessage>(self)->set_pre_authenticate(value);
}

// ---- ResponseMessage ------------------------------------------------------------------------------------

ClrHandle net_hook::ResponseMessage_get_Headers(ClrHandle self) {
    return make_handle(unwrap<ResponseMessage>(self)->headers());
}
ClrHandle net_hook::ResponseMessage_get_Content(ClrHandle self) {
    return make_handle(unwrap<ResponseMessage>(self)->content());
}
void net_hook::ResponseMessage_set_Content(ClrHandle self, ClrHandle value) {
    unwrap<ResponseMessage>(self)->set_content(unwrap_or_null<Content>(value));
}
ClrHandle net_hook::ResponseMessage_get_Request(ClrHandle self) {
    return make_handle(unwrap<ResponseMessage>(self)->request());
}
void net_hook::ResponseMessage_set_Request(ClrHandle self, ClrHandle value) {
    unwrap<ResponseMessage>(self)->set_request(unwrap_or_null<RequestMessage>(value));
}
ClrHandle net_hook::ResponseMessage_get_ResponseUri(ClrHandle self) {
    return url_handle(unwrap<ResponseMessage>(self)->address());
}
void net_hook::ResponseMessage_set_ResponseUri(ClrHandle self, ClrHandle value) {
    unwrap<ResponseMessage>(self)->set_address(href_of(value));
}
bool net_hook::ResponseMessage_get_IsSuccess(ClrHandle self) {
    return unwrap<ResponseMessage>(self)->is_success();
}

// ---- the network and one operation ----------------------------------------------------------------------

ClrHandle net_hook::INetwork_call_000_Send(ClrHandle self, ClrHandle message) {
    auto network = unwrap<Network>(self);
    return make_handle(send(network->service().get(), unwrap_or_null<RequestMessage>(message)));
}

ClrHandle net_hook::INetworkOperationContext_get_Request(ClrHandle self) {
    return make_handle(unwrap<OperationContext>(self)->request());
}
void net_hook::INetworkOperationContext_set_Request(ClrHandle self, ClrHandle value) {
    unwrap<OperationContext>(self)->set_request(unwrap_or_null<RequestMessage>(value));
}
ClrHandle net_hook::INetworkOperationContext_get_Response(ClrHandle self) {
    return make_handle(unwrap<OperationContext>(self)->response());
}
void net_hook::INetworkOperationContext_set_Response(ClrHandle self, ClrHandle value) {
    unwrap<OperationContext>(self)->set_response(unwrap_or_null<ResponseMessage>(value));
}

ClrHandle net_hook::UrlResolver_ctor_000_UrlResolver() {
    return make_handle(std::make_shared<UrlResolver>());
}
// A null base is none at all; any text given as the base must be an address, the empty one included, as
// for the two-argument Url.
ClrHandle net_hook::UrlResolver_call_000_Resolve(ClrHandle self, const PyStringArg* base,
                                                 const PyStringArg* relative) {
    std::optional<std::string> base_text = py::read_optional_string(*base);
    std::string relative_text = py::read_string(*relative, "relativeUri");
    if (base_text && base_text->empty())
        throw FormatError("The base address '' is not a valid absolute address.");
    return url_handle(unwrap<UrlResolver>(self)->resolve(base_text.value_or(""), relative_text));
}

// ---- filters and handlers -------------------------------------------------------------------------------

bool net_hook::MessageFilter_call_000_Match(ClrHandle self, const VariantArg* context) {
    return unwrap<MessageFilter>(self)->match(*context_of(context));
}
ClrHandle
messagefilters_hook::ProtocolMessageFilter_ctor_000_ProtocolMessageFilter(const VariantArg* protocols) {
    return make_handle(std::make_shared<ProtocolMessageFilter>(protocols_of(protocols)));
}
bool messagefilters_hook::ProtocolMessageFilter_call_000_Match(ClrHandle self, const VariantArg* context) {
    return unwrap<ProtocolMessageFilter>(self)->match(*context_of(context));
}

void net_hook::MessageHandler_call_000_Invoke(ClrHandle self, const VariantArg* context) {
    unwrap<MessageHandler>(self)->invoke(*context_of(context));
}
void net_hook::MessageHandler_get_Filters(ClrHandle self, PyCollectionArg* out) {
    const auto& filters = unwrap<MessageHandler>(self)->filters();
    std::int64_t key = filters->type().key;
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(filters), key};
}
ClrHandle messagehandlers_hook::FileProtocolMessageHandler_ctor_000_FileProtocolMessageHandler() {
    return make_handle(std::make_shared<FileProtocolMessageHandler>());
}
void messagehandlers_hook::FileProtocolMessageHandler_call_000_Invoke(ClrHandle self,
                                                                      const VariantArg* context) {
    unwrap<FileProtocolMessageHandler>(self)->invoke(*context_of(context));
}
ClrHandle messagehandlers_hook::FtpProtocolMessageHandler_ctor_000_FtpProtocolMessageHandler() {
    return make_handle(std::make_shared<FtpProtocolMessageHandler>());
}
void messagehandlers_hook::FtpProtocolMessageHandler_call_000_Invoke(ClrHandle self,
                                                                     const VariantArg* context) {
    unwrap<FtpProtocolMessageHandler>(self)->invoke(*context_of(context));
}
ClrHandle messagehandlers_hook::HttpProtocolMessageHandler_ctor_000_HttpProtocolMessageHandler() {
    return make_handle(std::make_shared<HttpProtocolMessageHandler>());
}
void messagehandlers_hook::HttpProtocolMessageHandler_call_000_Invoke(ClrHandle self,
                                                                      const VariantArg* context) {
    unwrap<HttpProtocolMessageHandler>(self)->invoke(*context_of(context));
}
ClrHandle net_hook::MessageHandlerCollection_ctor_000_MessageHandlerCollection() {
    return make_handle(std::make_shared<MessageHandlerCollection>());
}

// ---- services -------------------------------------------------------------------------------------------

ClrHandle services_hook::INetworkService_get_UrlResolver(ClrHandle self) {
    return make_handle(unwrap<NetworkService>(self)->url_resolver());
}
void services_hook::INetworkService_set_UrlResolver(ClrHandle self, ClrHandle value) {
    unwrap<NetworkService>(self)->set_url_resolver(unwrap_or_null<UrlResolver>(value));
}
ClrHandle services_hook::INetworkService_get_MessageHandlers(ClrHandle self) {
    return make_handle(unwrap<NetworkService>(self)->message_handlers());
}

std::int64_t services_hook::IRuntimeService_get_JavaScriptTimeout(ClrHandle self) {
    return unwrap<RuntimeService>(self)->java_script_timeout;
}
void services_hook::IRuntimeService_set_JavaScriptTimeout(ClrHandle self, std::int64_t ticks) {
    // Any time span reads back as set: no script runs here, so none is too short.
    unwrap<RuntimeService>(self)->java_script_timeout = ticks;
}

PyObj* services_hook::IUserAgentService_get_Language(ClrHandle self) {
    return text_or_none(unwrap<UserAgentService>(self)->language);
}
void services_hook::IUserAgentService_set_Language(ClrHandle self, const PyStringArg* value) {
    unwrap<UserAgentService>(self)->language = py::read_optional_string(*value);
}
PyObj* services_hook::IUserAgentService_get_UserStyleSheet(ClrHandle self) {
    return text_or_none(unwrap<UserAgentService>(self)->user_style_sheet);
}
void services_hook::IUserAgentService_set_UserStyleSheet(ClrHandle self, const PyStringArg* value) {
    unwrap<UserAgentService>(self)->user_style_sheet = py::read_optional_string(*value);
}
PyObj* services_hook::IUserAgentService_get_CharSet(ClrHandle self) {
    return text_or_none(unwrap<UserAgentService>(self)->char_set);
}
void services_hook::IUserAgentService_set_CharSet(ClrHandle self, const PyStringArg* value) {
    unwrap<UserAgentService>(self)->char_set = py::read_optional_string(*value);
}
std::int32_t services_hook::IUserAgentService_get_CSSEngineMode(ClrHandle self) {
    return unwrap<UserAgentService>(self)->css_engine_mode;
}
void services_hook::IUserAgentService_set_CSSEngineMode(ClrHandle self, std::int32_t value) {
    unwrap<UserAgentService>(self)->css_engine_mode =
        static_cast<std::int32_t>(checked_enum(value, 0, 1, "value"));
}
ClrHandle services_hook::IUserAgentService_get_FontsSettings(ClrHandle self) {
    return make_handle(unwrap<UserAgentService>(self)->fonts_settings);
}
bool services_hook::IUserAgentService_get_ShowImagePlaceholders(ClrHandle self) {
    return unwrap<UserAgentService>(self)->show_image_placeholders;
}
void services_hook::IUserAgentService_set_ShowImagePlaceholders(ClrHandle self, bool value) {
    unwrap<UserAgentService>(self)->show_image_placeholders = value;
}

ClrHandle services_hook::IDeviceInformationService_get_ScreenSize(ClrHandle self) {
    return make_handle(unwrap<DeviceInformationService>(self)->screen_size);
}
void services_hook::IDeviceInformationService_set_ScreenSize(ClrHandle self, ClrHandle value) {
    unwrap<DeviceInformationService>(self)->screen_size = unwrap_or_null<Object>(value);
}
ClrHandle services_hook::IDeviceInformationService_get_WindowSize(ClrHandle self) {
    return make_handle(unwrap<DeviceInformationService>(self)->window_size);
}
void services_hook::IDeviceInformationService_set_WindowSize(ClrHandle self, ClrHandle value) {
    unwrap<DeviceInformationService>(self)->window_size = unwrap_or_null<Object>(value);
}
ClrHandle services_hook::IDeviceInformationService_get_HorizontalResolution(ClrHandle self) {
    return make_handle(unwrap<DeviceInformationService>(self)->horizontal_resolution);
}
void services_hook::IDeviceInformationService_set_HorizontalResolution(ClrHandle self, ClrHandle value) {
    unwrap<DeviceInformationService>(self)->horizontal_resolution = unwrap_or_null<Object>(value);
}
ClrHandle services_hook::IDeviceInformationService_get_VerticalResolution(ClrHandle self) {
    return make_handle(unwrap<DeviceInformationService>(self)->vertical_resolution);
}
void services_hook::IDeviceInformationService_set_VerticalResolution(ClrHandle self, ClrHandle value) {
    unwrap<DeviceInformationService>(self)->vertical_resolution = unwrap_or_null<Object>(value);
}

namespace {

// Objects that no member hands out. "net.operation_context" takes a request address (empty: no request);
// "net.service" takes "network", "user_agent", "runtime" or "device"; "net.network" sends through the
// network service made last (a new one when none was); "net.trust" makes the given file of certificate
// authorities the trusted ones (empty: the system's again).
std::shared_ptr<NetworkService>& last_network_service() {
    static std::shared_ptr<NetworkService> service;
    return service;
}

const TestFactory operation_context{"net.operation_context", [](const std::string& address) {
                                        return std::make_shared<OperationContext>(
                                            address.empty() ? nullptr
                                                            : std::make_shared<RequestMessage>(address));
                                    }};
const TestFactory network{"net.network", [](const std::string&) {
                              if (!last_network_service())
                                  last_network_service() = std::make_shared<NetworkService>();
                              return std::make_shared<Network>(last_network_service());
                          }};
const TestFactory services{"net.service", [](const std::string& which) -> std::shared_ptr<Object> {
                               if (which == "network")
                                   return last_network_service() = std::make_shared<NetworkService>();
                               if (which == "user_agent")
                                   return std::make_shared<UserAgentService>();
                               if (which == "runtime")
                                   return std::make_shared<RuntimeService>();
                               if (which == "device")
                                   return std::make_shared<DeviceInformationService>();
                               throw ArgumentError("No service '" + which + "'.");
                           }};
// "net.fetch": what a document's fetch of "<address>" or "<base>\n<address>" brings, as a content with
// the content type it came with.
const TestFactory fetched{"net.fetch", [](const std::string& arg) {
                              std::size_t newline = arg.find('\n');
                              auto* defaults = static_cast<config::Configuration*>(nullptr);
                              Fetched f =
                                  newline == std::string::npos
                                      ? fetch(defaults, arg)
                                      : fetch(defaults, arg.substr(newline + 1), arg.substr(0, newline));
                              auto content = std::make_shared<ByteArrayContent>(std::move(f.body));
                              if (!f.content_type.empty())
                                  content->headers()->set_content_type(f.content_type);
                              content->headers()->add("Content-Location", f.address);
                              return content;
                          }};
const TestFactory trust{"net.trust", [](const std::string& ca_file) {
                            set_trusted_authorities(ca_file);
                            return std::make_shared<UrlResolver>();
                        }};

} // namespace
