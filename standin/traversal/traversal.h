// Node iterators and tree walkers over the document tree, with what-to-show masks and node filters.
// Iterators follow removals from their root's document, wherever the root goes, so they stay valid across
// edits. Every node a walk keeps between calls is pinned, as a handle pins its node: it keeps its
// ancestors, the root of its tree and its document, wherever edits move it.
#pragma once

#include "standin/dom/document.h"

#include <cstdint>
#include <memory>

namespace pexalo::standin::traversal {

enum FilterResult : std::int16_t { FilterAccept = 1, FilterReject = 2, FilterSkip = 3 };
constexpr std::int64_t kShowAll = 0xFFFFFFFF;

// A node filter of the runtime; its type is the filter class.
class NodeFilter : public Object {
public:
    const TypeInfo& type() const override;
    virtual std::int16_t accept_node(dom::Node& node) = 0;
};

// A node kept between calls, pinned while kept.
class KeptNode {
public:
    explicit KeptNode(std::shared_ptr<dom::Node> node = nullptr) { reset(std::move(node)); }
    KeptNode(const KeptNode&) = delete;
    KeptNode& operator=(const KeptNode&) = delete;
    ~KeptNode() { reset(nullptr); }

    const std::shared_ptr<dom::Node>& shared() const { return m_node; }
    dom::Node* get() const { return m_node.get(); }
    dom::Node* operator->() const { return m_node.get(); }
    // The new node is pinned before the old one is let go, so that the ancestors they share stay pinned
    // and what the old one alone kept goes only once the new one holds its own.
    void reset(std::shared_ptr<dom::Node> node);

private:
    std::shared_ptr<dom::Node> m_node;
};

class Traversal : public Object {
public:
    Traversal(std::shared_ptr<dom::Node> root, std::int64_t what_to_show, std::shared_ptr<NodeFilter> filter);
    const Object* disposal_root() const override { return m_root.get(); }

    const std::shared_ptr<dom::Node>& root() const { return m_root.shared(); }
    std::int64_t what_to_show() const { return m_what_to_show; }
    const std::shared_ptr<NodeFilter>& filter() const { return m_filter; }

protected:
    // The what-to-show mask, then the filter; a filter that starts a traversal of its own while it runs
    // gets InvalidStateError.
    std::int16_t filter_node(dom::Node& node);

private:
    KeptNode m_root;
    std::int64_t m_what_to_show;
    std::shared_ptr<NodeFilter> m_filter;
    bool m_active = false;
    KeptNode m_filtered; // the last node given to the filter
};

class NodeIterator : public Traversal {
public:
    NodeIterator(std::shared_ptr<dom::Node> root, std::int64_t what_to_show,
                 std::shared_ptr<NodeFilter> filter);
    ~NodeIterator() override;
    const TypeInfo& type() const override;

    dom::Node* next_node() { return traverse(true); }
    dom::Node* previous_node() { return traverse(false); }
    const std::shared_ptr<dom::Node>& reference() const { return m_reference.shared(); }
    bool pointer_before_reference() const { return m_before; }

private:
    dom::Node* traverse(bool next);
    void removing(dom::Node* removed, dom::Node* parent, dom::Node* previous, dom::Node* next);
    // Listens to the document the root is in now.
    void listen();

    KeptNode m_reference;
    bool m_before = true;
    std::shared_ptr<dom::Document> m_document;
    std::uint64_t m_listener = 0;
};

class TreeWalker : public Traversal {
public:
    TreeWalker(std::shared_ptr<dom::Node> root, std::int64_t what_to_show, std::shared_ptr<NodeFilter> filter)
        : Traversal(root, what_to_show, std::move(filter)), m_current(std::move(root)) {}
    const TypeInfo& type() const override;

    const std::shared_ptr<dom::Node>& current() const { return m_current.shared(); }
    void set_current(std::shared_ptr<dom::Node> node) { m_current.reset(std::move(node)); }

    dom::Node* parent_node();
    dom::Node* first_child() { return traverse_children(true); }
    dom::Node* last_child() { return traverse_children(false); }
    dom::Node* next_sibling() { return traverse_siblings(true); }
    dom::Node* previous_sibling() { return traverse_siblings(false); }
    dom::Node* next_node();
    dom::Node* previous_node();

private:
    dom::Node* traverse_children(bool first);
    dom::Node* traverse_siblings(bool next);
    dom::Node* move_to(dom::Node* node);

    KeptNode m_current;
};

} // namespace pexalo::standin::traversal
