#include "standin/traversal/traversal.h"
#include "standin_types/svg.dom.traversal.filters.h"
#include "standin_types/svg.dom.traversal.h"

#include <utility>

namespace pexalo::standin::traversal {

using dom::Node;

namespace {

// The runtime classes behind the iterator and walker interfaces.
const TypeInfo& iterator_class() {
    static const TypeInfo& type = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.Traversal.NodeIterator", nullptr,
        {&api::pexalo_ti_3948F65B_INodeIterator(), &api::pexalo_ti_33E98267_ITraversal()});
    return type;
}
const TypeInfo& walker_class() {
    static const TypeInfo& type = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.Traversal.TreeWalker", nullptr,
        {&api::pexalo_ti_03FE4A33_ITreeWalker(), &api::pexalo_ti_33E98267_ITraversal()});
    return type;
}

Node* last_inclusive_descendant(Node* node) {
    while (node->last_child() != nullptr)
        node = node->last_child();
    return node;
}

// The node before `node` in tree order within `root`'s subtree, or null.
Node* preceding(Node* node, const Node* root) {
    if (node == root)
        return nullptr;
    if (Node* sibling = node->previous_sibling())
        return last_inclusive_descendant(sibling);
    return node->parent();
}

// Whether the removal of `removed` (out of the tree now) takes `reference` along without `root`: the walk up
// from the reference meets the removed node before the root. A walk through the removed subtree goes in step
// with it: where the subtree is the smaller, it has walked it whole first, and the reference is not there.
bool takes_reference(const Node& removed, const Node& reference, const Node& root) {
    const Node* through = &removed;
    for (const Node* up = &reference;; up = up->parent()) {
        if (up == &removed)
            return true;
        if (up == nullptr || up == &root)
            return false;
        if ((through = through->next_in_tree(&removed)) == nullptr)
            return false;
    }
}

} // namespace

void KeptNode::reset(std::shared_ptr<Node> node) {
    if (node == m_node)
        return;
    if (node)
        node->pin();
    // Held until it is unpinned: the last pin may free the tree the old node kept.
    const std::shared_ptr<Node> old = std::exchange(m_node, std::move(node));
    if (old)
        old->unpin();
}

const TypeInfo& NodeFilter::type() const {
    return api::pexalo_ti_B72F8246_NodeFilter();
}

Traversal::Traversal(std::shared_ptr<Node> root, std::int64_t what_to_show,
                     std::shared_ptr<NodeFilter> filter)
    : m_root(std::move(root)), m_what_to_show(what_to_show), m_filter(std::move(filter)) {}

std::int16_t Traversal::filter_node(Node& node) {
    if (m_active)
        throw_dom("InvalidStateError", "The node filter is already running.");
    const unsigned bit = static_cast<unsigned>(node.node_type()) - 1;
    if (((static_cast<std::uint64_t>(m_what_to_show) >> bit) & 1) == 0)
        return FilterSkip;
    if (!m_filter)
        return FilterAccept;
    // The walks go on from the node the filter saw, by a plain pointer: it is held until the next node
    // is filtered, even when the filter takes it out of the tree and lets go of it.
    m_filtered.reset(node.shared());
    m_active = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_active};
    return m_filter->accept_node(node);
}

NodeIterator::NodeIterator(std::shared_ptr<Node> root, std::int64_t what_to_show,
                           std::shared_ptr<NodeFilter> filter)
    : Traversal(root, what_to_show, std::move(filter)), m_reference(root) {
    listen();
}

void NodeIterator::listen() {
    m_document = root()->owner_document_shared();
    if (!m_document)
        return;
    m_listener = m_document->add_mutation_listener([this](const dom::Mutation& m) {
        if (m.kind == dom::Mutation::Kind::Removal) {
            removing(m.removed.front(), m.target, m.previous_sibling, m.next_sibling);
        } else if (m.kind == dom::Mutation::Kind::Adoption && root()->owner_document() != m_document.get()) {
            // The root went along: its removals are reported to its new document from now on. (The
            // document lists its listeners before it calls them, so this one may go while it runs.)
            m_document->remove_mutation_listener(m_listener);
            listen();
        }
    });
}

NodeIterator::~NodeIterator() {
    if (m_document)
        m_document->remove_mutation_listener(m_listener);
}

const TypeInfo& NodeIterator::type() const {
    return iterator_class();
}

Node* NodeIterator::traverse(bool next) {
    std::shared_ptr<Node> node = m_reference.shared();
    bool before = m_before;
    for (;;) {
        if (next) {
            if (!before) {
                Node* following = node->next_in_tree(root().get());
                if (following == nullptr)
                    return nullptr;
                node = following->shared();
            } else {
                before = false;
            }
        } else {
            if (before) {
                Node* previous = preceding(node.get(), root().get());
                if (previous == nullptr)
                    return nullptr;
                node = previous->shared();
            } else {
                before = true;
            }
        }
        // The filter may edit the tree; the node and the position are taken only once it accepted.
        if (filter_node(*node) == FilterAccept)
            break;
    }
    m_reference.reset(std::move(node));
    m_before = before;
    return m_reference.get();
}

// The standard's steps for a node about to be removed, made from what the removal left: the removed
// subtree is intact, and its old siblings and parent are known. Only the removal of the reference or of
// an ancestor of it below the root moves the reference: the removal of the root or of one of its ancestors
// leaves the root's subtree as it was, and the iterator with it (the standard would move the reference out
// of the root there, to where the walk could never come back).
void NodeIterator::removing(Node* removed, Node* parent, Node* previous, Node* next) {
    if (removed == root().get() || !takes_reference(*removed, *m_reference.get(), *root()))
        return;
    if (m_before) {
        Node* following = next;
        for (Node* p = parent; following == nullptr && p != nullptr; p = p->parent())
            following = p->next_sibling();
        if (following != nullptr && root()->is_inclusive_ancestor_of(following)) {
            m_reference.reset(following->shared());
            return;
        }
        m_before = false;
    }
    Node* reference = previous != nullptr ? last_inclusive_descendant(previous) : parent;
    if (reference != nullptr)
        m_reference.reset(reference->shared());
}

const TypeInfo& TreeWalker::type() const {
    return walker_class();
}

Node* TreeWalker::move_to(Node* node) {
    m_current.reset(node->shared());
    return node;
}

Node* TreeWalker::parent_node() {
    Node* node = m_current.get();
    while (node != nullptr && node != root().get()) {
        node = node->parent();
        if (node != nullptr && filter_node(*node) == FilterAccept)
            return move_to(node);
    }
    return nullptr;
}

Node* TreeWalker::traverse_children(bool first) {
    Node* node = first ? m_current->first_child() : m_current->last_child();
    while (node != nullptr) {
        const std::int16_t result = filter_node(*node);
        if (result == FilterAccept)
            return move_to(node);
        if (result == FilterSkip) {
            Node* child = first ? node->first_child() : node->last_child();
            if (child != nullptr) {
                node = child;
                continue;
            }
        }
        while (node != nullptr) {
            Node* sibling = first ? node->next_sibling() : node->previous_sibling();
            if (sibling != nullptr) {
                node = sibling;
                break;
            }
            Node* parent = node->parent();
            if (parent == nullptr || parent == root().get() || parent == m_current.get())
                return nullptr;
            node = parent;
        }
    }
    return nullptr;
}

Node* TreeWalker::traverse_siblings(bool next) {
    Node* node = m_current.get();
    if (node == root().get())
        return nullptr;
    for (;;) {
        Node* sibling = next ? node->next_sibling() : node->previous_sibling();
        while (sibling != nullptr) {
            node = sibling;
            const std::int16_t result = filter_node(*node);
            if (result == FilterAccept)
                return move_to(node);
            sibling = next ? node->first_child() : node->last_child();
            if (result == FilterReject || sibling == nullptr)
                sibling = next ? node->next_sibling() : node->previous_sibling();
        }
        node = node->parent();
        if (node == nullptr || node == root().get())
            return nullptr;
        if (filter_node(*node) == FilterAccept)
            return nullptr;
    }
}

Node* TreeWalker::previous_node() {
    Node* node = m_current.get();
    while (node != root().get()) {
        Node* sibling = node->previous_sibling();
        while (sibling != nullptr) {
            node = sibling;
            std::int16_t result = filter_node(*node);
            while (result != FilterReject && node->last_child() != nullptr) {
                node = node->last_child();
                result = filter_node(*node);
            }
            if (result == FilterAccept)
                return move_to(node);
            sibling = node->previous_sibling();
        }
        if (node == root().get() || node->parent() == nullptr)
            return nullptr;
        node = node->parent();
        if (filter_node(*node) == FilterAccept)
            return move_to(node);
    }
    return nullptr;
}

Node* TreeWalker::next_node() {
    Node* node = m_current.get();
    std::int16_t result = FilterAccept;
    for (;;) {
        while (result != FilterReject && node->first_child() != nullptr) {
            node = node->first_child();
            result = filter_node(*node);
            if (result == FilterAccept)
                return move_to(node);
        }
        Node* sibling = nullptr;
        for (Node* temporary = node; temporary != nullptr; temporary = temporary->parent()) {
            if (temporary == root().get())
                return nullptr;
            sibling = temporary->next_sibling();
            if (sibling != nullptr)
                break;
        }
        if (sibling == nullptr)
            return nullptr;
        node = sibling;
        result = filter_node(*node);
        if (result == FilterAccept)
            return move_to(node);
    }
}

} // namespace pexalo::standin::traversal
