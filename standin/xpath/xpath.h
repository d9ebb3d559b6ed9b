// XPath evaluation over the document tree: expressions, their results and namespace resolution.
#pragma once

#include "standin/dom/document.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::xpath {

enum ResultType : std::int32_t {
    Any = 0,
    Number = 1,
    String = 2,
    Boolean = 3,
    UnorderedIterator = 4,
    OrderedIterator = 5,
    UnorderedSnapshot = 6,
    OrderedSnapshot = 7,
    AnyUnorderedNode = 8,
    FirstOrderedNode = 9,
};

// Resolves the prefixes of an expression: through a node's in-scope namespaces, or none at all.
struct NamespaceScope {
    std::shared_ptr<dom::Node> node;
    std::optional<std::string> lookup(const std::string& prefix) const;
};

class XPathResult : public Object {
public:
    XPathResult(ResultType type, std::shared_ptr<dom::Document> document);
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_document; }
    const Object* disposal_root() const override { return m_document.get(); }

    ResultType result_type() const { return m_type; }
    double number_value() const;
    const std::string& string_value() const;
    bool boolean_value() const;
    dom::Node* single_node_value() const;
    // Iterators become invalid once their document changed; snapshots stay as they were taken.
    bool invalid_iterator_state() const;
    dom::Node* iterate_next();
    std::int32_t snapshot_length() const;
    dom::Node* snapshot_item(std::int32_t index) const;

private:
    friend class XPathExpression;
    // Empties the result for a new evaluation of the given type.
    void reset(ResultType type, std::shared_ptr<dom::Document> document);

    ResultType m_type;
    std::shared_ptr<dom::Document> m_document;
    std::uint64_t m_version = 0;
    double m_number = 0;
    std::string m_string;
    bool m_boolean = false;
    dom::PinnedNodes m_nodes;
    std::size_t m_next = 0;
};

// A checked expression with the namespaces its prefixes resolved to when it was made.
class XPathExpression : public Object {
public:
    // InvalidExpressionError for an expression that does not parse, NamespaceError for an unbound prefix.
    XPathExpression(std::string text, const NamespaceScope& scope);
    const TypeInfo& type() const override;

    // Fills `reuse` when it is given, so that its holders see the new result, else makes a new result.
    std::shared_ptr<XPathResult> evaluate(dom::Node& context, ResultType type,
                                          std::shared_ptr<XPathResult> reuse = nullptr) const;

private:
    std::string m_text;
    std::map<std::string, std::string> m_namespaces;
};

// What createNSResolver gives: a resolver over the node's in-scope namespaces.
class NodeResolver : public Object {
public:
    explicit NodeResolver(std::shared_ptr<dom::Node> node) : m_scope{std::move(node)} {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_scope.node->keepalive(); }
    const Object* disposal_root() const override { return m_scope.node.get(); }
    const NamespaceScope& scope() const { return m_scope; }

private:
    NamespaceScope m_scope;
};

// The namespace scope of a resolver argument: a node, a resolver made by createNSResolver, or null.
NamespaceScope scope_of(const std::shared_ptr<Object>& resolver);

} // namespace pexalo::standin::xpath
