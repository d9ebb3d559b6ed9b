// The message pipeline: an operation context (a request and, once handled, its response), filters that
// tell whether a handler takes an operation, and the handlers that produce responses.
#pragma once

#include "standin/interop/generic/collections.h"
#include "standin/net/messages.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::net {

class OperationContext : public Object {
public:
    explicit OperationContext(std::shared_ptr<RequestMessage> request = nullptr)
        : m_request(std::move(request)) {}
    const TypeInfo& type() const override;

    const std::shared_ptr<RequestMessage>& request() const { return m_request; }
    void set_request(std::shared_ptr<RequestMessage> request) { m_request = std::move(request); }
    const std::shared_ptr<ResponseMessage>& response() const { return m_response; }
    void set_response(std::shared_ptr<ResponseMessage> response) { m_response = std::move(response); }

private:
    std::shared_ptr<RequestMessage> m_request;
    std::shared_ptr<ResponseMessage> m_response;
};

class MessageFilter : public Object {
public:
    virtual bool match(const OperationContext& context) const = 0;
};

// Matches requests whose address has one of the schemes (case ignored; a trailing ':' is allowed).
class ProtocolMessageFilter : public MessageFilter {
public:
    explicit ProtocolMessageFilter(const std::vector<std::string>& protocols);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    bool match(const OperationContext& context) const override;

private:
    std::vector<std::string> m_protocols;
};

using FilterCollection = generic::TypedCollection<abi::generic::HandleForm>;

// A handler takes an operation when every one of its filters matches it, and then sets its response.
class MessageHandler : public Object {
public:
    const std::shared_ptr<FilterCollection>& filters() const { return m_filters; }
    // Does nothing when a filter does not match or a response is already there.
    void invoke(OperationContext& context);

protected:
    explicit MessageHandler(const std::vector<std::string>& protocols);
    // The response to the request of `context`, which the filters have matched.
    virtual std::shared_ptr<ResponseMessage> handle(const std::shared_ptr<RequestMessage>& request) = 0;

private:
    std::shared_ptr<FilterCollection> m_filters;
};

// file: addresses on this machine.
class FileProtocolMessageHandler : public MessageHandler {
public:
    FileProtocolMessageHandler() : MessageHandler({"file"}) {}
    const TypeInfo& type() const override;

protected:
    std::shared_ptr<ResponseMessage> handle(const std::shared_ptr<RequestMessage>& request) override;
};

// data: addresses.
class DataProtocolMessageHandler : public MessageHandler {
public:
    DataProtocolMessageHandler() : MessageHandler({"data"}) {}
    const TypeInfo& type() const override;

protected:
    std::shared_ptr<ResponseMessage> handle(const std::shared_ptr<RequestMessage>& request) override;
};

// http: and https: through the network engine.
class HttpProtocolMessageHandler : public MessageHandler {
public:
    HttpProtocolMessageHandler() : MessageHandler({"http", "https"}) {}
    const TypeInfo& type() const override;

protected:
    std::shared_ptr<ResponseMessage> handle(const std::shared_ptr<RequestMessage>& request) override;
};

// ftp: downloads through the network engine.
class FtpProtocolMessageHandler : public MessageHandler {
public:
    FtpProtocolMessageHandler() : MessageHandler({"ftp"}) {}
    const TypeInfo& type() const override;

protected:
    std::shared_ptr<ResponseMessage> handle(const std::shared_ptr<RequestMessage>& request) override;
};

class MessageHandlerCollection : public generic::TypedCollection<abi::generic::HandleForm> {
public:
    MessageHandlerCollection();
    // The handlers of a new network service: data, file, http(s) and ftp.
    static std::shared_ptr<MessageHandlerCollection> defaults();
};

// Certificate authorities trusted instead of the system's, for tests; empty: the system's.
void set_trusted_authorities(const std::string& ca_file);

} // namespace pexalo::standin::net
