// Header fields of the network model: one named value, the content type and the content disposition of a
// body, and the header collections of requests, responses and contents.
//
// Header text that reaches the wire is checked where it enters: names must be tokens, and values may not
// hold CR, LF or NUL, so nothing set from outside can start a header or a body of its own.
#pragma once

#include "standin/interop/collection_objects.h"
#include "standin/interop/generic/collections.h"
#include "standin/net/header_text.h"
#include "standin/runtime/object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexalo::standin::net {

// A header field: a name and its value text.
class NameValueHeaderValue : public Object {
public:
    NameValueHeaderValue(std::string name, std::string value);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    const std::string& name() const { return m_name; }
    virtual std::string value() const { return m_value; }
    // The value text, checked; kinds with a structure parse it.
    virtual void set_value(const std::string& value);

protected:
    std::string m_name;
    std::string m_value;
};

// Content-Type: a media type with its parameters; the value text is derived from them.
class ContentTypeHeaderValue : public NameValueHeaderValue {
public:
    explicit ContentTypeHeaderValue(const std::string& value);
    const TypeInfo& type() const override;

    std::string value() const override;
    void set_value(const std::string& value) override;

    // "type/subtype", lower case.
    const std::string& media_type() const { return m_media_type; }
    void set_media_type(const std::string& media_type);
    std::optional<std::string> char_set() const;
    // Null removes the parameter.
    void set_char_set(const std::optional<std::string>& char_set);
    std::optional<std::string> parameter(std::string_view name) const;

private:
    std::string m_media_type;
    Parameters m_parameters;
};

// The parameter collection of a content disposition: a collection of NameValueHeaderValue.
using ParameterCollection = generic::TypedCollection<abi::generic::HandleForm>;

// Content-Disposition: a disposition type and parameters, `name` and `filename` among them.
class ContentDispositionHeaderValue : public Object {
public:
    explicit ContentDispositionHeaderValue(const std::string& disposition_type);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    const std::string& disposition_type() const { return m_type; }
    void set_disposition_type(const std::string& disposition_type);
    const std::shared_ptr<ParameterCollection>& parameters() const { return m_parameters; }
    std::optional<std::string> parameter(std::string_view name) const;
    // Null removes the parameter.
    void set_parameter(const std::string& name, const std::optional<std::string>& value);

    // The header value text: the type, then each parameter as '; name=value' (quoted where needed).
    std::string text() const;

private:
    std::string m_type;
    std::shared_ptr<ParameterCollection> m_parameters;
};

// The headers of a request, a response or a content: the fields in their order, each a NameValueHeaderValue
// (the content type a ContentTypeHeaderValue). Python reads them through the collection surface.
class HeaderCollection : public ManagedCollection {
public:
    explicit HeaderCollection(const TypeInfo& type) : ManagedCollection(type, Shape::ReadOnly) {}

    // The first field of that name (case ignored), or null.
    std::shared_ptr<NameValueHeaderValue> find(std::string_view name) const;
    std::optional<std::string> get(std::string_view name) const;
    // Replaces every field of that name by one field; a null value removes them.
    void set(const std::string& name, const std::optional<std::string>& value);
    void add(std::shared_ptr<NameValueHeaderValue> field);
    void add(const std::string& name, const std::string& value);
    void remove(std::string_view name);
    std::vector<std::shared_ptr<NameValueHeaderValue>> fields() const;

    // The content type, or null when there is none. The headers of a response that hold none give that of
    // the response's content.
    std::shared_ptr<ContentTypeHeaderValue> content_type() const;
    void set_content_type(const std::string& value);
    // For the headers of a response: the headers of its content (null: none).
    void set_content_headers(const std::shared_ptr<HeaderCollection>& headers) {
        m_content_headers = headers;
    }

private:
    std::weak_ptr<HeaderCollection> m_content_headers;
};

std::shared_ptr<HeaderCollection> make_content_headers();
std::shared_ptr<HeaderCollection> make_request_headers();
std::shared_ptr<HeaderCollection> make_response_headers();

// True for the fields that describe a body rather than a message (Content-Type, Content-Length ...).
bool is_content_header(std::string_view name);

} // namespace pexalo::standin::net
