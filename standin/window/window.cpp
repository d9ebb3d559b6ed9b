/*
 * Holds what a window offers beyond its document: the location, the storage and the media queries.
 * A change to the location, whether a whole address, one part or a reload, ends in the navigate
 * that takes a parsed record, which moves to a fragment, puts in a blank document or fetches and
 * parses a new one. The document object stays the same and its content is replaced. Storage is
 * shared by origin for the life of the process, and per-window state sits in a table beside the
 * windows.
 */
#include "standin/window/window.h"
#include "standin/config/document_configuration.h"
#include "standin/css/sheets.h"
#include "standin/css/view.h"
#include "standin/dom/xml_io.h"
#include "standin/net/fetch.h"
#include "standin/runtime/stale_sweep.h"
#include "standin_types/svg.dom.h"
#include "standin_types/svg.window.h"

#include <algorithm>
#include <unordered_map>

namespace pexalo::standin::window {

// The window must be owned by a shared_ptr. Without an owner the weak pointer stored here would
// count as expired at once, and each call would start again with empty state.
WindowState& state_of(const Object& window) {
    struct Entry {
        std::weak_ptr<const Object> owner;
        WindowState state;
    };
    struct States {
        std::unordered_map<const Object*, Entry> entries;
        StaleSweep sweep;
    };
    static auto* states = new States(); // never destroyed: windows may go while the process exits
    auto it = states->entries.find(&window);
    // An expired owner means that the entry belonged to an earlier window at the same address; its
    // state must not pass to the new one, so the entry is replaced.
    if (it == states->entries.end() || it->second.owner.expired()) {
        states->sweep.before_insert(states->entries, [](const auto& e) { return e.second.owner.expired(); });
        it = states->entries.insert_or_assign(&window, Entry{window.weak_from_this(), {}}).first;
    }
    return it->second.state;
}

std::shared_ptr<Location> location_of(const std::shared_ptr<dom::Document>& document) {
    WindowState& state = state_of(*css::view_of(document));
    // The state holds the location weakly, so callers get the same object while somebody keeps it
    // and a new one afterwards.
    std::shared_ptr<Location> location = state.location.lock();
    if (!location) {
        location = std::make_shared<Location>(document);
        state.location = location;
    }
    return location;
}

const TypeInfo& Location::type() const {
    return api::pexalo_ti_E309B007_Location();
}

// Parsed from the document's address on every call, so nothing here can go stale. A document that
// is gone, or whose address does not parse, counts as being at about:blank.
url::UrlRecord Location::record() const {
    std::shared_ptr<dom::Document> document = m_document.lock();
    if (document)
        if (std::optional<url::UrlRecord> parsed = url::parse(document->document_uri()))
            return *parsed;
    return *url::parse("about:blank");
}

// Gives a blank document if the target is about:blank, with or without a query or fragment, and
// null for any other address, which tells navigate to fetch it.
std::shared_ptr<dom::Document> blank_document_for(const url::UrlRecord& target, const TypeInfo& type) {
    if (target.scheme != "about" || target.path != "blank" || target.host || target.has_credentials())
        return nullptr;
    std::shared_ptr<dom::Document> blank = dom::Document::create_blank(type);
    const std::string href = target.href();
    if (href != "about:blank") // the plain address is kept as none, as a document made empty has
        blank->set_document_uri(href);
    return blank;
}

void Location::navigate(const std::string& address) {
    const url::UrlRecord base = record();
    std::optional<url::UrlRecord> target = url::parse(address, &base);
    if (!target)
        throw_dom("SyntaxError", "'" + address + "' is not a valid address.");
    navigate(*target);
}

void Location::navigate(const url::UrlRecord& target) {
    std::shared_ptr<dom::Document> document = m_document.lock();
    if (!document)
        throw ObjectDisposed("The location's document no longer exists.");
    url::UrlRecord current = record();
    url::UrlRecord without_fragment = target;
    // With the current fragment put in, the two addresses differ only if something before the "#"
    // does. From "a.svg#x" to "a.svg#y" only the document's address changes; to "a.svg", which has
    // no fragment, the document is loaded again.
    without_fragment.fragment = current.fragment;
    if (target.fragment && without_fragment.href() == current.href()) {
        document->set_document_uri(target.href());
        return;
    }
    const std::string href = target.href();
    // This has to come before the fetch, so that a script address gets its own error and never
    // reaches the network code.
    if (target.scheme == "javascript")
        throw NotSupported("Scripts never run, so '" + href + "' can't be navigated to.");
    if (std::shared_ptr<dom::Document> blank = blank_document_for(target, document->type())) {
        document->replace_content(*blank);
        return;
    }
    // Through the network of the document's configuration, from the document's own address: a document from
    // the web can't be navigated to a file of this machine.
    net::Fetched fetched = net::fetch(config::configuration_of(*document).get(), href, current.href());
    // Fetching and parsing are both finished before the content is replaced, so if either throws,
    // the document keeps what it had.
    document->replace_content(*dom::parse_document(fetched.body_chars(), fetched.address, document->type()));
}

// Edits a copy of the current address, so the document is untouched until navigate is called at
// the end. Apart from the protocol, a value that leaves the copy unchanged does not raise an error
// here.
void Location::set_part(Part part, std::string_view value) {
    url::UrlRecord copy = record();
    switch (part) {
    case Part::Protocol:
        if (!url::try_set_protocol(copy, value))
            throw_dom("SyntaxError", "'" + std::string(value) + "' is not a valid scheme.");
        // A scheme that is valid but not one of these two is ignored without an error.
        if (copy.scheme != "http" && copy.scheme != "https")
            return;
        break;
    case Part::Host:
    case Part::Hostname:
    case Part::Pathname:
        // An address such as "about:blank" has an opaque path, with no host or path segments to
        // edit.
        if (copy.opaque_path)
            return;
        part == Part::Host       ? url::set_host(copy, value)
        : part == Part::Hostname ? url::set_hostname(copy, value)
                                 : url::set_pathname(copy, value);
        break;
    case Part::Port:
        if (url::cannot_have_credentials_or_port(copy))
            return;
        url::set_port(copy, value);
        break;
    case Part::Search:
        url::set_search(copy, value);
        break;
    case Part::Hash: {
        // Unlike the URL interface's, an empty value keeps the "#": the fragment becomes empty, which an
        // address without one is not.
        const std::optional<std::string> before = copy.fragment;
        url::set_hash(copy, value.empty() ? std::string_view("#") : value);
        // Setting the fragment that is already there does nothing. None and empty differ in this
        // comparison, so an empty value on an address without a fragment still navigates.
        if (copy.fragment == before)
            return;
        break;
    }
    }
    navigate(copy);
}

void Location::reload() {
    url::UrlRecord current = record();
    // If the fragment stayed, navigate would see a move within the same document and return before
    // loading.
    current.fragment.reset();
    navigate(current); // without a fragment, so it always loads
}

const TypeInfo& Storage::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class("Pexalo.Svg.Window.Storage", nullptr,
                                                                  {&api::pexalo_ti_F45356DF_IStorage()});
    return t;
}

std::shared_ptr<Storage> Storage::for_document(const dom::Document& document) {
    std::optional<url::UrlRecord> address = url::parse(document.document_uri());
    // An address that does not parse is treated like an opaque origin, whose serialised form is
    // also "null". Without the check below, all such documents would share one store.
    const std::string origin = address ? address->origin() : "null";
    if (origin == "null")
        throw_dom("SecurityError", "The document has an opaque origin, so it has no local storage.");
    static auto* stores = new std::map<std::string, std::shared_ptr<Storage>>();
    std::shared_ptr<Storage>& store = (*stores)[origin];
    if (!store)
        store = std::make_shared<Storage>();
    return store;
}

const std::string* Storage::key(std::int64_t index) const {
    // Keys are numbered in the order they were first set. The pointer leads into m_items, so it
    // must not be kept across a set or remove.
    return index >= 0 && static_cast<std::uint64_t>(index) < m_items.size() ? &m_items[index].first : nullptr;
}

const std::string* Storage::get(const std::string& key) const {
    for (const auto& item : m_items)
        if (item.first == key)
            return &item.second;
    return nullptr;
}

void Storage::set(const std::string& key, std::string value) {
    for (auto& item : m_items)
        if (item.first == key) {
            // Overwriting in place keeps the key's position, so the numbering seen through key()
            // does not change.
            item.second = std::move(value);
            return;
        }
    m_items.emplace_back(key, std::move(value));
}

void Storage::remove(const std::string& key) {
    // A missing key is no error; removing one moves the later keys down by one.
    std::erase_if(m_items, [&](const auto& item) { return item.first == key; });
}

const TypeInfo& MediaQueryList::type() const {
    return api::pexalo_ti_1A40D2F5_MediaQueryList();
}

std::shared_ptr<MediaQueryList> match_media(const std::shared_ptr<dom::Document>& document,
                                            std::string_view query) {
    css::MediaList list;
    list.set_media_text(query);
    // Keeps the list's own serialisation of the query, not the caller's text; matches() parses it
    // again.
    return std::make_shared<MediaQueryList>(document, list.media_text());
}

bool MediaQueryList::matches() const {
    css::MediaList list;
    list.set_media_text(m_media);
    std::shared_ptr<dom::Document> document = m_document.lock();
    // Evaluated anew on each call, so the answer follows the document's present environment. The
    // pointer passed is null once the document is gone.
    return list.matches(css::media_environment(document.get()));
}

} // namespace pexalo::standin::window
