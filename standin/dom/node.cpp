#include "standin/dom/node.h"

#include "standin/dom/document.h"
#include "standin/dom/lists.h"

#include <atomic>
#include <cassert>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::dom {

namespace {

// The roots of pinned trees, owned while pinned, since nothing in a tree owns its root. Never destroyed:
// handles may be freed, and pins let go, while the process exits.
std::unordered_map<const Node*, std::shared_ptr<const Node>>& held_roots() {
    static auto* roots = new std::unordered_map<const Node*, std::shared_ptr<const Node>>();
    return *roots;
}

// The document a pinned root pins, or null (a document, or a node whose document is gone).
std::shared_ptr<Document> pinned_document(const Node& root) {
    return root.node_type() == NodeType::Document ? nullptr : root.owner_document_shared();
}

// What a holder of a node keeps: the node, pinned while the holder lives.
class NodeKeep final : public Object {
public:
    explicit NodeKeep(std::shared_ptr<const Node> node) : m_node(std::move(node)) { m_node->pin(); }
    NodeKeep(const NodeKeep&) = delete;
    NodeKeep& operator=(const NodeKeep&) = delete;
    ~NodeKeep() override { m_node->unpin(); }
    const TypeInfo& type() const override { return m_node->type(); }

private:
    std::shared_ptr<const Node> m_node;
};

bool is_character_data(NodeType type) {
    return type == NodeType::Text || type == NodeType::CDataSection || type == NodeType::Comment ||
           type == NodeType::ProcessingInstruction;
}

bool has_element_child(const Node& node) {
    for (const Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        if (c->node_type() == NodeType::Element)
            return true;
    return false;
}

std::size_t element_children(const Node& node) {
    std::size_t n = 0;
    for (const Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        n += c->node_type() == NodeType::Element;
    return n;
}

bool has_child_of_type(const Node& node, NodeType a, NodeType b) {
    for (const Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        if (c->node_type() == a || c->node_type() == b)
            return true;
    return false;
}

bool has_doctype_child(const Node& node, const Node* except) {
    for (const Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        if (c != except && c->node_type() == NodeType::DocumentType)
            return true;
    return false;
}

bool has_element_child_other_than(const Node& node, const Node* except) {
    for (const Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        if (c != except && c->node_type() == NodeType::Element)
            return true;
    return false;
}

// True when a doctype follows `child` among its siblings.
bool doctype_follows(const Node* child) {
    for (const Node* c = child == nullptr ? nullptr : child->next_sibling(); c != nullptr;
         c = c->next_sibling())
        if (c->node_type() == NodeType::DocumentType)
            return true;
    return false;
}

// True when an element precedes `child` (or any element exists, when `child` is null) among the children.
bool element_precedes(const Node& parent, const Node* child) {
    for (const Node* c = parent.first_child(); c != nullptr && c != child; c = c->next_sibling())
        if (c->node_type() == NodeType::Element)
            return true;
    return false;
}

[[noreturn]] void hierarchy(const std::string& why) {
    throw_dom("HierarchyRequestError", why);
}

} // namespace

Node::~Node() {
    // Children are released here one by one rather than through the owners' destructors, so that neither a
    // long run of siblings nor a deep tree recurses. A child that something else still holds keeps its own
    // subtree and becomes a detached root.
    std::vector<std::shared_ptr<Node>> pending;
    auto release_children = [&pending](Node& node) {
        std::shared_ptr<Node> child = std::move(node.m_first_child);
        node.m_last_child = nullptr;
        node.m_child_count = 0;
        while (child) {
            assert(child->m_pins == 0); // a pinned child pins its parent
            std::shared_ptr<Node> next = std::move(child->m_next_sibling);
            child->m_previous_sibling = nullptr;
            child->m_parent = nullptr;
            pending.push_back(std::move(child));
            child = std::move(next);
        }
    };
    release_children(*this);
    while (!pending.empty()) {
        std::shared_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1)
            release_children(*node);
    }
}

void Node::set_node_value(const std::optional<std::string>&) {
    // Setting nodeValue does nothing where the standard defines it as null.
}

std::optional<std::string> Node::text_content() const {
    return descendant_text(*this);
}

void Node::set_text_content(const std::optional<std::string>& value) {
    check_writable();
    std::shared_ptr<Node> text;
    if (value && !value->empty()) {
        std::shared_ptr<Document> document = owner_document_shared();
        if (!document)
            throw InvalidOperation("The node's document no longer exists.");
        text = document->create_text_node(*value);
    }
    replace_all(std::move(text));
}

std::shared_ptr<Node> Node::set_text_deferred(std::shared_ptr<const DeferredValue> value) {
    check_writable();
    std::shared_ptr<Document> document = owner_document_shared();
    if (!document)
        throw InvalidOperation("The node's document no longer exists.");
    std::shared_ptr<Text> text = document->create_text_node(std::string());
    text->defer_data(std::move(value));
    replace_all(text);
    return text;
}

std::shared_ptr<Object> Node::keepalive() const {
    if (node_type() == NodeType::Document)
        return nullptr;
    return std::make_shared<NodeKeep>(shared());
}

std::shared_ptr<Object> Node::handle_made() const {
    pin();
    return nullptr;
}

void Node::handle_freed() const {
    unpin();
}

void Node::pin() const {
    for (const Node* n = this; n->m_pins++ == 0;) {
        if (const Node* keeper = n->keeper()) {
            n = keeper;
            continue;
        }
        held_roots().emplace(n, n->shared());
        std::shared_ptr<Document> document = pinned_document(*n);
        if (!document)
            return;
        n = document.get(); // owned by a pinned root from here
    }
}

void Node::unpin() const {
    // At most a root and its document are let go, once every count is down: freeing them may run code
    // that pins or unpins again.
    std::shared_ptr<const Node> root, document;
    for (const Node* n = this;;) {
        assert(n->m_pins > 0);
        if (--n->m_pins != 0)
            break;
        if (const Node* keeper = n->keeper()) {
            n = keeper;
            continue;
        }
        auto found = held_roots().find(n);
        assert(found != held_roots().end());
        (root ? document : root) = std::move(found->second);
        held_roots().erase(found);
        std::shared_ptr<Document> pinned = pinned_document(*n);
        if (!pinned)
            break;
        n = pinned.get();
    }
    root.reset();
    document.reset();
}

PinnedNodes& PinnedNodes::operator=(std::vector<std::shared_ptr<Node>> nodes) {
    for (const std::shared_ptr<Node>& node : nodes)
        node->pin();
    clear();
    m_nodes = std::move(nodes);
    return *this;
}

void PinnedNodes::truncate(std::size_t count) {
    while (m_nodes.size() > count) {
        std::shared_ptr<Node> node = std::move(m_nodes.back());
        m_nodes.pop_back();
        node->unpin();
    }
}

std::size_t pinned_tree_count() {
    return held_roots().size();
}

void Node::kept_by_new_keeper() const {
    if (m_pins == 0)
        return;
    // The keeper takes over this node's hold on the tree: first it is pinned, then the root that this node
    // was lets go of itself and its document.
    keeper()->pin();
    auto found = held_roots().find(this);
    assert(found != held_roots().end());
    std::shared_ptr<const Node> self = std::move(found->second);
    held_roots().erase(found);
    if (std::shared_ptr<Document> document = pinned_document(*this))
        document->unpin();
}

void Node::left_keeper(const Node& old_keeper) const {
    if (m_pins == 0)
        return;
    held_roots().emplace(this, shared());
    if (std::shared_ptr<Document> document = pinned_document(*this))
        document->pin();
    old_keeper.unpin();
}

bool Node::disposed() const {
    if (Object::disposed())
        return true;
    if (!Document::any_disposed())
        return false; // nor is this node's document, then
    std::shared_ptr<Document> document = m_document.lock();
    return document && document.get() != this && document->disposed();
}

Element* Node::parent_element() const {
    return m_parent != nullptr && m_parent->node_type() == NodeType::Element ? static_cast<Element*>(m_parent)
                                                                             : nullptr;
}

std::size_t Node::index() const {
    std::size_t i = 0;
    for (const Node* c = m_previous_sibling; c != nullptr; c = c->previous_sibling())
        ++i;
    return i;
}

Node* Node::root() const {
    const Node* n = this;
    while (n->m_parent != nullptr)
        n = n->m_parent;
    return const_cast<Node*>(n);
}

Document* Node::owner_document() const {
    return m_document.lock().get();
}

void Node::check_writable() const {
    if (read_only())
        throw_dom("NoModificationAllowedError", "The node is read-only.");
}

thread_local int LibraryEdits::t_depth = 0;

bool Node::read_only() const {
    return m_in_entity_reference && !LibraryEdits::active();
}

bool Node::is_inclusive_ancestor_of(const Node* other) const {
    for (const Node* n = other; n != nullptr; n = n->m_parent)
        if (n == this)
            return true;
    return false;
}

namespace {

bool has_shadow_root(const Node& node) {
    return node.node_type() == NodeType::Element &&
           static_cast<const Element&>(node).shadow_root() != nullptr;
}

// Whether `node` is an inclusive ancestor of `other`, crossing from a shadow root to its host: a host is an
// ancestor of what its shadow tree holds. A walk through `node`'s subtree goes in step with the walk up from
// `other`: where the subtree is the smaller, it has walked it whole first, and `other` is not there. It stops
// at a shadow host, whose shadow tree it does not walk, and leaves the answer to the walk up.
bool is_host_including_inclusive_ancestor(const Node& node, const Node* other) {
    const Node* through = &node;
    for (const Node* n = other; n != nullptr;) {
        if (n == &node)
            return true;
        if (n->parent() != nullptr)
            n = n->parent();
        else if (const auto* root = dynamic_cast<const ShadowRoot*>(n))
            n = root->host();
        else
            return false;
        if (through != nullptr && has_shadow_root(*through))
            through = nullptr;
        else if (through != nullptr && (through = through->next_in_tree(&node)) == nullptr)
            return false;
    }
    return false;
}

// Whether `node` can be a host-including ancestor of anything but itself: it has children or a shadow root.
bool has_descendants(const Node& node) {
    return node.first_child() != nullptr || has_shadow_root(node);
}

} // namespace

const Node* Node::next_in_tree(const Node* root) const {
    if (m_first_child)
        return m_first_child.get();
    for (const Node* n = this; n != nullptr && n != root; n = n->m_parent)
        if (n->m_next_sibling)
            return n->m_next_sibling.get();
    return nullptr;
}

void Node::check_pre_insert(const Node& node, const Node* child, const Node* replaced) const {
    const NodeType parent_type = node_type();
    check_writable();
    if (parent_type != NodeType::Document && parent_type != NodeType::DocumentFragment &&
        parent_type != NodeType::Element)
        hierarchy("This node type does not support children.");
    // A node without children or a shadow root is an inclusive ancestor of itself alone, and a child or
    // grandchild of the parent is none of its ancestors, so only another node with them needs the walks
    // (which cost the parent's depth or the node's subtree, whichever is the smaller).
    const Node* above = node.m_parent;
    const bool below = above != nullptr && (above == this || above->m_parent == this);
    if (&node == this ||
        (!below && has_descendants(node) && is_host_including_inclusive_ancestor(node, this)))
        hierarchy("The new child is an ancestor of the parent.");
    // The standard checks the reference (or replaced) child only after the parent and the ancestry.
    if (child != nullptr && child->m_parent != this)
        throw_dom("NotFoundError", "The reference node is not a child of this node.");
    if (replaced != nullptr && replaced->m_parent != this)
        throw_dom("NotFoundError", "The node to be replaced is not a child of this node.");
    const NodeType type = node.node_type();
    if (type != NodeType::DocumentFragment && type != NodeType::DocumentType && type != NodeType::Element &&
        type != NodeType::EntityReference && !is_character_data(type))
        hierarchy("This node type can't be inserted into a tree.");
    if ((type == NodeType::Text || type == NodeType::CDataSection) && parent_type == NodeType::Document)
        hierarchy("A document can't hold text.");
    // A reference outside the document element has no markup: XML allows none there.
    if (type == NodeType::EntityReference && parent_type == NodeType::Document)
        hierarchy("A document can't hold an entity reference.");
    if (type == NodeType::DocumentType && parent_type != NodeType::Document)
        hierarchy("Only a document can hold a doctype.");
    if (parent_type != NodeType::Document)
        return;
    // What a document may hold: at most one element and one doctype, the doctype first.
    const Node* after = replaced != nullptr ? replaced : child;
    auto element_allowed = [&] {
        if (replaced != nullptr ? has_element_child_other_than(*this, replaced) : has_element_child(*this))
            return false;
        if (after != nullptr && after->node_type() == NodeType::DocumentType && replaced == nullptr)
            return false;
        return !doctype_follows(after);
    };
    if (type == NodeType::DocumentFragment) {
        const std::size_t elements = element_children(node);
        if (elements > 1 || has_child_of_type(node, NodeType::Text, NodeType::CDataSection))
            hierarchy("A document can hold only one element.");
        if (has_child_of_type(node, NodeType::EntityReference, NodeType::EntityReference))
            hierarchy("A document can't hold an entity reference.");
        if (elements == 1 && !element_allowed())
            hierarchy("A document can hold only one element, after its doctype.");
    } else if (type == NodeType::Element) {
        if (!element_allowed())
            hierarchy("A document can hold only one element, after its doctype.");
    } else if (type == NodeType::DocumentType) {
        if (has_doctype_child(*this, replaced))
            hierarchy("A document can hold only one doctype.");
        const Node* before = replaced != nullptr ? replaced : child;
        if (before != nullptr ? element_precedes(*this, before)
                              : (replaced == nullptr && has_element_child(*this)))
            hierarchy("The doctype must come before the document element.");
    }
}

namespace {

// Whether linking or unlinking `child` can bring or take elements.
bool may_hold_elements(const Node& child) {
    switch (child.node_type()) {
    case NodeType::Text:
    case NodeType::CDataSection:
    case NodeType::Comment:
    case NodeType::ProcessingInstruction:
        return false;
    default:
        return true;
    }
}

} // namespace

void Node::insert_unchecked(std::shared_ptr<Node> node, Node* before) {
    if (may_hold_elements(*node))
        ElementCollection::before_element_edit(*this);
    link_child(std::move(node), before);
}

void Node::link_child(std::shared_ptr<Node> node, Node* before) {
    Node* raw = node.get();
    raw->m_parent = this;
    if (before == nullptr) {
        raw->m_previous_sibling = m_last_child;
        if (m_last_child != nullptr)
            m_last_child->m_next_sibling = std::move(node);
        else
            m_first_child = std::move(node);
        m_last_child = raw;
    } else {
        raw->m_previous_sibling = before->m_previous_sibling;
        if (before->m_previous_sibling != nullptr) {
            raw->m_next_sibling = std::move(before->m_previous_sibling->m_next_sibling);
            before->m_previous_sibling->m_next_sibling = std::move(node);
        } else {
            raw->m_next_sibling = std::move(m_first_child);
            m_first_child = std::move(node);
        }
        before->m_previous_sibling = raw;
    }
    ++m_child_count;
    children_changed(*raw);
    raw->kept_by_new_keeper();
}

std::shared_ptr<Node> Node::unlink_child(Node* child) {
    if (may_hold_elements(*child))
        ElementCollection::before_element_edit(*this);
    std::shared_ptr<Node> owned;
    Node* next = child->m_next_sibling.get();
    if (child->m_previous_sibling != nullptr) {
        owned = std::move(child->m_previous_sibling->m_next_sibling);
        child->m_previous_sibling->m_next_sibling = std::move(child->m_next_sibling);
    } else {
        owned = std::move(m_first_child);
        m_first_child = std::move(child->m_next_sibling);
    }
    if (next != nullptr)
        next->m_previous_sibling = child->m_previous_sibling;
    else
        m_last_child = child->m_previous_sibling;
    child->m_previous_sibling = nullptr;
    child->m_parent = nullptr;
    --m_child_count;
    children_changed(*child);
    child->left_keeper(*this);
    return owned;
}

namespace {

// The epoch that element edits stamp (see Node::elements_changed_since). Shared by all trees, so that a node
// moved to another tree or document keeps stamps that mean the same; trees are built on other threads too.
std::atomic<std::uint64_t> g_element_epoch{1};

} // namespace

std::uint64_t Node::end_element_epoch() {
    return g_element_epoch.fetch_add(1, std::memory_order_relaxed);
}

void Node::children_changed(const Node& child) {
    ++m_children_version;
    if (may_hold_elements(child))
        elements_changed();
}

void Node::element_child_renamed() {
    ElementCollection::before_element_edit(*this);
    elements_changed();
}

void Node::elements_changed() {
    ++m_element_children_version;
    const std::uint64_t epoch = g_element_epoch.load(std::memory_order_relaxed);
    for (Node* n = this; n != nullptr && n->m_element_subtree_stamp != epoch; n = n->m_parent)
        n->m_element_subtree_stamp = epoch;
}

void Node::append_unchecked(std::shared_ptr<Node> node) {
    // What is built inside an entity reference is its replacement. A builder links a node before its
    // children, so the walk is a step; a subtree made beforehand is marked whole.
    if (m_in_entity_reference || node_type() == NodeType::EntityReference)
        for (Node* n = node.get(); n != nullptr; n = n->next_in_tree(node.get()))
            n->m_in_entity_reference = 1;
    link_child(std::move(node), nullptr);
}

namespace {
std::vector<Node*> raw(const std::vector<std::shared_ptr<Node>>& nodes) {
    std::vector<Node*> out;
    out.reserve(nodes.size());
    for (const std::shared_ptr<Node>& n : nodes)
        out.push_back(n.get());
    return out;
}
} // namespace

void Node::queue_tree_record(std::span<Node* const> added, std::span<Node* const> removed, Node* previous,
                             Node* next) {
    if (Document* document = owner_document()) {
        Mutation m{Mutation::Kind::ChildList, this};
        m.added = added;
        m.removed = removed;
        m.previous_sibling = previous;
        m.next_sibling = next;
        document->notify(m);
    }
}

std::shared_ptr<Node> Node::remove_silently(Node* child) {
    Node* previous = child->m_previous_sibling;
    Node* next = child->next_sibling();
    std::shared_ptr<Node> owned = unlink_child(child);
    if (Document* document = owner_document()) {
        Node* const removed[] = {child};
        Mutation m{Mutation::Kind::Removal, this};
        m.removed = removed;
        m.previous_sibling = previous;
        m.next_sibling = next;
        document->notify(m);
    }
    return owned;
}

std::vector<std::shared_ptr<Node>> Node::insert_silently(std::shared_ptr<Node> node, Node* child) {
    std::vector<std::shared_ptr<Node>> nodes;
    if (node->node_type() == NodeType::DocumentFragment) {
        for (Node* c = node->first_child(); c != nullptr; c = c->next_sibling())
            nodes.push_back(c->shared());
        if (nodes.empty())
            return nodes;
        for (const std::shared_ptr<Node>& n : nodes)
            node->remove_silently(n.get());
        node->queue_tree_record({}, raw(nodes), nullptr, nullptr);
    } else {
        nodes.push_back(std::move(node));
    }
    for (const std::shared_ptr<Node>& n : nodes)
        insert_unchecked(n, child);
    return nodes;
}

void Node::adopt_into(Document& document) {
    std::shared_ptr<Document> old = m_document.lock();
    if (old.get() == &document)
        return;
    // A pinned root pins its document: the new one from now on.
    const bool pinned_root = m_pins > 0 && keeper() == nullptr;
    if (pinned_root)
        document.pin();
    std::weak_ptr<Document> target = document.weak_self();
    // The shadow trees of the subtree's elements go along, each walked in turn, so that nesting costs no
    // stack.
    std::vector<Node*> shadow_trees;
    for (Node* top = this; top != nullptr;) {
        for (Node* n = top; n != nullptr; n = n->next_in_tree(top)) {
            n->m_document = target;
            if (n->node_type() != NodeType::Element)
                continue;
            const auto* e = static_cast<const Element*>(n);
            for (const AttributeSlot& attr : e->attributes())
                if (Attr* node = attr.node())
                    node->m_document = target;
            if (std::shared_ptr<Node> shadow = e->shadow_root())
                shadow_trees.push_back(shadow.get());
        }
        top = nullptr;
        if (!shadow_trees.empty()) {
            top = shadow_trees.back();
            shadow_trees.pop_back();
        }
    }
    if (!old)
        return;
    old->notify(Mutation{Mutation::Kind::Adoption, this});
    if (pinned_root)
        old->unpin();
}

namespace {

// An insertion adopts the nodes it brings, as the standard's insert does: a fragment's children rather than
// the fragment, which stays in its document (a shadow root, in particular, with its host).
void adopt_inserted(Node& node, Document* document) {
    if (document == nullptr)
        return;
    if (node.node_type() != NodeType::DocumentFragment) {
        node.adopt_into(*document);
        return;
    }
    for (Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        c->adopt_into(*document);
}

} // namespace

std::shared_ptr<Node> Node::insert_before(std::shared_ptr<Node> node, Node* child) {
    if (!node)
        throw_null("node");
    check_pre_insert(*node, child, nullptr);
    const PinnedNode keep(*this); // the pins that the edit moves may have been all that held this tree
    if (child == node.get())
        child = node->next_sibling();
    Document* document = node_type() == NodeType::Document ? static_cast<Document*>(this) : owner_document();
    if (node->m_parent != nullptr)
        node->m_parent->remove_child(node.get());
    adopt_inserted(*node, document);
    Node* previous = child != nullptr ? child->m_previous_sibling : m_last_child;
    const std::vector<std::shared_ptr<Node>> inserted = insert_silently(node, child);
    if (!inserted.empty())
        queue_tree_record(raw(inserted), {}, previous, child);
    return node;
}

std::shared_ptr<Node> Node::append_child(std::shared_ptr<Node> node) {
    return insert_before(std::move(node), nullptr);
}

std::shared_ptr<Node> Node::remove_child(Node* child) {
    if (child == nullptr)
        throw_null("child");
    if (child->m_parent != this)
        throw_dom("NotFoundError", "The node to be removed is not a child of this node.");
    check_writable();
    const PinnedNode keep(*this);
    Node* previous = child->m_previous_sibling;
    Node* next = child->next_sibling();
    std::shared_ptr<Node> owned = remove_silently(child);
    Node* const removed[] = {child};
    queue_tree_record({}, removed, previous, next);
    return owned;
}

// The standard's replace: the child leaves, the node (or a fragment's children) takes its place, and one
// record tells both. A node that had a parent leaves it first, recorded there.
std::shared_ptr<Node> Node::replace_child(std::shared_ptr<Node> node, Node* child) {
    if (!node)
        throw_null("node");
    if (child == nullptr)
        throw_null("child");
    check_pre_insert(*node, nullptr, child);
    const PinnedNode keep(*this);
    std::shared_ptr<Node> kept = child->shared();
    Node* reference = child->next_sibling();
    if (reference == node.get())
        reference = node->next_sibling();
    Node* previous = child->m_previous_sibling;
    if (previous == node.get())
        previous = node->m_previous_sibling;
    Document* document = node_type() == NodeType::Document ? static_cast<Document*>(this) : owner_document();
    remove_silently(child);
    if (node->m_parent != nullptr)
        node->m_parent->remove_child(node.get());
    adopt_inserted(*node, document);
    const std::vector<std::shared_ptr<Node>> inserted = insert_silently(std::move(node), reference);
    Node* const removed[] = {child};
    queue_tree_record(raw(inserted), removed, previous, reference);
    return kept;
}

void Node::remove() {
    if (m_parent != nullptr)
        m_parent->remove_child(this);
}

void Node::replace_all(std::shared_ptr<Node> node) {
    check_writable();
    const PinnedNode keep(*this);
    std::vector<std::shared_ptr<Node>> removed;
    for (Node* c = first_child(); c != nullptr; c = c->next_sibling())
        removed.push_back(c->shared());
    if (node)
        adopt_inserted(*node,
                       node_type() == NodeType::Document ? static_cast<Document*>(this) : owner_document());
    for (const std::shared_ptr<Node>& c : removed)
        remove_silently(c.get());
    std::vector<std::shared_ptr<Node>> added;
    if (node)
        added = insert_silently(std::move(node), nullptr);
    if (!added.empty() || !removed.empty())
        queue_tree_record(raw(added), raw(removed), nullptr, nullptr);
}

bool descendant_text_is(const Node& node, std::string_view text) {
    std::size_t at = 0;
    for (const Node* n = &node; n != nullptr; n = n->next_in_tree(&node)) {
        const NodeType t = n->node_type();
        if (t != NodeType::Text && t != NodeType::CDataSection)
            continue;
        const std::string& data = static_cast<const CharacterData*>(n)->data();
        if (text.substr(at, data.size()) != data)
            return false;
        at += data.size();
    }
    return at == text.size();
}

std::string descendant_text(const Node& node) {
    std::string text;
    for (const Node* n = &node; n != nullptr; n = n->next_in_tree(&node)) {
        const NodeType t = n->node_type();
        if (t == NodeType::Text || t == NodeType::CDataSection)
            text += static_cast<const CharacterData*>(n)->data();
    }
    return text;
}

} // namespace pexalo::standin::dom
