// Request and response messages and the request method.
#pragma once

#include "standin/net/content.h"
#include "standin/net/headers.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pexalo::standin::net {

// A request method, normalised as the fetch standard does: DELETE, GET, HEAD, OPTIONS, POST and PUT in
// upper case whatever case they were given in; any other token as given.
class HttpMethod : public Object {
public:
    explicit HttpMethod(const std::string& method);
    const TypeInfo& type() const override;
    std::u16string to_string() const override { return to_u16(m_method); }
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    const std::string& text() const { return m_method; }

    static const std::shared_ptr<HttpMethod>& get();
    static const std::shared_ptr<HttpMethod>& put();
    static const std::shared_ptr<HttpMethod>& post();
    static const std::shared_ptr<HttpMethod>& remove();

private:
    std::string m_method;
};

// The time-out of a request when none is set: 100 seconds, in ticks of 100 ns.
constexpr std::int64_t kDefaultTimeoutTicks = 100LL * 10'000'000;

class RequestMessage : public Object {
public:
    // An absolute `address` is kept in its standard form, any other as given: it must be an absolute
    // address by the time the request is sent.
    explicit RequestMessage(std::string address);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    const std::string& address() const { return m_address; }
    void set_address(std::string address);
    // The scheme of the address as the URL standard reads it ("https"); empty while the address is not an
    // absolute one.
    const std::string& scheme() const { return m_scheme; }
    // Never null: a null method is refused.
    const std::shared_ptr<HttpMethod>& method() const { return m_method; }
    void set_method(std::shared_ptr<HttpMethod> method);
    const std::shared_ptr<HeaderCollection>& headers() const { return m_headers; }
    const std::shared_ptr<Content>& content() const { return m_content; }
    void set_content(std::shared_ptr<Content> content) { m_content = std::move(content); }
    std::int64_t timeout_ticks() const { return m_timeout; }
    // ArgumentOutOfRangeException unless positive: every request ends by its time-out.
    void set_timeout_ticks(std::int64_t ticks);
    bool pre_authenticate() const { return m_pre_authenticate; }
    void set_pre_authenticate(bool value) { m_pre_authenticate = value; }

private:
    std::string m_address;
    std::string m_scheme;
    std::shared_ptr<HttpMethod> m_method = HttpMethod::get();
    std::shared_ptr<HeaderCollection> m_headers = make_request_headers();
    std::shared_ptr<Content> m_content;
    std::int64_t m_timeout = kDefaultTimeoutTicks;
    bool m_pre_authenticate = false;
};

class ResponseMessage : public Object {
public:
    // `status` is the HTTP status code, or 200 for a body read from a file or a data address.
    ResponseMessage(std::shared_ptr<RequestMessage> request, int status, std::string address);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    int status() const { return m_status; }
    bool is_success() const { return m_status >= 200 && m_status <= 299; }
    const std::shared_ptr<HeaderCollection>& headers() const { return m_headers; }
    const std::shared_ptr<Content>& content() const { return m_content; }
    // The response's headers give the content type of the content when they hold none.
    void set_content(std::shared_ptr<Content> content);
    const std::shared_ptr<RequestMessage>& request() const { return m_request; }
    void set_request(std::shared_ptr<RequestMessage> request) { m_request = std::move(request); }
    // The address the body came from, after redirects.
    const std::string& address() const { return m_address; }
    void set_address(std::string address) { m_address = std::move(address); }

private:
    std::shared_ptr<RequestMessage> m_request;
    int m_status;
    std::string m_address;
    std::shared_ptr<HeaderCollection> m_headers = make_response_headers();
    std::shared_ptr<Content> m_content;
};

} // namespace pexalo::standin::net
