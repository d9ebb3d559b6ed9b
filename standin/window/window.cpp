#include "standin/window/window.h"
#include "standin/css/sheets.h"
#include "standin/engines/base64/base64_engine.h"
#include "standin/runtime/engines.h"
#include "standin_api/svg.dom.h"
#include "standin_api/svg.window.h"

#include <algorithm>
#include <unordered_map>

namespace pexalo::standin::window {

namespace {

engines::Base64Engine& base64() {
    return engine<engines::Base64Engine>("base64");
}

[[noreturn]] void invalid_character(const std::string& why) {
    dom::throw_dom("InvalidCharacterError", why);
}

bool base64_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string to_base64(const std::string& utf8) {
    std::string bytes;
    const std::u16string text = to_u16(utf8);
    for (char16_t unit : text) {
        if (unit > 0xFF)
            invalid_character("The string contains characters outside of the Latin1 range.");
        bytes.push_back(static_cast<char>(unit));
    }
    return base64().encode(bytes);
}

std::string from_base64(const std::string& utf8) {
    std::string text;
    for (char c : utf8)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
            text.push_back(c);
    if (text.size() % 4 == 0 && !text.empty() && text.back() == '=') {
        text.pop_back();
        if (text.back() == '=')
            text.pop_back();
    }
    if (text.size() % 4 == 1 || !std::all_of(text.begin(), text.end(), base64_char))
        invalid_character("The string to be decoded is not correctly encoded.");
    if (text.empty())
        return {};
    while (text.size() % 4 != 0)
        text.push_back('=');
    std::u16string out;
    for (unsigned char byte : base64().decode(text))
        out.push_back(byte);
    return to_utf8(out);
}

WindowState& state_of(const Object& window) {
    struct Entry {
        std::weak_ptr<const Object> owner;
        WindowState state;
    };
    static auto* states = new std::unordered_map<const Object*, Entry>();
    auto it = states->find(&window);
    if (it == states->end() || it->second.owner.expired()) {
        if (states->size() > 64)
            std::erase_if(*states, [](const auto& e) { return e.second.owner.expired(); });
        it = states->insert_or_assign(&window, Entry{window.weak_from_this(), {}}).first;
    }
    return it->second.state;
}

const TypeInfo& Location::type() const {
    return api::pexalo_ti_E309B007_Location();
}

url::UrlRecord Location::record() const {
    std::shared_ptr<dom::Document> document = m_document.lock();
    if (document)
        if (std::optional<url::UrlRecord> parsed = url::parse(document->document_uri()))
            return *parsed;
    return *url::parse("about:blank");
}

const TypeInfo& Storage::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class("Pexalo.Svg.Window.Storage", nullptr,
                                                                  {&api::pexalo_ti_F45356DF_IStorage()});
    return t;
}

std::shared_ptr<Storage> Storage::for_document(const dom::Document& document) {
    std::optional<url::UrlRecord> address = url::parse(document.document_uri());
    const std::string origin = address ? address->origin() : "null";
    if (origin == "null")
        dom::throw_dom("SecurityError", "The document has an opaque origin, so it has no local storage.");
    static auto* stores = new std::map<std::string, std::shared_ptr<Storage>>();
    std::shared_ptr<Storage>& store = (*stores)[origin];
    if (!store)
        store = std::make_shared<Storage>();
    return store;
}

const std::string* Storage::key(std::int64_t index) const {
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
            item.second = std::move(value);
            return;
        }
    m_items.emplace_back(key, std::move(value));
}

void Storage::remove(const std::string& key) {
    std::erase_if(m_items, [&](const auto& item) { return item.first == key; });
}

const TypeInfo& MediaQueryList::type() const {
    return api::pexalo_ti_1A40D2F5_MediaQueryList();
}

std::shared_ptr<MediaQueryList> match_media(const std::shared_ptr<dom::Document>& document,
                                            std::string_view query) {
    css::MediaList list;
    list.set_media_text(query);
    return std::make_shared<MediaQueryList>(document, list.media_text(), list.matches_screen());
}

} // namespace pexalo::standin::window
