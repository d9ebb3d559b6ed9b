// Fetching by address or by request with a configuration's network rules: the network service's URL
// resolver and its message handlers, run in order until one of them answers. Document loading and linked
// resources fetch through here.
#pragma once

#include "standin/net/handlers.h"

#include <memory>
#include <string>
#include <string_view>

namespace pexalo::standin::config {
class Configuration;
}

namespace pexalo::standin::net {

// Combines a base address and a relative address.
class UrlResolver : public Object {
public:
    const TypeInfo& type() const override;
    // `relative` alone when it is absolute; FormatException when the two make no absolute address.
    virtual std::string resolve(const std::string& base, const std::string& relative) const;
};

// The network service of a configuration (INetworkService): its resolver and its handlers.
class NetworkService : public Object {
public:
    NetworkService();
    const TypeInfo& type() const override;

    // Null once set so: addresses are then resolved by the standard rules.
    const std::shared_ptr<UrlResolver>& url_resolver() const { return m_resolver; }
    void set_url_resolver(std::shared_ptr<UrlResolver> resolver) { m_resolver = std::move(resolver); }
    const std::shared_ptr<MessageHandlerCollection>& message_handlers() const { return m_handlers; }

    std::string resolve(const std::string& base, const std::string& relative) const;

private:
    std::shared_ptr<UrlResolver> m_resolver;
    std::shared_ptr<MessageHandlerCollection> m_handlers;
};

// The network service of `configuration` (its INetworkService); the defaults' for a null configuration.
std::shared_ptr<NetworkService> network_service_of(config::Configuration* configuration);

// The network of a browsing context (INetwork): sends through a network service. A document made with a
// configuration hands out std::make_shared<Network>(network_service_of(configuration)).
class Network : public Object {
public:
    explicit Network(std::shared_ptr<NetworkService> service) : m_service(std::move(service)) {}
    const TypeInfo& type() const override;
    const std::shared_ptr<NetworkService>& service() const { return m_service; }

private:
    std::shared_ptr<NetworkService> m_service;
};

// The service the defaults stand for when a caller has no configuration.
const std::shared_ptr<NetworkService>& default_network_service();

// Runs the handlers of `service` (null: the defaults) on `request` in order until one sets a response.
// ArgumentNullException for a null request, FormatException for an address that is not absolute,
// NotSupportedException when no handler takes the request; the handlers' own errors as they come
// (FileNotFoundException, HttpRequestException, TimeoutException ...). An HTTP error status is a
// response whose is_success() is false.
std::shared_ptr<ResponseMessage> send(const NetworkService* service,
                                      const std::shared_ptr<RequestMessage>& request);

// What a fetch brought: the address it came from (after redirects), the body and its content type
// (empty when the source gave none).
struct Fetched {
    std::string address;
    Bytes body;
    std::string content_type;
    // The body seen as characters, for a parser to read in place.
    std::string_view body_chars() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
};

// Fetches `address`, resolved against `base` (empty: none) by the service's resolver, with a GET request.
// Throws as send() does, and IOException naming the address and the status for an unsuccessful response.
// A base on the web (http, https, ftp) may not reach a file address: UnauthorizedAccessException.
Fetched fetch(const NetworkService* service, const std::string& address, const std::string& base = {});
// Sends `request` and returns its body; an unsuccessful response throws as above.
Fetched fetch(const NetworkService* service, const std::shared_ptr<RequestMessage>& request);

// The same with the rules of a configuration (null: the defaults; write a null configuration as
// `static_cast<config::Configuration*>(nullptr)`, since a bare nullptr fits both forms):
//     net::Fetched f = net::fetch(configuration, "image.png", document_base_uri);
Fetched fetch(config::Configuration* configuration, const std::string& address, const std::string& base = {});
Fetched fetch(config::Configuration* configuration, const std::shared_ptr<RequestMessage>& request);

} // namespace pexalo::standin::net
