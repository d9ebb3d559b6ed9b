// Entry points of the XPath evaluator, expressions, resolvers and results.
#include "standin/dom/hooks.h"
#include "standin/runtime/pyvalue.h"
#include "standin/xpath/namespace_node.h"
#include "standin/xpath/xpath.h"
#include "standin_api/svg.dom.xpath/IXPathEvaluator.h"
#include "standin_api/svg.dom.xpath/IXPathExpression.h"
#include "standin_api/svg.dom.xpath/IXPathNSResolver.h"
#include "standin_api/svg.dom.xpath/IXPathNamespace.h"
#include "standin_api/svg.dom.xpath/IXPathResult.h"
#include "standin_api/svg.dom/Document.h"

using namespace pexalo::standin;
using namespace pexalo::standin::xpath;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace xpath_hook = pexalo::hooks::svg_dom_xpath;
using dom::hooks::handle;

namespace {

// A resolver can be missing in two ways, as no argument at all or as an argument that holds a null
// value. Both give a null pointer, which scope_of() takes as a scope without a node, so callers
// need no test of their own.
std::shared_ptr<Object> resolver_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return checked_object(arg->value);
}

// The bounds of the check are the first and last enumerators, 0 and 9, and the values between them
// have no gaps, so the cast of a number within them, say 7 for OrderedSnapshot, yields a named
// type. An enumerator added after FirstOrderedNode needs the upper bound moved.
ResultType type_arg(std::int32_t type) {
    return static_cast<ResultType>(checked_enum(type, Any, FirstOrderedNode, "type"));
}

std::shared_ptr<dom::Node> context_arg(ClrHandle h) {
    return dom::hooks::node_arg(h, "contextNode");
}

// Prefixes resolve while the expression is constructed, so the resolver is needed for this call
// only. An expression that does not parse or a prefix without a namespace throws from the
// constructor, before `out` is assigned.
void create_expression(ClrHandle self, const PyStringArg* text, const VariantArg* resolver,
                       PyObjectOutArg* out) {
    // Called for its check alone: the object that creates an expression leaves no trace in it.
    checked_object(self);
    *out = object_out(std::make_shared<XPathExpression>(py::read_string(*text, "expression"),
                                                        scope_of(resolver_arg(resolver))));
}

// The new resolver shares ownership of the node and looks prefixes up through it.
void create_resolver(ClrHandle self, ClrHandle node, PyObjectOutArg* out) {
    checked_object(self);
    *out = object_out(std::make_shared<NodeResolver>(dom::hooks::node_arg(node, "nodeResolver")));
}

// A result made here, given as the result argument, is filled again and handed back; anything else there
// is not reused, and a new result is made, as the standard allows.
std::shared_ptr<XPathResult> reuse_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    // The argument may hold a value of another kind. A number fails the get_if, and an object of
    // another class fails the cast; either way the null pointer returned makes the evaluation
    // create a new result.
    py::Value value = py::read_variant(*arg);
    const auto* object = std::get_if<std::shared_ptr<Object>>(&value);
    return object ? std::dynamic_pointer_cast<XPathResult>(*object) : nullptr;
}

void evaluate(ClrHandle self, const PyStringArg* text, ClrHandle context, const VariantArg* resolver,
              std::int32_t type, const VariantArg* reuse, PyObjectOutArg* out) {
    checked_object(self);
    // The type and the context node are checked before the expression is parsed, so a call with
    // both a bad type and a malformed expression reports the type.
    const ResultType t = type_arg(type);
    std::shared_ptr<dom::Node> node = context_arg(context);
    // This expression lives for one call only; callers that repeat a query can keep one from
    // create_expression() and skip the parsing.
    XPathExpression expression(py::read_string(*text, "expression"), scope_of(resolver_arg(resolver)));
    *out = object_out(expression.evaluate(*node, t, reuse_arg(reuse)));
}

// The returned holder is a temporary in the getters below and lasts to the end of their statement,
// which covers the member call made through it.
Held<XPathResult> result(ClrHandle h) {
    return unwrap<XPathResult>(h);
}

} // namespace

// The Document entry points and the IXPathEvaluator ones share the same three helpers, so a change
// to a helper shows in both interfaces.
void dom_hook::Document_call_000_CreateExpression(ClrHandle self, const PyStringArg* expression,
                                                  const VariantArg* resolver, PyObjectOutArg* result) {
    create_expression(self, expression, resolver, result);
}
void dom_hook::Document_call_000_CreateNSResolver(ClrHandle self, ClrHandle node_resolver,
                                                  PyObjectOutArg* result) {
    create_resolver(self, node_resolver, result);
}
// `result` is the earlier result offered for refilling, while `result_` receives the outcome.
void dom_hook::Document_call_000_Evaluate(ClrHandle self, const PyStringArg* expression,
                                          ClrHandle context_node, const VariantArg* resolver,
                                          std::int32_t type, const VariantArg* result,
                                          PyObjectOutArg* result_) {
    evaluate(self, expression, context_node, resolver, type, result, result_);
}
void xpath_hook::IXPathEvaluator_call_000_CreateExpression(ClrHandle self, const PyStringArg* expression,
                                                           const VariantArg* resolver,
                                                           PyObjectOutArg* result) {
    create_expression(self, expression, resolver, result);
}
void xpath_hook::IXPathEvaluator_call_000_CreateNSResolver(ClrHandle self, ClrHandle node_resolver,
                                                           PyObjectOutArg* result) {
    create_resolver(self, node_resolver, result);
}
void xpath_hook::IXPathEvaluator_call_000_Evaluate(ClrHandle self, const PyStringArg* expression,
                                                   ClrHandle context_node, const VariantArg* resolver,
                                                   std::int32_t type, const VariantArg* result,
                                                   PyObjectOutArg* result_) {
    evaluate(self, expression, context_node, resolver, type, result, result_);
}
// No resolver is taken here, because the expression already carries the namespaces found when it
// was made.
void xpath_hook::IXPathExpression_call_000_Evaluate(ClrHandle self, ClrHandle context_node, std::int32_t type,
                                                    const VariantArg* result, PyObjectOutArg* result_) {
    std::shared_ptr<XPathExpression> expression = unwrap<XPathExpression>(self);
    const ResultType t = type_arg(type);
    *result_ = object_out(expression->evaluate(*context_arg(context_node), t, reuse_arg(result)));
}

ClrHandle xpath_hook::IXPathNamespace_get_OwnerElement(ClrHandle self) {
    return handle(unwrap<NamespaceNode>(self)->owner_element());
}

// scope_of() accepts a node as well as a NodeResolver, so either can stand as `self`. A null
// prefix is looked up as the empty one.
_object* xpath_hook::IXPathNSResolver_call_000_LookupNamespaceURI(ClrHandle self, const PyStringArg* a1) {
    NamespaceScope scope = scope_of(checked_object(self));
    std::optional<std::string> prefix = py::read_optional_string(*a1);
    return dom::hooks::opt_str(scope.lookup(prefix.value_or("")));
}

// Unlike the other result members called here, iterate_next() is not const: it moves a position
// kept in the result, which everyone holding that result shares.
ClrHandle xpath_hook::IXPathResult_call_000_IterateNext(ClrHandle self) {
    return handle(result(self)->iterate_next());
}
// The index goes on as given, so negative and too large ones are for snapshot_item() to handle.
ClrHandle xpath_hook::IXPathResult_call_000_SnapshotItem(ClrHandle self, std::int32_t index) {
    return handle(result(self)->snapshot_item(index));
}
// The braces compile without a cast because ResultType is unscoped and has std::int32_t as its
// underlying type.
std::int32_t xpath_hook::IXPathResult_get_ResultType(ClrHandle self) {
    return std::int32_t{result(self)->result_type()};
}
double xpath_hook::IXPathResult_get_NumberValue(ClrHandle self) {
    return result(self)->number_value();
}
// string_value() returns a reference, so the Python string has to be built within this statement,
// while the holder still exists.
_object* xpath_hook::IXPathResult_get_StringValue(ClrHandle self) {
    return py::make_str(result(self)->string_value());
}
bool xpath_hook::IXPathResult_get_BooleanValue(ClrHandle self) {
    return result(self)->boolean_value();
}
ClrHandle xpath_hook::IXPathResult_get_SingleNodeValue(ClrHandle self) {
    return handle(result(self)->single_node_value());
}
bool xpath_hook::IXPathResult_get_InvalidIteratorState(ClrHandle self) {
    return result(self)->invalid_iterator_state();
}
// A length read earlier stops being reliable once the same result is passed to another evaluation,
// which refills it in place.
std::int32_t xpath_hook::IXPathResult_get_SnapshotLength(ClrHandle self) {
    return result(self)->snapshot_length();
}
