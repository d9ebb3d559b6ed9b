/*
 * Resolves an address, sends a request for it through a network service's handlers and returns the
 * body with its final address and content type. The address form of fetch resolves against the
 * base, refuses file addresses linked from web documents and passes on to the request form, which
 * calls send and turns an unsuccessful response into an IOError. The overloads that take a
 * configuration look up its service first; callers without one share a single default service.
 */
#include "standin/net/fetch.h"

#include "standin/config/configuration.h"
#include "standin/dom/xml_io.h"
#include "standin/net/addresses.h"
#include "standin_types/svg.net.h"
#include "standin_types/svg.services.h"

namespace pexalo::standin::net {

const TypeInfo& UrlResolver::type() const {
    return api::pexalo_ti_903DE419_UrlResolver();
}

std::string UrlResolver::resolve(const std::string& base, const std::string& relative) const {
    return resolve_address(base, relative);
}

NetworkService::NetworkService()
    : m_resolver(std::make_shared<UrlResolver>()), m_handlers(MessageHandlerCollection::defaults()) {}

const TypeInfo& NetworkService::type() const {
    return api::pexalo_ti_266A80AC_INetworkService();
}

std::string NetworkService::resolve(const std::string& base, const std::string& relative) const {
    return m_resolver ? m_resolver->resolve(base, relative) : resolve_address(base, relative);
}

const TypeInfo& Network::type() const {
    static const TypeInfo& type = TypeGraph::instance().define_class("Pexalo.Svg.Net.Network", nullptr,
                                                                     {&api::pexalo_ti_7A13B5DF_INetwork()});
    return type;
}

// Built on the first call and then shared by all callers, so a resolver or handler changed on it
// changes every fetch that falls back to the defaults.
const std::shared_ptr<NetworkService>& default_network_service() {
    static const auto service = std::make_shared<NetworkService>();
    return service;
}

std::shared_ptr<ResponseMessage> send(const NetworkService* service,
                                      const std::shared_ptr<RequestMessage>& request) {
    if (!request)
        throw_null("message");
    if (request->disposed())
        throw ObjectDisposed("Cannot access a disposed object. Object name: 'RequestMessage'.");
    if (request->scheme().empty())
        throw FormatError("The request address '" + without_credentials(request->address()) +
                          "' is not absolute.");
    if (service == nullptr)
        service = default_network_service().get();
    OperationContext context(request);
    // A copy: a handler may not change the list it is run from.
    std::vector<std::shared_ptr<Object>> handlers = service->message_handlers()->items();
    // Items that are no MessageHandler are passed over. A handler whose filters refuse the request
    // leaves the response null, and the next one is tried; an exception from a handler ends the
    // run.
    for (const auto& item : handlers) {
        if (auto handler = std::dynamic_pointer_cast<MessageHandler>(item))
            handler->invoke(context);
        if (context.response())
            return context.response();
    }
    throw NotSupported("No message handler takes '" + request->scheme() + ":' addresses.");
}

Fetched fetch(const NetworkService* service, const std::shared_ptr<RequestMessage>& request) {
    std::shared_ptr<ResponseMessage> response = send(service, request);
    if (!response->is_success())
        throw IOError("The request to '" + without_credentials(request->address()) +
                      "' was answered with status " + std::to_string(response->status()) + ".");
    // A response without content gives an empty body, and one without a content type an empty
    // content_type; neither is an error.
    Fetched fetched{response->address(), {}, {}};
    if (const auto& content = response->content()) {
        fetched.body = content->bytes();
        if (auto type = content->headers()->content_type())
            fetched.content_type = type->value();
    }
    return fetched;
}

Fetched fetch(const NetworkService* service, const std::string& address, const std::string& base) {
    // send() has its own fallback for null, but the resolver is needed before send() runs.
    if (service == nullptr)
        service = default_network_service().get();
    std::string resolved = service->resolve(base, address);
    // As in browsers, what a document from the web links to stays on the web: its resources may not
    // read files of this machine.
    auto request = std::make_shared<RequestMessage>(std::move(resolved));
    // The check looks at the resolved address, so it also covers a link that is absolute itself
    // and replaces the base. A base that is a file address may still lead to other files.
    std::string from = scheme_of(base);
    if (request->scheme() == "file" && (from == "http" || from == "https" || from == "ftp"))
        throw UnauthorizedAccess("A document from '" + without_credentials(base) +
                                 "' may not read the local file '" + request->address() + "'.");
    return fetch(service, request);
}

} // namespace pexalo::standin::net

// Documents made from an address that is no local file load through the defaults' network.
std::string pexalo::standin::dom::fetch_address(const std::string& address, std::string& final_url) {
    net::Fetched fetched = net::fetch(net::default_network_service().get(), address);
    // Written only once the fetch has succeeded; when it throws, the caller's final_url keeps its
    // old value.
    final_url = fetched.address;
    return std::string(fetched.body.begin(), fetched.body.end());
}

namespace pexalo::standin::net {

std::shared_ptr<NetworkService> network_service_of(config::Configuration* configuration) {
    if (configuration == nullptr)
        return default_network_service();
    auto service = configuration->service_as<NetworkService>("Pexalo.Svg.Services.INetworkService");
    return service ? service : default_network_service();
}

Fetched fetch(config::Configuration* configuration, const std::string& address, const std::string& base) {
    // The temporary shared_ptr lives until the end of the full expression, so the raw pointer
    // stays valid for the whole fetch even if the configuration drops its service meanwhile.
    return fetch(network_service_of(configuration).get(), address, base);
}

Fetched fetch(config::Configuration* configuration, const std::shared_ptr<RequestMessage>& request) {
    return fetch(network_service_of(configuration).get(), request);
}

} // namespace pexalo::standin::net
