/*
 * Walks trees along their parent, child and sibling links, keeping its place in a pointer or two.
 * Cloning makes the top node first and lets copy_children add what lies below, so imports and
 * clones share one switch that decides what can be copied. Equality steps through two trees in
 * tree order and compares them pair by pair. The namespace lookups pick a starting element by node
 * type and then climb from element to element. No state is kept between calls, and of the trees
 * passed in as input only the one given to normalize is changed.
 */
#include "standin/dom/node_ops.h"

namespace pexalo::standin::dom {

namespace {

// Makes one node of the same kind for `document`, without children or parent; copy_children hangs
// it in place and brings the children over.
std::shared_ptr<Node> shallow_copy(const Node& node, Document& document) {
    std::weak_ptr<Document> owner = document.weak_self();
    switch (node.node_type()) {
    case NodeType::Element: {
        const auto& e = static_cast<const Element&>(node);
        std::shared_ptr<Element> copy = document.make_element(e.name_ptr());
        copy->reserve_attributes(e.attribute_count());
        // The unchecked append will do, because these attributes already stood together on one
        // element; the space for them was reserved just before.
        for (const AttributeSlot& attr : e.attributes())
            copy->append_attribute_unchecked(attr.name_ptr(), attr.value());
        return copy;
    }
    case NodeType::Attribute: {
        const auto& a = static_cast<const Attr&>(node);
        return std::make_shared<Attr>(owner, a.name_ptr(), a.value());
    }
    // Text, CDATA sections and comments are read alike through CharacterData, but each needs its
    // own case, since make_shared has to name the class of the copy.
    case NodeType::Text:
        return std::make_shared<Text>(owner, static_cast<const CharacterData&>(node).data());
    case NodeType::CDataSection:
        return std::make_shared<CDataSection>(owner, static_cast<const CharacterData&>(node).data());
    case NodeType::Comment:
        return std::make_shared<Comment>(owner, static_cast<const CharacterData&>(node).data());
    case NodeType::ProcessingInstruction: {
        const auto& pi = static_cast<const ProcessingInstruction&>(node);
        return std::make_shared<ProcessingInstruction>(owner, pi.target(), pi.data());
    }
    case NodeType::DocumentType: {
        const auto& dt = static_cast<const DocumentType&>(node);
        return std::make_shared<DocumentType>(owner, dt.name(), dt.public_id(), dt.system_id(),
                                              dt.internal_subset());
    }
    case NodeType::DocumentFragment:
        return std::make_shared<DocumentFragment>(owner);
    // Only the name is taken. The replacement under the reference is made of ordinary children, so
    // a deep copy brings it and a shallow one leaves the reference empty.
    case NodeType::EntityReference:
        return std::make_shared<EntityReference>(owner, node.node_name());
    // A Document ends up here too, which is why clone_node turns documents aside before it calls
    // this.
    default:
        throw_dom("NotSupportedError", "This node can't be cloned.");
    }
}

// Copies the children of `source` under `target`, in tree order and without recursion.
void copy_children(const Node& source, Node& target, Document& document) {
    // Throughout the loop `parent_copy` is the copy of the parent of `s`, so the two must move
    // down and up together. For a source holding a, with b inside it, and then c: a's copy goes
    // under `target`, b's under a's copy, then one climb brings `parent_copy` back to `target` for
    // c.
    const Node* s = source.first_child();
    Node* parent_copy = &target;
    while (s != nullptr) {
        std::shared_ptr<Node> copy = shallow_copy(*s, document);
        // Taken before the move, which leaves `copy` empty; the raw pointer is needed if the walk
        // goes down into this node.
        Node* raw = copy.get();
        parent_copy->append_unchecked(std::move(copy));
        if (s->first_child() != nullptr) {
            s = s->first_child();
            parent_copy = raw;
            continue;
        }
        // Climbs until a node has a next sibling or the source is reached. In that last case
        // `parent_copy` has gone one step above `target`, but the loop ends before it is used
        // again.
        while (s != &source && s->next_sibling() == nullptr) {
            s = s->parent();
            parent_copy = parent_copy->parent();
        }
        if (s == &source)
            break;
        s = s->next_sibling();
    }
}

bool same_attributes(const Element& a, const Element& b) {
    // With equal counts, searching one way is enough: if each attribute of `a` has its match in
    // `b`, `b` has none left over. The search goes by namespace and local name, so order and
    // prefixes don't matter.
    if (a.attribute_count() != b.attribute_count())
        return false;
    for (const AttributeSlot& attr : a.attributes()) {
        const std::string* other = b.attribute_ns(attr.name().namespace_uri, attr.name().local_name);
        if (other == nullptr || *other != attr.value())
            return false;
    }
    return true;
}

bool shallow_equal(const Node& a, const Node& b) {
    // Comparing child counts is what lets is_equal_node walk flat. A root holding b and c, and a
    // root holding b with c inside it, both read root, b, c in tree order; only the counts, 2
    // against 1, tell them apart.
    if (a.node_type() != b.node_type() || a.child_count() != b.child_count())
        return false;
    switch (a.node_type()) {
    case NodeType::Element: {
        const auto& x = static_cast<const Element&>(a);
        const auto& y = static_cast<const Element&>(b);
        return x.namespace_uri() == y.namespace_uri() && x.prefix() == y.prefix() &&
               x.local_name() == y.local_name() && same_attributes(x, y);
    }
    case NodeType::Attribute: {
        const auto& x = static_cast<const Attr&>(a);
        const auto& y = static_cast<const Attr&>(b);
        return x.name().namespace_uri == y.name().namespace_uri &&
               x.name().local_name == y.name().local_name && x.value() == y.value();
    }
    case NodeType::ProcessingInstruction:
        return static_cast<const ProcessingInstruction&>(a).target() ==
                   static_cast<const ProcessingInstruction&>(b).target() &&
               static_cast<const CharacterData&>(a).data() == static_cast<const CharacterData&>(b).data();
    case NodeType::Text:
    case NodeType::CDataSection:
    case NodeType::Comment:
        return static_cast<const CharacterData&>(a).data() == static_cast<const CharacterData&>(b).data();
    case NodeType::DocumentType: {
        const auto& x = static_cast<const DocumentType&>(a);
        const auto& y = static_cast<const DocumentType&>(b);
        // The internal subset takes no part in equality, though shallow_copy does carry it over.
        return x.name() == y.name() && x.public_id() == y.public_id() && x.system_id() == y.system_id();
    }
    default:
        // Documents, fragments and entity references have no data of their own to compare here;
        // what they hold is compared as the walk reaches their children.
        return a.node_name() == b.node_name();
    }
}

// The element whose namespaces are in scope around `node`: an entity reference passes on those around
// it, as its replacement reads with them.
const Element* enclosing_element(const Node& node) {
    for (const Node* p = node.parent(); p != nullptr; p = p->parent()) {
        if (p->node_type() == NodeType::Element)
            return static_cast<const Element*>(p);
        if (p->node_type() != NodeType::EntityReference)
            return nullptr;
    }
    return nullptr;
}

// Picks where a lookup starts: an element itself, a document's root element or an attribute's
// owner. The last two may be null, for an empty document or an unowned attribute, and the lookups
// then find nothing.
const Element* element_for_lookup(const Node& node) {
    switch (node.node_type()) {
    case NodeType::Element:
        return static_cast<const Element*>(&node);
    case NodeType::Document:
        return static_cast<const Document&>(node).document_element();
    case NodeType::DocumentType:
    case NodeType::DocumentFragment:
        return nullptr;
    case NodeType::Attribute:
        return static_cast<const Attr&>(node).owner_element();
    default:
        return enclosing_element(node);
    }
}

} // namespace

std::shared_ptr<Node> clone_node(const Node& node, Document& document, bool deep) {
    // `document` plays no part for a document: clone_document makes a new one, and that owns the
    // copied nodes.
    if (node.node_type() == NodeType::Document)
        return clone_document(static_cast<const Document&>(node), deep);
    std::shared_ptr<Node> copy = shallow_copy(node, document);
    if (deep)
        copy_children(node, *copy, document);
    return copy;
}

std::shared_ptr<Document> clone_document(const Document& source, bool deep) {
    std::shared_ptr<Document> copy = Document::create(source.type(), source.content_type());
    copy->set_base_uri(source.base_uri());
    copy->set_document_uri(source.document_uri());
    copy->set_xml_version(source.xml_version());
    copy->set_encoding(source.encoding());
    copy->set_xml_standalone(source.xml_standalone());
    // The new document is both the target and the owner, so no copied node belongs to `source`.
    if (deep)
        copy_children(source, *copy, *copy);
    return copy;
}

std::shared_ptr<Node> import_node(const Node& node, Document& document, bool deep) {
    // A shadow root is recognised by its class, as the node type test picks out documents only.
    if (node.node_type() == NodeType::Document || dynamic_cast<const ShadowRoot*>(&node) != nullptr)
        throw_dom("NotSupportedError", "Documents and shadow roots can't be imported.");
    return clone_node(node, document, deep);
}

bool is_equal_node(const Node& a, const Node& b) {
    const Node* x = &a;
    const Node* y = &b;
    while (x != nullptr && y != nullptr) {
        if (!shallow_equal(*x, *y))
            return false;
        // Each walk is bounded by its own root, so siblings of `a` and `b` are not drawn into the
        // comparison.
        x = x->next_in_tree(&a);
        y = y->next_in_tree(&b);
    }
    return x == nullptr && y == nullptr;
}

// The standard's steps for each Text node in tree order: an empty one is removed; otherwise the data of
// the Text nodes that follow it is appended to its own (one character-data record), and then they are
// removed, each with its own record. The replacement inside an entity reference is left as it is, and so is
// a tree inside one.
void normalize(Node& root) {
    // A read-only root, or one without children, leaves nothing to do, and the loop is not
    // entered.
    Node* n = root.first_child() != nullptr && !root.read_only() ? &root : nullptr;
    while (n != nullptr) {
        if (n->node_type() == NodeType::EntityReference) {
            // Steps over the reference without entering it, climbing until there is a next
            // sibling. Reaching the root ends the walk, as does a root that is itself a reference.
            while (n != &root && n->next_sibling() == nullptr)
                n = n->parent();
            n = n == &root ? nullptr : n->next_sibling();
            continue;
        }
        if (n->node_type() != NodeType::Text || n == &root) {
            n = n->next_in_tree(&root);
            continue;
        }
        auto* text = static_cast<Text*>(n);
        if (text->data().empty()) {
            // The next node is found while the text still has its place in the tree, since removal
            // takes it out of the links the walk follows.
            Node* after = text->next_in_tree(&root);
            text->parent()->remove_child(text);
            n = after;
            continue;
        }
        // The run is gathered before anything changes, and the shared pointers keep its nodes
        // alive through the removals. For "a", "", "b" the first node is set once to "ab" and the
        // other two are removed. A CDATA section ends the run, being of another type.
        std::vector<std::shared_ptr<Node>> following;
        std::string merged = text->data();
        for (Node* next = text->next_sibling(); next != nullptr && next->node_type() == NodeType::Text;
             next = next->next_sibling()) {
            merged += static_cast<Text*>(next)->data();
            following.push_back(next->shared());
        }
        if (!following.empty()) {
            text->set_data(std::move(merged));
            for (const std::shared_ptr<Node>& next : following)
                text->parent()->remove_child(next.get());
        }
        // Asked for only after the removals, so the walk goes on behind the merged run.
        n = text->next_in_tree(&root);
    }
}

std::optional<std::string> lookup_namespace_uri(const Node& node, const std::optional<std::string>& prefix) {
    // The xml and xmlns prefixes are bound on every element, and so only where there is one to ask: a
    // fragment, a doctype or a node outside any element knows no prefix at all.
    const Element* first = element_for_lookup(node);
    if (first == nullptr)
        return std::nullopt;
    if (prefix && *prefix == "xml")
        return std::string(kXmlNamespace);
    if (prefix && *prefix == "xmlns")
        return std::string(kXmlnsNamespace);
    // An absent prefix and an empty one both ask for the default namespace.
    const std::string wanted = prefix.value_or(std::string());
    for (const Element* e = first; e != nullptr; e = enclosing_element(*e)) {
        // The element's own name counts before its declarations, so an element that was made
        // without any xmlns attribute still answers for its prefix.
        if (!e->namespace_uri().empty() && e->prefix() == wanted)
            return e->namespace_uri();
        for (const AttributeSlot& attr : e->attributes()) {
            const QName& name = attr.name();
            if (name.namespace_uri != kXmlnsNamespace)
                continue;
            // In xmlns:a="u" the prefix is xmlns and the local name a, which answers for "a"; in
            // xmlns="u" the prefix is empty and the local name is xmlns, which answers for the
            // default.
            const bool match = wanted.empty() ? (name.prefix.empty() && name.local_name == "xmlns")
                                              : (name.prefix == "xmlns" && name.local_name == wanted);
            // An empty value ends the search with no namespace and doesn't pass it outwards:
            // xmlns="" inside an element with xmlns="u" hides u.
            if (match)
                return attr.value().empty() ? std::nullopt : std::optional<std::string>(attr.value());
        }
    }
    return std::nullopt;
}

std::optional<std::string> lookup_prefix(const Node& node, const std::optional<std::string>& namespace_uri) {
    // Having no namespace is not something a prefix can stand for, so the tree isn't searched.
    if (!namespace_uri || namespace_uri->empty())
        return std::nullopt;
    for (const Element* e = element_for_lookup(node); e != nullptr; e = enclosing_element(*e)) {
        // An unprefixed element in the wanted namespace is no answer, and neither is a plain xmlns
        // declaration below, whose own prefix is empty; the search goes on past both. The nearest
        // element that offers a prefix wins.
        if (e->namespace_uri() == *namespace_uri && !e->prefix().empty())
            return e->prefix();
        for (const AttributeSlot& attr : e->attributes())
            if (attr.name().namespace_uri == kXmlnsNamespace && attr.name().prefix == "xmlns" &&
                attr.value() == *namespace_uri)
                return attr.name().local_name;
    }
    return std::nullopt;
}

} // namespace pexalo::standin::dom
