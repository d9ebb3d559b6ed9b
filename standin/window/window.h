// The window of a document: its name, timer ids, Base64 conversion, location and local storage. Scripts
// never run and there are no dialogs, so timers only hand out ids and dialogs answer as a browser does
// when it can't show one.
#pragma once

#include "standin/dom/document.h"
#include "standin/url/url.h"
#include "standin/window/base64.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pexalo::standin::window {

class Location;

// What a window keeps between calls.
struct WindowState {
    std::string name;
    std::int32_t last_timer = 0;
    std::set<std::int32_t> timers;
    std::weak_ptr<Location> location;
};
WindowState& state_of(const Object& window);

// What navigating to `target` loads when it is about:blank, whatever its query: a new blank document of
// runtime type `type` at that address, where a browser fetches nothing. Null for any other address.
std::shared_ptr<dom::Document> blank_document_for(const url::UrlRecord& target, const TypeInfo& type);

// A location over its document's address; it reads the address anew on every call.
class Location : public Object {
public:
    explicit Location(std::weak_ptr<dom::Document> document) : m_document(std::move(document)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_document.lock(); }
    bool disposed() const override { return Object::disposed() || disposed_with(m_document); }
    url::UrlRecord record() const;

    // Navigates the document to `address`, resolved against its own: the new markup is loaded as a
    // document is (local files, or what the network area fetches), then takes the place of the
    // document's children; about:blank gives the children of a new blank document. Only the fragment
    // differing moves nothing but the address. A load that fails leaves the document as it was.
    void navigate(const std::string& address);
    void navigate(const url::UrlRecord& target);
    void reload();

    // The part setters of HTML: each edits a copy of the address and navigates to it, but stops where the
    // standard stops. A protocol that doesn't parse is a SyntaxError, and one other than http(s) changes
    // nothing; an address with an opaque path keeps its host and path, one that can't have a port keeps
    // it; a fragment that the address already has moves nothing.
    enum class Part { Protocol, Host, Hostname, Port, Pathname, Search, Hash };
    void set_part(Part part, std::string_view value);

private:
    std::weak_ptr<dom::Document> m_document;
};

// The location of the document's window: one object for the window and its document, as HTML has it,
// for as long as something holds it.
std::shared_ptr<Location> location_of(const std::shared_ptr<dom::Document>& document);

// Local storage: one list of keys and values per origin, kept for the life of the process.
class Storage : public Object {
public:
    const TypeInfo& type() const override;
    // SecurityError for a document whose origin is opaque.
    static std::shared_ptr<Storage> for_document(const dom::Document& document);

    const std::string* key(std::int64_t index) const;
    const std::string* get(const std::string& key) const;
    void set(const std::string& key, std::string value);
    void remove(const std::string& key);
    void clear() { m_items.clear(); }
    std::int64_t length() const { return static_cast<std::int64_t>(m_items.size()); }

private:
    std::vector<std::pair<std::string, std::string>> m_items; // in the order keys were first set
};

// The result of a media query against a window, judged anew on every read: the viewport is the
// document's outermost svg element, whose size an edit may change.
class MediaQueryList : public Object {
public:
    MediaQueryList(std::weak_ptr<dom::Document> document, std::string media)
        : m_document(std::move(document)), m_media(std::move(media)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_document.lock(); }
    bool disposed() const override { return Object::disposed() || disposed_with(m_document); }
    std::shared_ptr<dom::Document> document() const { return m_document.lock(); }
    const std::string& media() const { return m_media; }
    bool matches() const;

private:
    std::weak_ptr<dom::Document> m_document;
    std::string m_media;
};

std::shared_ptr<MediaQueryList> match_media(const std::shared_ptr<dom::Document>& document,
                                            std::string_view query);

} // namespace pexalo::standin::window
