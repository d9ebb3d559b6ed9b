// The XPath engine: evaluates XPath 1.0 expressions over a copy of a document tree handed in as plain
// records. Failures are ManagedError types: DomError "InvalidExpressionError" (51) for an expression that
// does not parse, "NamespaceError" for a prefix the resolver does not know.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::xpath {

// One node of the tree, in document order: an element is followed by its attributes, then its children.
struct TreeNode {
    // The DOM node type: 1 element, 2 attribute, 3 text, 4 CDATA, 7 PI, 8 comment, 9 document; 13 is a
    // namespace declaration of the parent element (name: the prefix, empty for the default; value: the URI).
    int kind = 1;
    int parent = -1; // index of the parent (for an attribute, its element); -1 for the root
    std::string namespace_uri;
    std::string prefix;
    std::string name;  // local name; a PI's target
    std::string value; // attribute value, character data, PI data
};

// A namespace node of a result: a namespace in scope on the element `owner` (an index of the tree).
struct NamespaceRecord {
    int owner = -1;
    std::string prefix; // empty for the default namespace
    std::string uri;
};

enum class ValueKind { NodeSet, Boolean, Number, String };

struct Value {
    ValueKind kind = ValueKind::NodeSet;
    std::vector<int> nodes;                  // indices in document order
    std::vector<NamespaceRecord> namespaces; // the namespace nodes of a node set, by owner
    bool boolean = false;
    double number = 0;
    std::string string;
};

using Resolver = std::function<std::optional<std::string>(const std::string& prefix)>;

class XPathEngine {
public:
    virtual ~XPathEngine() = default;
    // Checks that `expression` parses and that every prefix in it resolves.
    virtual void compile(std::string_view expression, const Resolver& resolver) = 0;
    // Evaluates `expression` with the node `context` of `tree` as the context node, or with the namespace
    // node `context_namespace` of that element when one is given.
    virtual Value evaluate(const std::vector<TreeNode>& tree, int context,
                           const NamespaceRecord* context_namespace, std::string_view expression,
                           const Resolver& resolver) = 0;
};

} // namespace pexalo::standin::xpath
