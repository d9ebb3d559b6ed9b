#include "standin/dom/document.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace pexalo::standin::dom {

namespace {

// The documents that were disposed and still exist. Atomic, since the last owner of a document may let go
// of it on a thread that is being ended without the interpreter lock.
std::atomic<std::size_t> g_disposed_documents{0};
// The documents that exist, for the test controls; atomic for the same reason.
std::atomic<std::size_t> g_live_documents{0};

// Atomic, since trees are built on other threads too.
std::atomic<std::uint64_t> g_class_version{0};

} // namespace

std::uint64_t Document::class_version() {
    return g_class_version.load(std::memory_order_relaxed);
}

void Document::class_changed() {
    g_class_version.fetch_add(1, std::memory_order_relaxed);
}

bool Document::any_disposed() {
    return g_disposed_documents.load(std::memory_order_relaxed) != 0 || Object::disposals_due() != 0;
}

Document::Document(const TypeInfo& type, std::string content_type)
    : Node({}), m_type(&type), m_content_type(std::move(content_type)) {
    g_live_documents.fetch_add(1, std::memory_order_relaxed);
}

std::size_t Document::live_count() {
    return g_live_documents.load(std::memory_order_relaxed);
}

std::shared_ptr<Document> Document::create(const TypeInfo& type, std::string content_type) {
    std::shared_ptr<Document> document(new Document(type, std::move(content_type)));
    document->m_self = document;
    document->set_document(document);
    return document;
}

std::shared_ptr<Document> Document::create_blank(const TypeInfo& type) {
    std::shared_ptr<Document> document = create(type);
    document->append_unchecked(document->make_element(make_qname(kSvgNamespace, {}, "svg")));
    return document;
}

Document::~Document() {
    g_live_documents.fetch_sub(1, std::memory_order_relaxed);
    if (m_disposal_counted)
        g_disposed_documents.fetch_sub(1, std::memory_order_relaxed);
}

void Document::dispose() {
    Object::dispose();
    if (!m_disposal_counted) {
        m_disposal_counted = true;
        g_disposed_documents.fetch_add(1, std::memory_order_relaxed);
    }
    for (auto& entry : m_listeners)
        if (!entry->removed)
            remove_listener(*entry);
    sweep_listeners();
    const PinnedNode keep(*this);
    // Detach the children rather than free them outright: a node that a handle still holds stays a valid
    // (disposed) object.
    while (Node* child = first_child()) {
        std::shared_ptr<Node> kept = unlink_child(child);
    }
    ++m_tree_version;
}

void Document::replace_content(Document& loaded) {
    remove_all_children();
    while (Node* child = loaded.first_child())
        append_child(loaded.remove_child(child));
    m_document_uri = loaded.m_document_uri;
    m_base_uri = loaded.m_base_uri;
    m_xml_version = loaded.m_xml_version;
    m_encoding = loaded.m_encoding;
    m_xml_standalone = loaded.m_xml_standalone;
    m_timeline.restart();
}

Element* Document::document_element() const {
    for (Node* c = first_child(); c != nullptr; c = c->next_sibling())
        if (c->node_type() == NodeType::Element)
            return static_cast<Element*>(c);
    return nullptr;
}

DocumentType* Document::doctype() const {
    for (Node* c = first_child(); c != nullptr; c = c->next_sibling())
        if (c->node_type() == NodeType::DocumentType)
            return static_cast<DocumentType*>(c);
    return nullptr;
}

std::shared_ptr<Element> Document::make_element(QNamePtr name) {
    return std::make_shared<Element>(m_self, std::move(name));
}

std::shared_ptr<Element> Document::create_element(std::string_view local_name) {
    if (!is_valid_name(local_name))
        throw_dom("InvalidCharacterError", "'" + std::string(local_name) + "' is not a valid element name.");
    // Elements made by local name alone are in the document's own namespace: SVG for SVG documents, HTML
    // for XHTML ones, none for other XML.
    std::string_view ns;
    if (m_content_type == "image/svg+xml")
        ns = kSvgNamespace;
    else if (m_content_type == "application/xhtml+xml")
        ns = kHtmlNamespace;
    return make_element(make_qname(ns, {}, local_name));
}

std::shared_ptr<Element> Document::create_element_ns(std::string_view namespace_uri,
                                                     std::string_view qualified_name) {
    return make_element(validate_and_extract(namespace_uri, qualified_name));
}

std::shared_ptr<Text> Document::create_text_node(std::string data) {
    return std::make_shared<Text>(m_self, std::move(data));
}

std::shared_ptr<CDataSection> Document::create_cdata_section(std::string data) {
    if (data.find("]]>") != std::string::npos)
        throw_dom("InvalidCharacterError", "A CDATA section can't contain ']]>'.");
    return std::make_shared<CDataSection>(m_self, std::move(data));
}

std::shared_ptr<Comment> Document::create_comment(std::string data) {
    return std::make_shared<Comment>(m_self, std::move(data));
}

std::shared_ptr<ProcessingInstruction> Document::create_processing_instruction(std::string target,
                                                                               std::string data) {
    if (!is_valid_name(target))
        throw_dom("InvalidCharacterError", "'" + target + "' is not a valid target name.");
    if (data.find("?>") != std::string::npos)
        throw_dom("InvalidCharacterError", "Processing instruction data can't contain '?>'.");
    return std::make_shared<ProcessingInstruction>(m_self, std::move(target), std::move(data));
}

std::shared_ptr<DocumentFragment> Document::create_document_fragment() {
    return std::make_shared<DocumentFragment>(m_self);
}

std::shared_ptr<Attr> Document::create_attribute(std::string_view local_name) {
    if (!is_valid_name(local_name))
        throw_dom("InvalidCharacterError",
                  "'" + std::string(local_name) + "' is not a valid attribute name.");
    return std::make_shared<Attr>(m_self, make_qname({}, {}, local_name), std::string());
}

std::shared_ptr<Attr> Document::create_attribute_ns(std::string_view namespace_uri,
                                                    std::string_view qualified_name) {
    return std::make_shared<Attr>(m_self, validate_and_extract(namespace_uri, qualified_name), std::string());
}

std::shared_ptr<DocumentType> Document::create_document_type(std::string name, std::string public_id,
                                                             std::string system_id,
                                                             std::string internal_subset) {
    return std::make_shared<DocumentType>(m_self, std::move(name), std::move(public_id), std::move(system_id),
                                          std::move(internal_subset));
}

std::shared_ptr<EntityReference> Document::create_entity_reference(std::string name) {
    if (!is_valid_name(name))
        throw_dom("InvalidCharacterError", "'" + name + "' is not a valid entity name.");
    return std::make_shared<EntityReference>(m_self, std::move(name));
}

std::uint64_t Document::add_mutation_listener(Listener listener, InterestQuery interest) {
    const std::uint64_t id = m_next_listener++;
    m_listeners.push_back(std::make_unique<ListenerEntry>(ListenerEntry{id, std::move(listener)}));
    if (interest)
        m_interest_queries.emplace(id, std::move(interest));
    return id;
}

bool Document::wants_old_value(const Mutation& change) const {
    for (const auto& [id, query] : m_interest_queries)
        if (query(change).old_value)
            return true;
    return false;
}

bool Document::records(const Mutation& change) const {
    for (const auto& [id, query] : m_interest_queries)
        if (query(change).records)
            return true;
    return false;
}

// The listeners stay in the order of their ids, so that one is found by a binary search; one removed stays
// listed until the removed ones outnumber the rest, so that many listeners cost the same to remove as one.
void Document::remove_mutation_listener(std::uint64_t id) {
    auto it = std::lower_bound(m_listeners.begin(), m_listeners.end(), id,
                               [](const auto& entry, std::uint64_t key) { return entry->id < key; });
    if (it != m_listeners.end() && (*it)->id == id && !(*it)->removed)
        remove_listener(**it);
    sweep_listeners();
}

// While a notice goes on, a listener removed is only marked: it may be the one running.
void Document::remove_listener(ListenerEntry& entry) {
    entry.removed = true;
    ++m_listener_gaps;
    m_interest_queries.erase(entry.id);
    if (m_notifying > 0)
        m_removed_while_notifying = true;
    else
        entry.listener = nullptr;
}

void Document::sweep_listeners() {
    if (m_notifying > 0)
        return;
    if (std::exchange(m_removed_while_notifying, false))
        for (auto& entry : m_listeners)
            if (entry->removed)
                entry->listener = nullptr;
    if (m_listener_gaps * 2 > m_listeners.size()) {
        std::erase_if(m_listeners, [](const auto& entry) { return entry->removed; });
        m_listener_gaps = 0;
    }
}

void Document::notify(const Mutation& mutation) {
    ++m_tree_version;
    if (m_listeners.size() == m_listener_gaps)
        return;
    // The listeners registered when the change happened are called where they are, but for one that
    // another removed first; a listener may add or remove listeners, itself too.
    const std::size_t count = m_listeners.size();
    ++m_notifying;
    struct Done {
        Document& document;
        ~Done() {
            --document.m_notifying;
            document.sweep_listeners();
        }
    } done{*this};
    for (std::size_t i = 0; i < count; ++i)
        if (ListenerEntry& entry = *m_listeners[i]; !entry.removed)
            entry.listener(mutation);
}

} // namespace pexalo::standin::dom
