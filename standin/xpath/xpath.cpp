#include "standin/xpath/xpath.h"
#include "standin/dom/node_ops.h"
#include "standin/engines/xpath/xpath_engine.h"
#include "standin/runtime/engines.h"
#include "standin/xpath/namespace_node.h"
#include "standin_types/svg.dom.xpath.h"

#include <climits>
#include <string>

namespace pexalo::standin::xpath {

using dom::Node;
using dom::NodeType;

namespace {

XPathEngine& engine() {
    return pexalo::standin::engine<XPathEngine>("xpath");
}

[[noreturn]] void type_error(const std::string& why) {
    throw_dom("XPathTypeError", why);
}

const TypeInfo& result_class() {
    static const TypeInfo& t = TypeGraph::instance().define_class("Pexalo.Svg.Dom.XPath.XPathResult", nullptr,
                                                                  {&api::pexalo_ti_529A189B_IXPathResult()});
    return t;
}
const TypeInfo& expression_class() {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.XPath.XPathExpression", nullptr, {&api::pexalo_ti_B996DF0C_IXPathExpression()});
    return t;
}
const TypeInfo& resolver_class() {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.XPath.XPathNSResolver", nullptr, {&api::pexalo_ti_A8DBAE79_IXPathNSResolver()});
    return t;
}

// The records of the tree that holds `context`, in document order; entity references give way to their
// children, and xmlns attributes are namespace declarations, which XPath does not count as attributes.
// A run of adjacent text and CDATA nodes is one text node, as XPath has no two text nodes side by side:
// its first non-empty node stands for it, its value is the run's whole text, and empty ones are no node.
struct Flattened {
    std::vector<TreeNode> records;
    std::vector<Node*> nodes;
    int context = -1;
};

// One node's records; returns the index its children take as their parent.
int flatten_one(Node& node, int parent, Node& context, Flattened& out) {
    auto add = [&](Node& n, TreeNode record) {
        out.records.push_back(std::move(record));
        out.nodes.push_back(&n);
        if (&n == &context)
            out.context = static_cast<int>(out.records.size()) - 1;
        return static_cast<int>(out.records.size()) - 1;
    };
    int self = parent;
    switch (node.node_type()) {
    case NodeType::Document:
        self = add(node, TreeNode{9, -1, {}, {}, {}, {}});
        break;
    case NodeType::Element: {
        auto& e = static_cast<dom::Element&>(node);
        self = add(node, TreeNode{1, parent, e.namespace_uri(), e.prefix(), e.local_name(), {}});
        // The element keeps the Attr nodes made here for as long as it lives.
        for (std::size_t i = 0; i < e.attribute_count(); ++i) {
            dom::Attr& a = *e.attribute_node_at(i);
            const dom::QName& q = a.name();
            if (q.namespace_uri == dom::kXmlnsNamespace)
                add(a,
                    TreeNode{13, self, {}, {}, q.prefix.empty() ? std::string() : q.local_name, a.value()});
            else
                add(a, TreeNode{2, self, q.namespace_uri, q.prefix, q.local_name, a.value()});
        }
        break;
    }
    case NodeType::Attribute: {
        auto& a = static_cast<dom::Attr&>(node);
        add(node,
            TreeNode{2, parent, a.name().namespace_uri, a.name().prefix, a.name().local_name, a.value()});
        return -1;
    }
    case NodeType::Text:
    case NodeType::CDataSection: {
        const std::string& data = static_cast<dom::CharacterData&>(node).data();
        TreeNode* last = out.records.empty() ? nullptr : &out.records.back();
        if (last != nullptr && (last->kind == 3 || last->kind == 4) && last->parent == parent) {
            last->value += data;
            if (&node == &context)
                out.context = static_cast<int>(out.records.size()) - 1;
        } else if (!data.empty() || &node == &context) {
            add(node, TreeNode{static_cast<int>(node.node_type()), parent, {}, {}, {}, data});
        }
        return -1;
    }
    case NodeType::Comment:
        add(node, TreeNode{static_cast<int>(node.node_type()),
                           parent,
                           {},
                           {},
                           {},
                           static_cast<dom::CharacterData&>(node).data()});
        return -1;
    case NodeType::ProcessingInstruction: {
        auto& pi = static_cast<dom::ProcessingInstruction&>(node);
        add(node, TreeNode{7, parent, {}, {}, pi.target(), pi.data()});
        return -1;
    }
    case NodeType::EntityReference:
    case NodeType::DocumentFragment:
        break; // their children take their place
    default:
        return -1;
    }
    return self;
}

// The whole tree under `root`, without recursion (edits can make trees deeper than any stack).
void flatten(Node& root, Node& context, Flattened& out) {
    std::vector<std::pair<Node*, int>> pending{{&root, -1}};
    while (!pending.empty()) {
        auto [node, parent] = pending.back();
        pending.pop_back();
        const bool container = node->first_child() != nullptr;
        const int self = flatten_one(*node, parent, context, out);
        if (!container || (self < 0 && node->node_type() != NodeType::EntityReference &&
                           node->node_type() != NodeType::DocumentFragment))
            continue;
        for (Node* child = node->last_child(); child != nullptr; child = child->previous_sibling())
            pending.emplace_back(child, self);
    }
}

// The name of the result type for a refusal.
const char* kind_name(ResultType t) {
    static const char* names[] = {"ANY_TYPE",
                                  "NUMBER_TYPE",
                                  "STRING_TYPE",
                                  "BOOLEAN_TYPE",
                                  "UNORDERED_NODE_ITERATOR_TYPE",
                                  "ORDERED_NODE_ITERATOR_TYPE",
                                  "UNORDERED_NODE_SNAPSHOT_TYPE",
                                  "ORDERED_NODE_SNAPSHOT_TYPE",
                                  "ANY_UNORDERED_NODE_TYPE",
                                  "FIRST_ORDERED_NODE_TYPE"};
    return names[t];
}

// The nodes of a node set in document order: an element's namespace nodes follow it and precede its
// attributes. Namespace nodes are made anew, since the engine's were copies.
std::vector<std::shared_ptr<Node>> result_nodes(const Value& value, const std::vector<Node*>& nodes) {
    std::vector<std::shared_ptr<Node>> out;
    out.reserve(value.nodes.size() + value.namespaces.size());
    auto valid = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < nodes.size(); };
    std::size_t next_ns = 0;
    auto namespaces_up_to = [&](int index) {
        for (; next_ns < value.namespaces.size() && value.namespaces[next_ns].owner < index; ++next_ns) {
            const NamespaceRecord& ns = value.namespaces[next_ns];
            if (valid(ns.owner) && nodes[ns.owner]->node_type() == NodeType::Element)
                out.push_back(std::make_shared<NamespaceNode>(
                    std::static_pointer_cast<dom::Element>(nodes[ns.owner]->shared()), ns.prefix, ns.uri));
        }
    };
    for (int index : value.nodes) {
        namespaces_up_to(index);
        if (valid(index))
            out.push_back(nodes[index]->shared());
    }
    namespaces_up_to(INT_MAX);
    return out;
}

// The namespace node that `context` stands for, with the element it is on: a namespace node of a result, or
// an xmlns attribute of an element, a declaration, which XPath sees as the namespace node it makes there
// rather than as an attribute. A declaration that makes none (of no element, or one that undeclares the
// default namespace) has no XPath node: NotSupportedError.
struct ContextNamespace {
    dom::Element* owner;
    NamespaceRecord record;
};

std::optional<ContextNamespace> context_namespace(Node& context) {
    if (auto* ns = dynamic_cast<NamespaceNode*>(&context))
        return ContextNamespace{ns->owner_element().get(), {-1, ns->prefix(), ns->uri()}};
    if (context.node_type() != NodeType::Attribute)
        return std::nullopt;
    auto& declaration = static_cast<dom::Attr&>(context);
    const dom::QName& q = declaration.name();
    if (q.namespace_uri != dom::kXmlnsNamespace)
        return std::nullopt;
    if (declaration.owner_element() == nullptr || declaration.value().empty())
        throw_dom("NotSupportedError",
                  "The namespace declaration " + q.qualified +
                      " declares no namespace on an element, so it has no XPath node and "
                      "can't be the context node of an XPath evaluation.");
    return ContextNamespace{declaration.owner_element(),
                            {-1, q.prefix.empty() ? std::string() : q.local_name, declaration.value()}};
}

} // namespace

std::optional<std::string> NamespaceScope::lookup(const std::string& prefix) const {
    if (!node)
        return std::nullopt;
    if (prefix == "xml")
        return std::string("http://www.w3.org/XML/1998/namespace");
    return dom::lookup_namespace_uri(*node,
                                     prefix.empty() ? std::nullopt : std::optional<std::string>(prefix));
}

NamespaceScope scope_of(const std::shared_ptr<Object>& resolver) {
    if (!resolver)
        return {};
    if (auto node = std::dynamic_pointer_cast<Node>(resolver))
        return {node};
    if (auto made = std::dynamic_pointer_cast<NodeResolver>(resolver))
        return made->scope();
    throw NotSupported("Namespace resolvers other than nodes are not supported by this runtime.");
}

const TypeInfo& NodeResolver::type() const {
    return resolver_class();
}

XPathExpression::XPathExpression(std::string text, const NamespaceScope& scope) : m_text(std::move(text)) {
    engine().compile(m_text, [&](const std::string& prefix) {
        std::optional<std::string> uri = scope.lookup(prefix);
        if (uri)
            m_namespaces[prefix] = *uri;
        return uri;
    });
}

const TypeInfo& XPathExpression::type() const {
    return expression_class();
}

std::shared_ptr<XPathResult> XPathExpression::evaluate(Node& context, ResultType type,
                                                       std::shared_ptr<XPathResult> reuse) const {
    // XPath has no node for these: a document type, and an entity reference, whose children stand in its
    // place, can't be where an evaluation starts.
    const NodeType context_type = context.node_type();
    if (context_type == NodeType::DocumentType || context_type == NodeType::EntityReference ||
        context_type == NodeType::Entity || context_type == NodeType::Notation)
        throw_dom("NotSupportedError", "A node of type " + std::to_string(static_cast<int>(context_type)) +
                                           " can't be the context node of an XPath evaluation.");
    // A namespace node is evaluated from its element, where its copy in the engine's tree is found.
    std::optional<ContextNamespace> ns_context = context_namespace(context);
    Node& start = ns_context ? *ns_context->owner : context;
    Flattened tree;
    Node* top = start.root();
    if (start.node_type() == NodeType::Attribute)
        if (dom::Element* owner = static_cast<dom::Attr&>(start).owner_element())
            top = owner->root();
    flatten(*top, start, tree);
    auto resolve = [&](const std::string& prefix) -> std::optional<std::string> {
        auto it = m_namespaces.find(prefix);
        return it == m_namespaces.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // The scalar types convert through the language's own functions; the text was checked alone first,
    // so the wrapping can't change how it parses.
    std::string text = m_text;
    if (type == Number)
        text = "number((" + m_text + "))";
    else if (type == String)
        text = "string((" + m_text + "))";
    else if (type == Boolean)
        text = "boolean((" + m_text + "))";
    if (ns_context)
        ns_context->record.owner = tree.context;
    Value value = engine().evaluate(tree.records, tree.context, ns_context ? &ns_context->record : nullptr,
                                    text, resolve);

    ResultType actual = type;
    if (type == Any)
        actual = value.kind == ValueKind::Number    ? Number
                 : value.kind == ValueKind::String  ? String
                 : value.kind == ValueKind::Boolean ? Boolean
                                                    : UnorderedIterator;
    if (actual >= UnorderedIterator && value.kind != ValueKind::NodeSet)
        type_error(std::string("The expression does not give a node set, so it has no ") + kind_name(actual) +
                   " result.");

    std::shared_ptr<XPathResult> result =
        reuse ? std::move(reuse) : std::make_shared<XPathResult>(actual, start.owner_document_shared());
    result->reset(actual, start.owner_document_shared());
    result->m_number = value.number;
    result->m_string = value.string;
    result->m_boolean = value.boolean;
    result->m_nodes = result_nodes(value, tree.nodes);
    if ((actual == AnyUnorderedNode || actual == FirstOrderedNode) && result->m_nodes.size() > 1)
        result->m_nodes.truncate(1);
    return result;
}

void XPathResult::reset(ResultType type, std::shared_ptr<dom::Document> document) {
    m_type = type;
    m_document = std::move(document);
    m_version = m_document ? m_document->tree_version() : 0;
    m_number = 0;
    m_string.clear();
    m_boolean = false;
    m_nodes.clear();
    m_next = 0;
}

XPathResult::XPathResult(ResultType type, std::shared_ptr<dom::Document> document)
    : m_type(type), m_document(std::move(document)), m_version(m_document ? m_document->tree_version() : 0) {}

const TypeInfo& XPathResult::type() const {
    return result_class();
}

double XPathResult::number_value() const {
    if (m_type != Number)
        type_error("The result is not a number.");
    return m_number;
}
const std::string& XPathResult::string_value() const {
    if (m_type != String)
        type_error("The result is not a string.");
    return m_string;
}
bool XPathResult::boolean_value() const {
    if (m_type != Boolean)
        type_error("The result is not a boolean.");
    return m_boolean;
}
dom::Node* XPathResult::single_node_value() const {
    if (m_type != AnyUnorderedNode && m_type != FirstOrderedNode)
        type_error("The result is not a single node.");
    return m_nodes.empty() ? nullptr : m_nodes[0];
}
bool XPathResult::invalid_iterator_state() const {
    return (m_type == UnorderedIterator || m_type == OrderedIterator) && m_document &&
           m_document->tree_version() != m_version;
}
dom::Node* XPathResult::iterate_next() {
    if (m_type != UnorderedIterator && m_type != OrderedIterator)
        type_error("The result is not an iterator.");
    if (invalid_iterator_state())
        throw_dom("InvalidStateError", "The document changed since the result was made.");
    return m_next < m_nodes.size() ? m_nodes[m_next++] : nullptr;
}
std::int32_t XPathResult::snapshot_length() const {
    if (m_type != UnorderedSnapshot && m_type != OrderedSnapshot)
        type_error("The result is not a snapshot.");
    return static_cast<std::int32_t>(m_nodes.size());
}
dom::Node* XPathResult::snapshot_item(std::int32_t index) const {
    if (m_type != UnorderedSnapshot && m_type != OrderedSnapshot)
        type_error("The result is not a snapshot.");
    return index >= 0 && static_cast<std::size_t>(index) < m_nodes.size() ? m_nodes[index] : nullptr;
}

} // namespace pexalo::standin::xpath
