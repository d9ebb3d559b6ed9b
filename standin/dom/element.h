// Elements and their attributes. An element's runtime type is the class its namespace and local name
// choose (svg:rect is an SVGRectElement), so casts narrow to it.
#pragma once

#include "standin/dom/node.h"
#include "standin/dom/xml_names.h"

#include <vector>

namespace pexalo::standin::dom {

inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kHtmlNamespace = "http://www.w3.org/1999/xhtml";

// A namespace-qualified name, shared by every node that bears it. An empty namespace or prefix is null.
struct QName {
    std::string namespace_uri;
    std::string prefix;
    std::string local_name;
    std::string qualified;                  // prefix:local, or local
    const TypeInfo* element_type = nullptr; // the element class this name gives
    // The place of the colon in a name that holds one without having a prefix, such as an attribute "a:k"
    // of no namespace: it seems to use the prefix before the colon. npos for every other name.
    std::size_t seeming_colon = std::string::npos;
};
using QNamePtr = std::shared_ptr<const QName>;
QNamePtr make_qname(std::string_view namespace_uri, std::string_view prefix, std::string_view local_name);

class AttributeIndex;
class AttributeSlot;

// An element of fewer attributes than this scans them to find one by name, which costs less than a hash;
// one of more has an index of their names (attribute_index.h).
inline constexpr std::size_t kIndexedAttributes = 24;

// An attribute node. Elements keep their attributes as slots and make an Attr only when one is asked for;
// while the Attr belongs to an element its value is the slot's, and it takes the value along when it leaves.
class Attr : public Node {
public:
    Attr(std::weak_ptr<Document> document, QNamePtr name, std::string value)
        : Node(std::move(document)), m_name(std::move(name)), m_value(std::move(value)) {}
    const TypeInfo& type() const override;
    NodeType node_type() const override { return NodeType::Attribute; }
    std::string node_name() const override { return m_name->qualified; }
    std::optional<std::string> node_value() const override { return value(); }
    void set_node_value(const std::optional<std::string>& value) override { set_value(value.value_or("")); }
    std::optional<std::string> text_content() const override { return value(); }
    void set_text_content(const std::optional<std::string>& value) override { set_value(value.value_or("")); }

    const QName& name() const { return *m_name; }
    const QNamePtr& name_ptr() const { return m_name; }
    const std::string& value() const;
    // Changes the value, through the owner element when there is one (so its version moves).
    void set_value(std::string value);
    Element* owner_element() const { return m_owner; }

private:
    friend class Element;
    QNamePtr m_name;
    std::string m_value; // while the attribute belongs to no element
    Element* m_owner = nullptr;
    mutable std::size_t m_slot = 0; // where in the owner's slots it was last found

    Node* owner_node() const override;
};

// One attribute as an element keeps it: name, value, and the Attr node once one was made.
class AttributeSlot {
public:
    AttributeSlot(QNamePtr name, std::string value) : m_name(std::move(name)), m_value(std::move(value)) {}
    const QName& name() const { return *m_name; }
    const QNamePtr& name_ptr() const { return m_name; }
    const std::string& value() const { return m_value; }
    // Its Attr node, if one was made.
    Attr* node() const { return m_node.get(); }

private:
    friend class Element;
    friend class Attr;
    QNamePtr m_name;
    std::string m_value;
    mutable std::shared_ptr<Attr> m_node;
};

class Element : public Node {
public:
    Element(std::weak_ptr<Document> document, QNamePtr name)
        : Node(std::move(document)), m_name(std::move(name)) {}
    ~Element() override;
    const TypeInfo& type() const override { return *m_name->element_type; }
    NodeType node_type() const override { return NodeType::Element; }
    std::string node_name() const override { return m_name->qualified; }

    const std::string& namespace_uri() const { return m_name->namespace_uri; }
    const std::string& prefix() const { return m_name->prefix; }
    const std::string& local_name() const { return m_name->local_name; }
    const std::string& tag_name() const { return m_name->qualified; }
    const QNamePtr& name_ptr() const { return m_name; }
    // Renames the element (changing its prefix); its runtime type stays the one it was made with.
    void set_name(QNamePtr name);

    // Attributes by qualified name (the first that matches) or by namespace and local name; null when absent.
    const std::string* attribute(std::string_view qualified_name) const;
    const std::string* attribute_ns(std::string_view namespace_uri, std::string_view local_name) const;
    // setAttribute: the name must be a valid XML name (InvalidCharacterError).
    void set_attribute(std::string_view qualified_name, std::string value);
    // setAttributeNS: the name is validated and split against the namespace (InvalidCharacterError,
    // NamespaceError).
    void set_attribute_ns(std::string_view namespace_uri, std::string_view qualified_name, std::string value);
    // Returns whether an attribute was removed.
    bool remove_attribute(std::string_view qualified_name);
    bool remove_attribute_ns(std::string_view namespace_uri, std::string_view local_name);

    // Edits the attribute of no namespace `local_name` through the object that keeps its value: `edit`
    // changes that object and says whether the attribute is to change; from then on the attribute's value
    // is what `value` writes, made when it is next read. The change is told as set_attribute_ns's is, its
    // old value made only when a listener keeps it. An element that refuses changes throws after `edit`
    // ran, and its attribute stays as it was.
    template <class Edit>
    bool edit_deferred(std::string_view local_name, std::shared_ptr<const DeferredValue> value, Edit&& edit) {
        prepare_deferred(local_name);
        if (!edit())
            return false;
        store_deferred(local_name, std::move(value));
        return true;
    }
    // Whether a listener would record a change of the attribute that set_attribute(qualified_name) sets.
    bool change_recorded(std::string_view qualified_name) const;
    // The deferred value of the attribute of no namespace `local_name`: null once its text was set otherwise.
    const DeferredValue* deferred_value(std::string_view local_name) const;
    bool has_attribute_ns(std::string_view namespace_uri, std::string_view local_name) const {
        return find_local(namespace_uri, local_name) < m_attributes.size();
    }

    std::size_t attribute_count() const {
        return m_attributes.size() < kIndexedAttributes ? m_attributes.size() : indexed_attribute_count();
    }
    // The attributes in order. The view holds until the element's attributes change.
    std::span<const AttributeSlot> attributes() const {
        if (m_has_deferred)
            settle_deferred();
        if (m_attributes.size() < kIndexedAttributes)
            return m_attributes;
        return indexed_attributes();
    }
    // The Attr node of the attribute at `index` (< attribute_count()), made when first asked for.
    std::shared_ptr<Attr> attribute_node_at(std::size_t index) const;
    std::shared_ptr<Attr> attribute_node(std::string_view qualified_name) const;
    std::shared_ptr<Attr> attribute_node_ns(std::string_view namespace_uri,
                                            std::string_view local_name) const;
    // setAttributeNode(NS): the replaced node, or null. InUseAttributeError when `attr` belongs to another
    // element.
    std::shared_ptr<Attr> set_attribute_node(std::shared_ptr<Attr> attr);
    // NotFoundError when `attr` is not one of this element's attributes.
    std::shared_ptr<Attr> remove_attribute_node(Attr& attr);

    // Bumped on every change to this element's attributes, so a value parsed from one can be cached.
    std::uint64_t attributes_version() const { return m_attributes_version; }

    // For builders: appends an attribute without checks or notice.
    void append_attribute_unchecked(const QNamePtr& name, std::string_view value);
    void reserve_attributes(std::size_t count) { m_attributes.reserve(count); }

    // The element's shadow root, if one was attached.
    std::shared_ptr<Node> shadow_root() const { return m_shadow_root; }
    void set_shadow_root(std::shared_ptr<Node> root) { m_shadow_root = std::move(root); }

private:
    friend class Attr;
    const AttributeSlot& slot_of(const Attr& attr) const;
    AttributeSlot& slot_of(const Attr& attr) {
        return const_cast<AttributeSlot&>(static_cast<const Element*>(this)->slot_of(attr));
    }
    // The Attr node of m_attributes[slot_index].
    std::shared_ptr<Attr> node_of_slot(std::size_t slot_index) const;
    // Positions in m_attributes of attributes by name, m_attributes.size() when absent.
    std::size_t find_qualified(std::string_view qualified_name) const;
    std::size_t find_local(std::string_view namespace_uri, std::string_view local_name) const;
    // The index of an element of at least kIndexedAttributes attributes: made on first use, or null when
    // none was made yet. While there is one, m_attributes may hold empty slots of attributes removed.
    AttributeIndex& name_index() const;
    AttributeIndex* name_index_if_made() const;
    void drop_name_index() const;
    std::size_t indexed_attribute_count() const;
    std::span<const AttributeSlot> indexed_attributes() const;
    void push_attribute(AttributeSlot slot);
    // Enters the attribute just appended into the name index, if there is one.
    void attribute_pushed();
    void change_value(AttributeSlot& slot, std::string value);
    void append_attribute(QNamePtr name, std::string value);
    void remove_attribute_at(std::size_t index);
    // `old_value` is null when it was not kept: no listener asked for it (see Document::wants_old_value).
    void attribute_changed(const QName& name, const std::optional<std::string>* old_value);
    // Hands the slot's value to its Attr node, if it has one, which then belongs to no element.
    void detach(AttributeSlot& slot);

    // An element whose attribute's value is deferred (edit_deferred) keeps it in a table beside it; every
    // reader of a value goes through attributes() or value_of(), which write it out first.
    const std::string& value_of(const AttributeSlot& slot) const;
    bool is_deferred(const AttributeSlot& slot) const;
    void settle_deferred() const;
    // Drops the deferred value, whose text is no longer the attribute's.
    void forget_deferred() const;
    // Whether a listener keeps the old value of a change to the attribute of `name`.
    bool old_value_wanted(const QName& name) const;
    // Before a change of `slot`: a deferred value is written out when `needed` or a listener keeps the old
    // value, else dropped. Whether the slot now holds the old value.
    bool settle_for_change(const AttributeSlot& slot, bool needed);
    void prepare_deferred(std::string_view local_name);
    void store_deferred(std::string_view local_name, std::shared_ptr<const DeferredValue> value);

    QNamePtr m_name;
    std::vector<AttributeSlot> m_attributes;
    std::uint64_t m_attributes_version : 63 = 0;
    mutable std::uint64_t m_has_deferred : 1 = 0;
    std::shared_ptr<Node> m_shadow_root;
};

// The element class of a namespace and local name: the SVG element classes by tag, SVGElement for other
// SVG names, Element for every other namespace.
const TypeInfo& element_type_for(std::string_view namespace_uri, std::string_view local_name);

// The standard's "validate and extract": the checked name split against the namespace.
QNamePtr validate_and_extract(std::string_view namespace_uri, std::string_view qualified_name);

} // namespace pexalo::standin::dom
