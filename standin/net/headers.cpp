/*
 * Holds header fields as objects in ordered collections and keeps them in a form that can be
 * written out again. Constructors and setters check names and values with the header_text
 * functions and throw FormatError before a bad value is stored. Content-Type is kept parsed, as
 * media type and parameters, and its text is rebuilt on demand through the virtual value().
 * HeaderCollection finds fields by name without regard to case and creates the typed object for
 * Content-Type itself. Items of other types in a collection are skipped.
 */
#include "standin/net/headers.h"

#include "standin_types/svg.net.h"
#include "standin_types/svg.net.headers.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace pexalo::standin::net {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

const char kHeaderValue[] = "Pexalo.Svg.Net.Headers.NameValueHeaderValue";

} // namespace

// ---- NameValueHeaderValue --------------------------------------------------------------------------------

NameValueHeaderValue::NameValueHeaderValue(std::string name, std::string value)
    : m_name(std::move(name)), m_value(std::move(value)) {
    // The members are checked, not the arguments, which have been moved from by now.
    check_token(m_name, "header name");
    check_field_value(m_value, "header value");
}

const TypeInfo& NameValueHeaderValue::type() const {
    return api::pexalo_ti_8762EEF5_NameValueHeaderValue();
}

std::u16string NameValueHeaderValue::to_string() const {
    // value() is virtual, so a content type prints its rebuilt text here and not the empty m_value
    // of its base.
    return to_u16(m_name + ": " + value());
}

bool NameValueHeaderValue::equals(const Object& other) const {
    auto* field = dynamic_cast<const NameValueHeaderValue*>(&other);
    // Names compare without case, values exactly. Since value() is used, a plain field and a
    // ContentTypeHeaderValue with the same text are equal.
    return field != nullptr && equal_ignoring_case(m_name, field->m_name) && value() == field->value();
}

std::int32_t NameValueHeaderValue::hash_code() const {
    // The name is lowered so that fields that are equal also hash alike. Neither a name nor a
    // value can contain a line feed, so it keeps the two parts apart: "ab" with "c" differs from
    // "a" with "bc".
    return static_cast<std::int32_t>(std::hash<std::string>{}(lower(m_name) + '\n' + value()));
}

void NameValueHeaderValue::set_value(const std::string& value) {
    check_field_value(value, "header value");
    m_value = value;
}

// ---- ContentTypeHeaderValue ------------------------------------------------------------------------------

ContentTypeHeaderValue::ContentTypeHeaderValue(const std::string& value)
    : NameValueHeaderValue("Content-Type", "") {
    // The base was given an empty value, which passes its check; the real one is parsed here.
    // During construction this call reaches this class's own set_value.
    set_value(value);
}

const TypeInfo& ContentTypeHeaderValue::type() const {
    return api::pexalo_ti_92BE42D4_ContentTypeHeaderValue();
}

std::string ContentTypeHeaderValue::value() const {
    // The text is in normal form, not as it was given: Text/HTML;Charset="utf-8" comes back as
    // text/html; charset=utf-8, because the quotes are not needed around a token.
    std::string text = m_media_type;
    for (const auto& [name, value] : m_parameters)
        text += "; " + name + "=" + quote_if_needed(value);
    return text;
}

void ContentTypeHeaderValue::set_value(const std::string& value) {
    check_field_value(value, "content type");
    Parameters parameters;
    std::string head = split_parameters(value, parameters);
    // This may throw, so it runs before the parameters are replaced: a refused value leaves both
    // the old media type and the old parameters in place.
    set_media_type(head);
    m_parameters = std::move(parameters);
}

void ContentTypeHeaderValue::set_media_type(const std::string& media_type) {
    std::size_t slash = media_type.find('/');
    // The split is at the first slash. As a slash is no token character, a/b/c is refused, and so
    // are an empty type or subtype and the empty string.
    if (slash == std::string::npos || !is_token(media_type.substr(0, slash)) ||
        !is_token(media_type.substr(slash + 1)))
        throw FormatError("The media type '" + media_type + "' is not of the form type/subtype.");
    m_media_type = lower(media_type);
}

std::optional<std::string> ContentTypeHeaderValue::parameter(std::string_view name) const {
    // With duplicate names the first one counts.
    for (const auto& [key, value] : m_parameters)
        if (equal_ignoring_case(key, name))
            return value;
    return std::nullopt;
}

std::optional<std::string> ContentTypeHeaderValue::char_set() const {
    return parameter("charset");
}

void ContentTypeHeaderValue::set_char_set(const std::optional<std::string>& char_set) {
    // An exact comparison is enough, since split_parameters lowers parameter names and the name
    // added below is in lower case.
    auto at = std::find_if(m_parameters.begin(), m_parameters.end(),
                           [](const auto& p) { return p.first == "charset"; });
    if (!char_set) {
        if (at != m_parameters.end())
            m_parameters.erase(at);
        return;
    }
    // An empty string is no token and throws; removing the parameter takes nullopt.
    check_token(*char_set, "character set");
    if (at != m_parameters.end())
        at->second = *char_set;
    else
        m_parameters.emplace_back("charset", *char_set);
}

// ---- ContentDispositionHeaderValue -----------------------------------------------------------------------

ContentDispositionHeaderValue::ContentDispositionHeaderValue(const std::string& disposition_type)
    : m_parameters(std::make_shared<ParameterCollection>(
          generic::generic_types(kHeaderValue).collection_class, generic::Shape::List)) {
    set_disposition_type(disposition_type);
}

const TypeInfo& ContentDispositionHeaderValue::type() const {
    return api::pexalo_ti_55FDC8BF_ContentDispositionHeaderValue();
}

std::u16string ContentDispositionHeaderValue::to_string() const {
    return to_u16(text());
}

void ContentDispositionHeaderValue::set_disposition_type(const std::string& disposition_type) {
    // Checked before the assignment, so the old type survives a refused one.
    check_token(disposition_type, "disposition type");
    m_type = lower(disposition_type);
}

std::optional<std::string> ContentDispositionHeaderValue::parameter(std::string_view name) const {
    for (const auto& item : m_parameters->items()) {
        auto* field = dynamic_cast<const NameValueHeaderValue*>(item.get());
        if (field != nullptr && equal_ignoring_case(field->name(), name))
            return field->value();
    }
    return std::nullopt;
}

void ContentDispositionHeaderValue::set_parameter(const std::string& name,
                                                  const std::optional<std::string>& value) {
    auto& items = m_parameters->resizable();
    auto same = [&](const std::shared_ptr<Object>& item) {
        auto* field = dynamic_cast<const NameValueHeaderValue*>(item.get());
        return field != nullptr && equal_ignoring_case(field->name(), name);
    };
    auto at = std::find_if(items.begin(), items.end(), same);
    if (!value) {
        // Removal takes out all parameters of that name, whereas setting a value changes just the
        // first.
        items.erase(std::remove_if(items.begin(), items.end(), same), items.end());
        return;
    }
    // An existing parameter keeps its place and the spelling of its name. The static_cast holds
    // because `same` has already found the item to be a NameValueHeaderValue. A new name is
    // checked by the constructor.
    if (at != items.end())
        static_cast<NameValueHeaderValue&>(**at).set_value(*value);
    else
        items.push_back(std::make_shared<NameValueHeaderValue>(name, *value));
}

std::string ContentDispositionHeaderValue::text() const {
    // A type form-data with the parameter name set to my file gives form-data; name="my file",
    // quoted because of the space.
    std::string text = m_type;
    for (const auto& item : m_parameters->items())
        if (auto* field = dynamic_cast<const NameValueHeaderValue*>(item.get()))
            text += "; " + field->name() + "=" + quote_if_needed(field->value());
    return text;
}

// ---- HeaderCollection ------------------------------------------------------------------------------------

std::shared_ptr<NameValueHeaderValue> HeaderCollection::find(std::string_view name) const {
    // Returns the first match, and it is the stored object itself: a value set through it changes
    // the collection.
    for (const ManagedValue& item : items) {
        auto field = std::dynamic_pointer_cast<NameValueHeaderValue>(item);
        if (field && equal_ignoring_case(field->name(), name))
            return field;
    }
    return nullptr;
}

std::optional<std::string> HeaderCollection::get(std::string_view name) const {
    auto field = find(name);
    // An absent field gives nullopt, which differs from a field that is there with an empty value.
    return field ? std::optional(field->value()) : std::nullopt;
}

void HeaderCollection::remove(std::string_view name) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const ManagedValue& item) {
                                   auto* field = dynamic_cast<const NameValueHeaderValue*>(item.get());
                                   return field != nullptr && equal_ignoring_case(field->name(), name);
                               }),
                items.end());
}

void HeaderCollection::set(const std::string& name, const std::optional<std::string>& value) {
    // nullopt removes all fields of that name; an empty string is a value like any other, though
    // Content-Type refuses it.
    if (!value) {
        remove(name);
        return;
    }
    // The new field is built before the list is touched, so a bad name or value throws and leaves
    // the collection as it was.
    auto field = equal_ignoring_case(name, "Content-Type")
                     ? std::make_shared<ContentTypeHeaderValue>(*value)
                     : std::make_shared<NameValueHeaderValue>(name, *value);
    auto at = std::find_if(items.begin(), items.end(), [&](const ManagedValue& item) {
        auto* f = dynamic_cast<const NameValueHeaderValue*>(item.get());
        return f != nullptr && equal_ignoring_case(f->name(), name);
    });
    if (at == items.end()) {
        items.push_back(std::move(field));
        return;
    }
    *at = std::move(field);
    // The first match has been replaced where it stood; later ones of the same name go. Setting A
    // in the list A, B, a leaves the new A followed by B.
    auto same = [&](const ManagedValue& item) {
        auto* f = dynamic_cast<const NameValueHeaderValue*>(item.get());
        return f != nullptr && equal_ignoring_case(f->name(), name);
    };
    items.erase(std::remove_if(at + 1, items.end(), same), items.end());
}

void HeaderCollection::add(std::shared_ptr<NameValueHeaderValue> field) {
    // Appends without looking for the name, so a field may occur several times; set() is the one
    // that replaces.
    items.push_back(std::move(field));
}

void HeaderCollection::add(const std::string& name, const std::string& value) {
    // Content-Type needs its own class here, or content_type() would not find it by its cast.
    if (equal_ignoring_case(name, "Content-Type"))
        add(std::make_shared<ContentTypeHeaderValue>(value));
    else
        add(std::make_shared<NameValueHeaderValue>(name, value));
}

std::vector<std::shared_ptr<NameValueHeaderValue>> HeaderCollection::fields() const {
    std::vector<std::shared_ptr<NameValueHeaderValue>> out;
    for (const ManagedValue& item : items)
        if (auto field = std::dynamic_pointer_cast<NameValueHeaderValue>(item))
            out.push_back(std::move(field));
    return out;
}

std::shared_ptr<ContentTypeHeaderValue> HeaderCollection::content_type() const {
    // The collection's own field comes first. Without one, or when it is a plain
    // NameValueHeaderValue, the headers of the content are asked.
    if (auto own = std::dynamic_pointer_cast<ContentTypeHeaderValue>(find("Content-Type")))
        return own;
    // The link does not keep the content's headers alive, so it is locked for the call and gives
    // null once they are gone.
    auto content = m_content_headers.lock();
    return content ? content->content_type() : nullptr;
}

void HeaderCollection::set_content_type(const std::string& value) {
    set("Content-Type", value);
}

std::shared_ptr<HeaderCollection> make_content_headers() {
    // The three kinds of collection share one class and differ in the type information they are
    // given.
    return std::make_shared<HeaderCollection>(api::pexalo_ti_E80219A5_ContentHeaders());
}
std::shared_ptr<HeaderCollection> make_request_headers() {
    return std::make_shared<HeaderCollection>(api::pexalo_ti_4034AE1F_RequestHeaders());
}
std::shared_ptr<HeaderCollection> make_response_headers() {
    return std::make_shared<HeaderCollection>(api::pexalo_ti_9A95C895_ResponseHeaders());
}

// Compares without case. A name not listed counts as a field of the message, which is how
// respond() sorts what a server sent.
bool is_content_header(std::string_view name) {
    for (std::string_view known :
         {"Content-Type", "Content-Length", "Content-Disposition", "Content-Encoding", "Content-Language",
          "Content-Location", "Content-Range", "Content-MD5", "Expires", "Last-Modified", "Allow"})
        if (equal_ignoring_case(name, known))
            return true;
    return false;
}

} // namespace pexalo::standin::net
