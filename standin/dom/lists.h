// The DOM's lists: live child lists and element collections, static node lists, attribute maps and token
// lists. Live lists remember where they were for the state of their members they last saw (the children,
// the elements under the root and, for a filter by class, the class attributes), so walking one in order
// costs O(1) a step, whatever else is edited meanwhile. A walk (an enumerator) goes on through every edit
// that leaves the nodes or tokens of its list as they were, and refuses to go on once they changed.
#pragma once

#include "standin/dom/document.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/elements.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::dom {

using NodeSource = generic::TypedSource<generic::form::HandleForm>;

// NodeList.
class NodeList : public Object, public NodeSource {
public:
    const TypeInfo& type() const override;
    virtual std::size_t length() const = 0;
    // Null past the end.
    virtual Node* item(std::size_t index) const = 0;

    std::size_t source_size() const override { return length(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override;
    bool source_at(std::size_t index, std::shared_ptr<Object>& out) const override;
};

// The children of a node, live.
class ChildNodeList : public NodeList {
public:
    explicit ChildNodeList(std::shared_ptr<Node> parent) : m_parent(std::move(parent)) {}
    std::shared_ptr<Object> keepalive() const override { return m_parent->keepalive(); }
    const Object* disposal_root() const override { return m_parent.get(); }
    std::size_t length() const override { return m_parent->child_count(); }
    Node* item(std::size_t index) const override;
    std::uint64_t source_version() const override;

private:
    std::shared_ptr<Node> m_parent;
    mutable std::uint64_t m_version = ~0ull;
    mutable std::size_t m_index = 0;
    mutable Node* m_node = nullptr;
};

// A fixed list of nodes (query results, mutation records), taken from `root` (the node queried, the
// record's target).
class StaticNodeList : public NodeList {
public:
    StaticNodeList(std::shared_ptr<Node> root, std::vector<std::shared_ptr<Node>> nodes)
        : m_root(std::move(root)), m_nodes(std::move(nodes)) {}
    const Object* disposal_root() const override { return m_root.get(); }
    std::size_t length() const override { return m_nodes.size(); }
    Node* item(std::size_t index) const override { return index < m_nodes.size() ? m_nodes[index] : nullptr; }
    std::uint64_t source_version() const override { return 0; }

private:
    std::shared_ptr<Node> m_root;
    PinnedNodes m_nodes;
};

// HTMLCollection: the elements under a root (its children only, or all its descendants) that a filter
// accepts, live. A filter reads names only, or else is a test of the class attribute (`classes`); an
// empty filter accepts every element.
class ElementCollection : public Object, public NodeSource {
public:
    using Filter = std::function<bool(const Element&)>;
    // Whether a value of the class attribute (null when there is none) makes an element a member.
    using ClassTest = std::function<bool(const std::string*)>;
    ElementCollection(std::shared_ptr<Node> root, bool descendants, Filter filter);
    ElementCollection(std::shared_ptr<Node> root, ClassTest classes);
    ~ElementCollection() override;
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_root->keepalive(); }
    const Object* disposal_root() const override { return m_root.get(); }

    std::size_t length() const;
    Element* item(std::size_t index) const;
    // The first element whose id, or else whose name attribute, is `name`.
    Element* named_item(std::string_view name) const;

    std::size_t source_size() const override { return length(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override;
    bool source_at(std::size_t index, std::shared_ptr<Object>& out) const override;
    std::uint64_t source_version() const override;
    void walk_begins() const override;
    void walk_ends() const override;

    // Called by the tree just before an element (or another node that may hold elements) is linked under
    // `parent` or unlinked from it: the collections walked meanwhile list their members as they stand,
    // so that they can tell afterwards whether the edit changed them. Cheap while nothing is walked.
    static void before_element_edit(const Node& parent);
    // Called by an element just after its class attribute changed from `old_value`: the collections by
    // class walked meanwhile note whether the element was a member, so that they can tell later whether
    // their members changed by asking about that element alone. Cheap while nothing is walked.
    static void after_class_edit(const Element& element, const std::optional<std::string>& old_value);

private:
    // The next node after `node` in this collection's walk (children or descendants), any type.
    Node* step(Node* node) const;
    Element* next_match(Node* from) const;
    // Moves whenever elements came or went under the root (among its children, or below it), or one of
    // them took another qualified name.
    std::uint64_t structure_version() const;
    // The state of the tree that the members depend on: elements under the root, and classes where they
    // count. Both counters only grow, so their sum moves whenever either does.
    std::uint64_t reading_version() const;
    // What a step onto a member stays good for: the reading version (`reading`), but by class the
    // structure and the members alone, so that a walk steps on through class edits that leave the
    // members as they were.
    std::uint64_t step_version(std::uint64_t reading) const;
    // Drops what was read for an older state of the tree.
    void refresh() const;
    // Reads members up to `index` (all of them for SIZE_MAX); false when there are fewer.
    bool read_to(std::size_t index) const;
    // Lists the members as the tree now holds them, counting a change when they differ from the last
    // list (or when the tree changed with none taken).
    void take_members() const;
    // Whether an edit under `parent` can change the members.
    bool covers(const Node& parent) const;
    // Whether `element` is under the root, where this collection looks.
    bool holds(const Element& element) const;
    // Whether the class edits noted since the last look left the members as they were, with no element
    // come or gone meanwhile; false when that can't be told from the notes alone.
    bool class_edits_kept_members() const;
    // Whether the collection must hear of element edits first: walked, with its members not listed.
    bool watched() const { return m_walks > 0 && !m_listed && !m_by_class; }

    std::shared_ptr<Node> m_root;
    bool m_descendants;
    bool m_by_class; // m_classes is set: read on every step, so kept beside the other hot fields
    Filter m_filter;
    // The members read so far, in order, for the state of the tree `m_read_version`; all of them once
    // `m_read_all`. Sequential and repeated reads cost O(1) each.
    mutable std::uint64_t m_read_version = ~0ull;
    mutable std::vector<Element*> m_read;
    mutable bool m_read_all = false;
    // The member at `m_step_index` for the state `m_step_version` (step_version()), the last that a walk
    // stepped onto.
    mutable std::uint64_t m_step_version = ~0ull;
    mutable std::size_t m_step_index = 0;
    mutable Element* m_step = nullptr;
    // What a walk goes by: the members (weak references, so that a node freed meanwhile never passes for
    // one made at its address) when elements last came or went (or, by class, classes changed), and a
    // count of their changes. A walk goes on while the count stays.
    //
    // They are listed only when needed: a walk steps through the tree, and the list is taken just before
    // the first edit that brings or takes elements while a walk is in progress (`before_element_edit`),
    // so a walk through an unchanged tree reads it once. Filters by class list them when a walk starts,
    // since a class edit would change them unseen, and then ask only about the elements whose class changed.
    mutable std::uint64_t m_state_seen = ~0ull; // the reading version at the last look
    // The element epoch when the root's subtree was last looked at, and a count of the changes seen there.
    mutable std::uint64_t m_epoch_seen = 0;
    mutable std::uint64_t m_subtree_version = 0;
    mutable std::vector<std::weak_ptr<Object>> m_members;
    mutable std::uint64_t m_members_version = 0;
    mutable bool m_listed = false;   // m_members are the members at m_state_seen
    mutable std::size_t m_walks = 0; // enumerators in progress; changed under the watch's lock
    // By class, while walked: the structure version at the last look, and the elements under the root
    // whose class changed since, each with whether it was a member then. `m_class_notes_kept` holds while
    // the notes are all the class edits since the last look (the collection heard of every one).
    mutable std::uint64_t m_structure_seen = ~0ull;
    mutable std::unordered_map<const Element*, bool> m_class_notes;
    mutable bool m_class_notes_kept = false;
    ClassTest m_classes; // set for a collection by class
};

// getElementsByTagName(NS) and getElementsByClassName as filters ("*" as the empty filter).
ElementCollection::Filter tag_name_filter(std::string qualified_name);
ElementCollection::Filter tag_name_ns_filter(std::optional<std::string> namespace_uri,
                                             std::string local_name);
ElementCollection::ClassTest class_name_test(std::string_view class_names);

// NamedNodeMap: an element's attributes.
class AttributeMap : public Object {
public:
    explicit AttributeMap(std::shared_ptr<Element> element) : m_element(std::move(element)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_element->keepalive(); }
    const Object* disposal_root() const override { return m_element.get(); }
    Element& element() const { return *m_element; }

private:
    std::shared_ptr<Element> m_element;
};

// DOMTokenList over one attribute of an element (class for classList).
class TokenList : public Object, public generic::TypedSource<generic::form::StringForm> {
public:
    TokenList(std::shared_ptr<Element> element, std::string attribute)
        : m_element(std::move(element)), m_attribute(std::move(attribute)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_element->keepalive(); }
    const Object* disposal_root() const override { return m_element.get(); }

    const std::vector<std::string>& tokens() const;
    bool contains(std::string_view token) const;
    // add/remove/toggle/replace: tokens are checked (SyntaxError when empty, InvalidCharacterError with
    // white space) and the attribute is rewritten from the ordered set.
    void add(const std::vector<std::string>& tokens);
    void remove(const std::vector<std::string>& tokens);
    bool toggle(const std::string& token, std::optional<bool> force);
    bool replace(const std::string& token, const std::string& new_token);
    std::string value() const;
    void set_value(std::string value);

    std::size_t source_size() const override { return tokens().size(); }
    std::optional<std::u16string> source_element(std::size_t index) const override;
    std::uint64_t source_version() const override;

private:
    void write(const std::vector<std::string>& tokens);
    std::shared_ptr<Element> m_element;
    std::string m_attribute;
    mutable std::uint64_t m_version = ~0ull;
    mutable std::vector<std::string> m_tokens;
    mutable std::uint64_t m_members = 0; // counts changes of the tokens
};

// Splits on ASCII white space, dropping repeats (the ordered set parser).
std::vector<std::string> ordered_token_set(std::string_view text);

} // namespace pexalo::standin::dom
