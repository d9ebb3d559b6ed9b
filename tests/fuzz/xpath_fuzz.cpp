// Any text as an XPath expression: checked, then run over a small tree with a resolver that knows one
// prefix, from an element and from one of its namespace nodes. Refusals are the engine's exceptions;
// anything else that goes wrong is a fault, and so is a node or namespace node that names no element of the
// tree.
#include "standin/engines/xpath/xpath_engine.h"
#include "standin/runtime/errors.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pexalo::standin;
using namespace pexalo::standin::xpath;

extern "C" void* pexalo_engine_xpath();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static XPathEngine& engine = *static_cast<XPathEngine*>(pexalo_engine_xpath());
    static const std::vector<TreeNode> tree = {
        {9, -1, {}, {}, {}, {}},       {1, 0, "http://www.w3.org/2000/svg", {}, "svg", {}},
        {2, 1, {}, {}, "width", "10"}, {1, 1, "urn:x", "x", "g", {}},
        {3, 3, {}, {}, {}, "text"},    {3, 3, {}, {}, {}, " more"},
        {8, 1, {}, {}, {}, "note"},    {7, 1, {}, {}, "pi", "data"},
        {13, 1, {}, {}, "y", "urn:y"}, {13, 3, {}, {}, {}, {}},
        {13, 3, {}, {}, "x", "urn:z"},
    };
    const std::string expression(reinterpret_cast<const char*>(data), size);
    const Resolver resolver = [](const std::string& prefix) -> std::optional<std::string> {
        if (prefix == "x")
            return std::string("urn:x");
        return std::nullopt;
    };
    try {
        engine.compile(expression, resolver);
    } catch (const ManagedError&) {
        return 0;
    }
    const NamespaceRecord context_namespace{1, "y", "urn:y"};
    for (const NamespaceRecord* ns : {static_cast<const NamespaceRecord*>(nullptr), &context_namespace}) {
        try {
            Value value = engine.evaluate(tree, ns ? 1 : 3, ns, expression, resolver);
            for (int index : value.nodes)
                if (index < 0 || static_cast<std::size_t>(index) >= tree.size() || tree[index].kind == 13)
                    std::abort();
            for (const NamespaceRecord& n : value.namespaces)
                if (n.owner < 0 || static_cast<std::size_t>(n.owner) >= tree.size() ||
                    tree[n.owner].kind != 1 || n.uri.empty())
                    std::abort();
        } catch (const ManagedError&) {
        }
    }
    return 0;
}
