/*
 * Builds and checks the values that describe a request and its response. Setters test their
 * argument before they store it, so a refused value leaves the object as it was. A request's
 * address and scheme come from one parse and change together, and a response passes its content's
 * headers to its own collection whenever its content is set.
 */
#include "standin/net/messages.h"

#include "standin/url/url.h"
#include "standin_types/svg.net.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace pexalo::standin::net {

HttpMethod::HttpMethod(const std::string& method) {
    if (method.empty())
        throw ArgumentError("The value cannot be an empty string. (Parameter 'method')");
    // Runs before the match below, so a method outside the six, such as "patch", is kept in its
    // own case and differs from "PATCH".
    check_token(method, "method");
    m_method = method;
    for (const char* known : {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT"})
        if (equal_ignoring_case(method, known))
            m_method = known;
}

const TypeInfo& HttpMethod::type() const {
    return api::pexalo_ti_62710FCB_HttpMethod();
}

bool HttpMethod::equals(const Object& other) const {
    auto* method = dynamic_cast<const HttpMethod*>(&other);
    return method != nullptr && method->m_method == m_method;
}

std::int32_t HttpMethod::hash_code() const {
    // Hashes the normalised text that equals compares, so "get" and "GET" are equal and hash
    // alike.
    return static_cast<std::int32_t>(std::hash<std::string>{}(m_method));
}

const std::shared_ptr<HttpMethod>& HttpMethod::get() {
    // Made on the first call and then shared by every caller; a method has no setters, so sharing
    // it is harmless.
    static const auto method = std::make_shared<HttpMethod>("GET");
    return method;
}
const std::shared_ptr<HttpMethod>& HttpMethod::put() {
    static const auto method = std::make_shared<HttpMethod>("PUT");
    return method;
}
const std::shared_ptr<HttpMethod>& HttpMethod::post() {
    static const auto method = std::make_shared<HttpMethod>("POST");
    return method;
}
const std::shared_ptr<HttpMethod>& HttpMethod::remove() {
    static const auto method = std::make_shared<HttpMethod>("DELETE");
    return method;
}

RequestMessage::RequestMessage(std::string address) {
    set_address(std::move(address));
}

void RequestMessage::set_address(std::string address) {
    std::optional<url::UrlRecord> record = url::parse(address);
    // href() is read before the next line moves the scheme out of the record. Without a record the
    // text is kept and the scheme becomes empty.
    m_address = record ? record->href() : std::move(address);
    m_scheme = record ? std::move(record->scheme) : std::string();
}

const TypeInfo& RequestMessage::type() const {
    return api::pexalo_ti_8F7D84BA_RequestMessage();
}

std::u16string RequestMessage::to_string() const {
    return to_u16(m_method->text() + " " + m_address);
}

void RequestMessage::set_method(std::shared_ptr<HttpMethod> method) {
    if (!method)
        throw_null("method");
    m_method = std::move(method);
}

void RequestMessage::set_timeout_ticks(std::int64_t ticks) {
    if (ticks <= 0)
        throw ArgumentOutOfRange("The time-out must be a positive time span. (Parameter 'value')");
    m_timeout = ticks;
}

ResponseMessage::ResponseMessage(std::shared_ptr<RequestMessage> request, int status, std::string address)
    : m_request(std::move(request)), m_status(status), m_address(std::move(address)) {}

void ResponseMessage::set_content(std::shared_ptr<Content> content) {
    // Must come before the move below, which empties `content`. Null content passes null headers
    // on.
    m_headers->set_content_headers(content ? content->headers() : nullptr);
    m_content = std::move(content);
}

const TypeInfo& ResponseMessage::type() const {
    return api::pexalo_ti_2535BD5C_ResponseMessage();
}

std::u16string ResponseMessage::to_string() const {
    return to_u16(std::to_string(m_status) + " " + m_address);
}

} // namespace pexalo::standin::net
