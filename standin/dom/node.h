// The node tree. Parents own their children (first child and each next sibling through std::shared_ptr,
// the way back through raw pointers), so navigation is O(1) and nothing in the tree holds a cycle. A node
// knows its document weakly.
//
// What is held from outside keeps the tree it is in: a held node is pinned (see Node::pin), and a pinned
// node pins its keeper (its parent, an attached attribute's element, a shadow root's host) up to the root
// of its tree, which is owned while pinned as nothing else owns it, and which pins its node document in
// turn. So a node's ancestors and document live as long as the node is held, wherever tree edits move it,
// and once nothing is held the tree holds no cycle again.
#pragma once

#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::dom {

class Document;
class Element;

enum class NodeType : std::uint16_t {
    Element = 1,
    Attribute = 2,
    Text = 3,
    CDataSection = 4,
    EntityReference = 5,
    Entity = 6,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
    DocumentFragment = 11,
    Notation = 12,
};

struct QName;

// The lists that a node's members hand out, each kept weakly: while one is held anywhere, every read of
// its member gives that same object, as the standard has it.
struct HandedLists {
    std::weak_ptr<Object> child_nodes, children, attributes, class_list;
};

// A text that another object keeps in a form of its own (an inline style keeps its declarations, a style
// element's sheet its rules) and writes out only when it is read: the value of an attribute or the data of
// a text node, so that an edit of that form costs the edit, not the whole text.
class DeferredValue {
public:
    virtual ~DeferredValue() = default;
    virtual std::string text() const = 0;
};

class Node : public Object {
public:
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual NodeType node_type() const = 0;
    virtual std::string node_name() const = 0;
    // nodeValue: null where the standard says so.
    virtual std::optional<std::string> node_value() const { return std::nullopt; }
    virtual void set_node_value(const std::optional<std::string>& value);
    // textContent: the data of character data, the text of all descendant Text and CDATA nodes of an
    // element or fragment, null for documents and doctypes.
    virtual std::optional<std::string> text_content() const;
    // Replaces all children with one Text node (none for an empty value), or sets the data.
    virtual void set_text_content(const std::optional<std::string>& value);
    // Replaces all children with one Text node whose data `value` writes when it is read
    // (CharacterData::defer_data), and returns it.
    std::shared_ptr<Node> set_text_deferred(std::shared_ptr<const DeferredValue> value);

    // What holds a node keeps its tree: a handle pins the node itself (no allocation), and keepalive()
    // gives an owner that keeps it pinned, for the objects that hold a node and keep what it needs.
    // A document keeps itself.
    std::shared_ptr<Object> keepalive() const override;
    std::shared_ptr<Object> handle_made() const override;
    void handle_freed() const override;

    // A pin holds the node's ancestors, and the root of its tree with its document, alive. Pins are counted:
    // the node's own and one for each pinned node it keeps; the first takes hold of its keeper (or, at a
    // root, owns the root and pins its document), the last lets go. Neither recurses, however deep the
    // tree. Like the rest of the tree, only under the interpreter lock.
    void pin() const;
    void unpin() const;
    std::uint32_t pins() const { return m_pins; }
    // The node that owns this one: its parent, or for a node outside any parent the owner it has
    // instead (an attached attribute's element, a shadow root's host); null at a root.
    Node* keeper() const { return m_parent != nullptr ? m_parent : owner_node(); }
    bool disposes_by_handle() const override { return true; }
    // Nodes of a disposed document refuse every member, like the document itself.
    bool disposed() const override;

    std::shared_ptr<Node> shared() { return std::static_pointer_cast<Node>(shared_from_this()); }
    std::shared_ptr<const Node> shared() const {
        return std::static_pointer_cast<const Node>(shared_from_this());
    }

    Node* parent() const { return m_parent; }
    Element* parent_element() const;
    Node* first_child() const { return m_first_child.get(); }
    Node* last_child() const { return m_last_child; }
    Node* next_sibling() const { return m_next_sibling.get(); }
    Node* previous_sibling() const { return m_previous_sibling; }
    std::size_t child_count() const { return m_child_count; }
    // What the walks of the live lists go by: these change whenever a child is linked or unlinked here (any
    // node), or an element is here.
    std::uint64_t children_version() const { return m_children_version; }
    std::uint64_t element_children_version() const { return m_element_children_version; }
    // Made on the first read of a list member.
    HandedLists& handed_lists() const {
        if (!m_handed_lists)
            m_handed_lists = std::make_unique<HandedLists>();
        return *m_handed_lists;
    }
    // Whether an element (or a node that may hold elements) was linked or unlinked here or below, or an
    // element there was renamed, since `epoch`, a value that end_element_epoch() returned. Each such edit
    // stamps its parent and the parent's ancestors with the current epoch, but only up to the first one
    // stamped in that epoch already: the ancestors of a node stamped in the current epoch are stamped in it
    // too. So a run of edits with no look in between costs O(1) each, however deep, and only the first edit
    // after a look pays the depth.
    bool elements_changed_since(std::uint64_t epoch) const { return m_element_subtree_stamp > epoch; }
    // Ends the current epoch, to look at the trees as they stand: returns it, and later edits stamp higher.
    static std::uint64_t end_element_epoch();
    // Called just before an element child of this node takes another qualified name: the collections by
    // tag name over it look again, as they do after an element came or went here, though the child list is
    // as it was.
    void element_child_renamed();
    // The child at `index` in O(index); null past the end.
    // The node's position among its siblings, in O(position).
    std::size_t index() const;
    Node* root() const;

    // The node document: the document a node belongs to (a document's is itself); null once that document
    // is gone.
    Document* owner_document() const;
    std::shared_ptr<Document> owner_document_shared() const { return m_document.lock(); }

    bool is_inclusive_ancestor_of(const Node* other) const;
    // The next node in tree order within `root`'s subtree, or null; walks without recursion.
    const Node* next_in_tree(const Node* root) const;
    Node* next_in_tree(const Node* root) {
        return const_cast<Node*>(static_cast<const Node*>(this)->next_in_tree(root));
    }

    // Tree edits with the standard's checks; they raise DOMException (HierarchyRequestError, NotFoundError,
    // NoModificationAllowedError). A node from another document is adopted first.
    std::shared_ptr<Node> append_child(std::shared_ptr<Node> node);
    std::shared_ptr<Node> insert_before(std::shared_ptr<Node> node, Node* child);
    std::shared_ptr<Node> remove_child(Node* child);
    std::shared_ptr<Node> replace_child(std::shared_ptr<Node> node, Node* child);
    // Removes the node from its parent, if any.
    void remove();
    // The standard's "replace all": the children give way to `node` (a fragment's children, or itself;
    // none for null), in one record. `node` has no parent.
    void replace_all(std::shared_ptr<Node> node);
    void remove_all_children() { replace_all(nullptr); }

    // For builders that make a tree known to be valid and that no collection has seen (the parser,
    // cloning): links `node`, which has no parent, as the last child. No checks, no mutation notice, and no
    // notice to the collections being walked.
    void append_unchecked(std::shared_ptr<Node> node);

    // Moves the node and its subtree into `document` (a no-op when it is there already).
    void adopt_into(Document& document);

    // An entity reference and everything inside it are its replacement and can't be edited (an entity
    // reference itself is always read-only).
    virtual bool read_only() const;
    // NoModificationAllowedError for a read-only node.
    void check_writable() const;

    // The name parts (namespace, prefix, local name) of a node that is neither an element nor an attribute
    // but has them; null for the rest.
    virtual const QName* name_parts() const { return nullptr; }

protected:
    explicit Node(std::weak_ptr<Document> document) : m_document(std::move(document)) {}
    // The owner of a node without a parent, for the kinds that have one (see keeper()).
    virtual Node* owner_node() const { return nullptr; }
    // Moves the node's pins when its keeper changes: the node has just been given a keeper, or has just
    // lost `old_keeper` and is a root now. The old keeper may be freed as this returns.
    void kept_by_new_keeper() const;
    void left_keeper(const Node& old_keeper) const;
    // Reports a tree edit to the node's document (tree version and mutation listeners).
    void queue_tree_record(std::span<Node* const> added, std::span<Node* const> removed, Node* previous,
                           Node* next);
    void set_document(std::weak_ptr<Document> document) { m_document = std::move(document); }
    // Whether a character data node's data is deferred (CharacterData::defer_data).
    bool deferred_data() const { return m_deferred_data; }
    void set_deferred_data(bool deferred) const { m_deferred_data = deferred; }

private:
    friend class Document;
    void check_pre_insert(const Node& node, const Node* child, const Node* replaced) const;
    void insert_unchecked(std::shared_ptr<Node> node, Node* before);
    void link_child(std::shared_ptr<Node> node, Node* before);
    std::shared_ptr<Node> unlink_child(Node* child);
    void children_changed(const Node& child);
    void elements_changed();
    // The steps of the standard's remove and insert with "suppress observers" set: no record of their
    // own, only the removal notice. Insertion takes a fragment's children (the fragment records their
    // leaving) and returns the nodes inserted.
    std::shared_ptr<Node> remove_silently(Node* child);
    std::vector<std::shared_ptr<Node>> insert_silently(std::shared_ptr<Node> node, Node* child);

    Node* m_parent = nullptr;
    std::shared_ptr<Node> m_first_child;
    Node* m_last_child = nullptr;
    std::shared_ptr<Node> m_next_sibling;
    Node* m_previous_sibling = nullptr;
    std::weak_ptr<Document> m_document;
    // Four bytes each, side by side: a node has no room for more children than memory has for nodes. A bit
    // of the first tells a node that the builders made inside an entity reference (the parser, a
    // copy, a created reference's replacement): no edit can bring a node there or take one out of there;
    // the last, that a character data node's data is deferred.
    std::uint32_t m_child_count : 30 = 0;
    std::uint32_t m_in_entity_reference : 1 = 0;
    mutable std::uint32_t m_deferred_data : 1 = 0;
    mutable std::uint32_t m_pins = 0;
    std::uint64_t m_children_version = 0;
    std::uint64_t m_element_children_version = 0;
    std::uint64_t m_element_subtree_stamp = 0;
    mutable std::unique_ptr<HandedLists> m_handed_lists;
};

// The library's own passes over a tree (the rewriting of a saved copy, the optimizer, the resolution of
// media for drawing) edit what an entity reference holds, which the DOM refuses: while a scope lives, on its
// thread, only entity references themselves are read-only, as they were for those passes.
class LibraryEdits {
public:
    LibraryEdits() { ++t_depth; }
    LibraryEdits(const LibraryEdits&) = delete;
    LibraryEdits& operator=(const LibraryEdits&) = delete;
    ~LibraryEdits() { --t_depth; }
    static bool active() { return t_depth > 0; }

private:
    static thread_local int t_depth;
};

// Keeps a node pinned for its own life: what a tree edit holds the node it works on with, so that no pin
// that the edit moves frees the node (or its ancestors) under it.
class PinnedNode {
public:
    explicit PinnedNode(const Node& node) : m_node(node) { m_node.pin(); }
    PinnedNode(const PinnedNode&) = delete;
    PinnedNode& operator=(const PinnedNode&) = delete;
    ~PinnedNode() { m_node.unpin(); }

private:
    const Node& m_node;
};

// Nodes held beside their trees (query results, snapshots), each pinned while held, so that each keeps its
// tree as a handle to it would.
class PinnedNodes {
public:
    PinnedNodes() = default;
    explicit PinnedNodes(std::vector<std::shared_ptr<Node>> nodes) { *this = std::move(nodes); }
    PinnedNodes(const PinnedNodes&) = delete;
    PinnedNodes& operator=(const PinnedNodes&) = delete;
    ~PinnedNodes() { clear(); }
    PinnedNodes& operator=(std::vector<std::shared_ptr<Node>> nodes);

    std::size_t size() const { return m_nodes.size(); }
    bool empty() const { return m_nodes.empty(); }
    Node* operator[](std::size_t index) const { return m_nodes[index].get(); }
    // Lets go of the nodes past the first `count`.
    void truncate(std::size_t count);
    void clear() { truncate(0); }

private:
    std::vector<std::shared_ptr<Node>> m_nodes;
};

// The number of trees whose roots are owned because something in them is pinned (documents among them).
std::size_t pinned_tree_count();

// The text of Text and CDATA descendants of `node` in tree order (the node's own data for character data).
std::string descendant_text(const Node& node);
// Whether that text is `text`, told without making it.
bool descendant_text_is(const Node& node, std::string_view text);

} // namespace pexalo::standin::dom
