// The document: node factories, the tree version and the mutation listeners that observers, live lists
// and style hang on.
#pragma once

#include "standin/dom/character_data.h"
#include "standin/dom/element.h"
#include "standin/dom/timeline.h"

#include <functional>
#include <map>
#include <span>
#include <vector>

namespace pexalo::standin::dom {

// One change in a document's tree, reported to its listeners right after it was made.
struct Mutation {
    // ChildList is the record of one tree edit of the standard (an insert, a remove, a replace, a replace
    // all): every node added and removed, and the siblings around them once it is done. Removal tells of
    // each node taken out of `target` as it happens, with the siblings it had, whether the edit it is part
    // of is recorded later or not (node iterators follow it). Adoption tells the document that
    // `target` and its subtree have left it for another one (node iterators follow their root).
    enum class Kind { ChildList, Attributes, CharacterData, Removal, Adoption };
    Kind kind;
    Node* target;
    std::span<Node* const> added;
    std::span<Node* const> removed;
    Node* previous_sibling = nullptr;
    Node* next_sibling = nullptr;
    // Attributes: the attribute's name.
    const QName* attribute_name = nullptr;
    // Attributes and character data: the value before the change (nothing when the attribute was new); null
    // when it was not kept, which happens only when no listener asked for it (Document::wants_old_value).
    const std::optional<std::string>* old_value = nullptr;
};

class Document : public Node {
public:
    using Listener = std::function<void(const Mutation&)>;
    // What a listener would keep of a change: a record of it, and its old value.
    struct Interest {
        bool records = false;
        bool old_value = false;
    };
    using InterestQuery = std::function<Interest(const Mutation&)>;

    // A new empty document of runtime type `type` (Document, SVGDocument).
    static std::shared_ptr<Document> create(const TypeInfo& type, std::string content_type = "image/svg+xml");
    // A new document without an address whose only child is an empty svg root element: what SVGDocument()
    // makes, and what about:blank loads.
    static std::shared_ptr<Document> create_blank(const TypeInfo& type);
    ~Document() override;

    const TypeInfo& type() const override { return *m_type; }
    NodeType node_type() const override { return NodeType::Document; }
    std::string node_name() const override { return "#document"; }
    std::optional<std::string> text_content() const override { return std::nullopt; }
    void set_text_content(const std::optional<std::string>&) override {}
    // Disposing drops the tree; nodes still held refuse their members from then on.
    void dispose() override;
    bool disposed() const override { return Object::disposed(); }
    bool disposes_by_handle() const override { return false; }
    // A handle owns its document, and there is nothing further up to keep.
    std::shared_ptr<Object> handle_made() const override { return nullptr; }
    void handle_freed() const override {}

    Element* document_element() const;
    DocumentType* doctype() const;

    std::shared_ptr<Element> create_element(std::string_view local_name);
    std::shared_ptr<Element> create_element_ns(std::string_view namespace_uri,
                                               std::string_view qualified_name);
    // Without checks, for builders.
    std::shared_ptr<Element> make_element(QNamePtr name);
    std::shared_ptr<Text> create_text_node(std::string data);
    std::shared_ptr<CDataSection> create_cdata_section(std::string data);
    std::shared_ptr<Comment> create_comment(std::string data);
    std::shared_ptr<ProcessingInstruction> create_processing_instruction(std::string target,
                                                                         std::string data);
    std::shared_ptr<DocumentFragment> create_document_fragment();
    std::shared_ptr<Attr> create_attribute(std::string_view local_name);
    std::shared_ptr<Attr> create_attribute_ns(std::string_view namespace_uri,
                                              std::string_view qualified_name);
    std::shared_ptr<DocumentType> create_document_type(std::string name, std::string public_id,
                                                       std::string system_id,
                                                       std::string internal_subset = {});
    std::shared_ptr<EntityReference> create_entity_reference(std::string name);

    // Where relative references resolve and the document's own address (both empty when unknown).
    const std::string& base_uri() const { return m_base_uri; }
    void set_base_uri(std::string uri) { m_base_uri = std::move(uri); }
    const std::string& document_uri() const { return m_document_uri; }
    void set_document_uri(std::string uri) { m_document_uri = std::move(uri); }
    const std::string& content_type() const { return m_content_type; }
    // The encoding the document was read in, by its preferred name; "UTF-8" for one made, not read.
    const std::string& encoding() const { return m_encoding; }
    void set_encoding(std::string encoding) { m_encoding = std::move(encoding); }
    const std::string& xml_version() const { return m_xml_version; }
    void set_xml_version(std::string version) { m_xml_version = std::move(version); }
    // -1 when the declaration did not say.
    int xml_standalone() const { return m_xml_standalone; }
    void set_xml_standalone(int standalone) { m_xml_standalone = standalone; }

    // DOM Level 3's strictErrorChecking. Turning it off permits skipping checks; every check is still made.
    bool strict_error_checking() const { return m_strict_error_checking; }
    void set_strict_error_checking(bool strict) { m_strict_error_checking = strict; }

    // What navigating does once the new content is loaded: the children of `loaded` take the place of this
    // document's, and its address and declaration become this document's; its animation clock starts again.
    void replace_content(Document& loaded);

    // The clock of the document's animations, which every svg element of the document reads.
    Timeline& timeline() { return m_timeline; }

    // Bumped on every change anywhere in the tree: children, attributes, character data.
    std::uint64_t tree_version() const { return m_tree_version; }
    // Bumped whenever a class attribute changes: what the collections by class name go by. One count for
    // all documents, so that a collection whose root moved to another document never meets again a count
    // that it read its members at.
    static std::uint64_t class_version();
    static void class_changed();

    // Listeners are called synchronously after each change; the id removes one again. A listener that may
    // keep records says, when asked, what it would keep of a change.
    std::uint64_t add_mutation_listener(Listener listener, InterestQuery interest = {});
    void remove_mutation_listener(std::uint64_t id);
    void notify(const Mutation& mutation);
    // Whether a listener would keep the old value of `change`, were it made now: a value that costs to
    // write out (Element::edit_deferred) is written only then.
    bool wants_old_value(const Mutation& change) const;
    // Whether a listener would record `change`, were it made now: edits that are written later, several in
    // one change, are written one by one then.
    bool records(const Mutation& change) const;
    bool asks_interest() const { return !m_interest_queries.empty(); }

    std::weak_ptr<Document> weak_self() const { return m_self; }

    // Whether a document that still exists is disposed, or due to be (or some other object is due to
    // be): while none is, a node needs no look at its document to know that it is not disposed.
    static bool any_disposed();
    // How many documents exist (for the test controls).
    static std::size_t live_count();

private:
    Document(const TypeInfo& type, std::string content_type);

    const TypeInfo* m_type;
    std::weak_ptr<Document> m_self;
    std::string m_base_uri;
    std::string m_document_uri;
    std::string m_content_type;
    std::string m_encoding = "UTF-8";
    std::string m_xml_version = "1.0";
    int m_xml_standalone = -1;
    bool m_strict_error_checking = true;
    bool m_disposal_counted = false;
    std::uint64_t m_tree_version = 0;
    // A listener is called where it is stored, so each has a place of its own that adding more leaves be.
    struct ListenerEntry {
        std::uint64_t id;
        Listener listener;
        bool removed = false;
    };
    std::uint64_t m_next_listener = 1;
    std::vector<std::unique_ptr<ListenerEntry>> m_listeners;   // by id
    std::size_t m_listener_gaps = 0;                           // removed ones still listed
    int m_notifying = 0;                                       // notices going on
    bool m_removed_while_notifying = false;                    // what removed ones hold is let go after
    std::map<std::uint64_t, InterestQuery> m_interest_queries; // by listener id
    void remove_listener(ListenerEntry& entry);
    void sweep_listeners();
    Timeline m_timeline;
};

} // namespace pexalo::standin::dom
