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
using dom::hooks::handle;

namespace {

void write(PyObjectOutArg* out, std::shared_ptr<Object> object) {
    const std::int64_t key = object ? object->type().key : 0;
    *out = PyObjectOutArg{object ? make_handle(std::move(object)) : nullptr, key};
}

std::shared_ptr<Object> resolver_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return checked_object(arg->value);
}

ResultType type_arg(std::int32_t type) {
    return static_cast<ResultType>(checked_enum(type, Any, FirstOrderedNode, "type"));
}

std::shared_ptr<dom::Node> context_arg(ClrHandle h) {
    return dom::hooks::node_arg(h, "contextNode");
}

void create_expression(ClrHandle self, const PyStringArg* text, const VariantArg* resolver,
                       PyObjectOutArg* out) {
    checked_object(self);
    write(out, std::make_shared<XPathExpression>(py::read_string(*text, "expression"),
                                                 scope_of(resolver_arg(resolver))));
}

void create_resolver(ClrHandle self, ClrHandle node, PyObjectOutArg* out) {
    checked_object(self);
    write(out, std::make_shared<NodeResolver>(dom::hooks::node_arg(node, "nodeResolver")));
}

// A result made here, given as the result argument, is filled again and handed back; anything else there
// is not reused, and a new result is made, as the standard allows.
std::shared_ptr<XPathResult> reuse_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    py::Value value = py::read_variant(*arg);
    const auto* object = std::get_if<std::shared_ptr<Object>>(&value);
    return object ? std::dynamic_pointer_cast<XPathResult>(*object) : nullptr;
}

void evaluate(ClrHandle self, const PyStringArg* text, ClrHandle context, const VariantArg* resolver,
              std::int32_t type, const VariantArg* reuse, PyObjectOutArg* out) {
    checked_object(self);
    const ResultType t = type_arg(type);
    std::shared_ptr<dom::Node> node = context_arg(context);
    XPathExpression expression(py::read_string(*text, "expression"), scope_of(resolver_arg(resolver)));
    write(out, expression.evaluate(*node, t, reuse_arg(reuse)));
}

std::shared_ptr<XPathResult> result(ClrHandle h) {
    return unwrap<XPathResult>(h);
}

} // namespace

extern "C" {

void pxs_E3E8772F_Document_call_000_CreateExpression(ClrHandle a0, const PyStringArg* a1,
                                                     const VariantArg* a2, PyObjectOutArg* a3) {
    guarded("Document.CreateExpression", [&] { create_expression(a0, a1, a2, a3); });
}
void pxs_E3E8772F_Document_call_000_CreateNSResolver(ClrHandle a0, ClrHandle a1, PyObjectOutArg* a2) {
    guarded("Document.CreateNSResolver", [&] { create_resolver(a0, a1, a2); });
}
void pxs_E3E8772F_Document_call_000_Evaluate(ClrHandle a0, const PyStringArg* a1, ClrHandle a2,
                                             const VariantArg* a3, std::int32_t a4, const VariantArg* a5,
                                             PyObjectOutArg* a6) {
    guarded("Document.Evaluate", [&] { evaluate(a0, a1, a2, a3, a4, a5, a6); });
}
void pxs_58B67252_IXPathEvaluator_call_000_CreateExpression(ClrHandle a0, const PyStringArg* a1,
                                                            const VariantArg* a2, PyObjectOutArg* a3) {
    guarded("IXPathEvaluator.CreateExpression", [&] { create_expression(a0, a1, a2, a3); });
}
void pxs_58B67252_IXPathEvaluator_call_000_CreateNSResolver(ClrHandle a0, ClrHandle a1, PyObjectOutArg* a2) {
    guarded("IXPathEvaluator.CreateNSResolver", [&] { create_resolver(a0, a1, a2); });
}
void pxs_58B67252_IXPathEvaluator_call_000_Evaluate(ClrHandle a0, const PyStringArg* a1, ClrHandle a2,
                                                    const VariantArg* a3, std::int32_t a4,
                                                    const VariantArg* a5, PyObjectOutArg* a6) {
    guarded("IXPathEvaluator.Evaluate", [&] { evaluate(a0, a1, a2, a3, a4, a5, a6); });
}
void pxs_B996DF0C_IXPathExpression_call_000_Evaluate(ClrHandle a0, ClrHandle a1, std::int32_t a2,
                                                     const VariantArg* a3, PyObjectOutArg* a4) {
    guarded("IXPathExpression.Evaluate", [&] {
        std::shared_ptr<XPathExpression> expression = unwrap<XPathExpression>(a0);
        const ResultType t = type_arg(a2);
        write(a4, expression->evaluate(*context_arg(a1), t, reuse_arg(a3)));
    });
}

ClrHandle pxs_30138E34_IXPathNamespace_get_OwnerElement(ClrHandle a0) {
    return guarded("IXPathNamespace.OwnerElement", ClrHandle{},
                   [&] { return handle(unwrap<NamespaceNode>(a0)->owner_element()); });
}

_object* pxs_A8DBAE79_IXPathNSResolver_call_000_LookupNamespaceURI(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IXPathNSResolver.LookupNamespaceURI", kNoStr, [&] {
        NamespaceScope scope = scope_of(checked_object(a0));
        std::optional<std::string> prefix = py::read_optional_string(*a1);
        return dom::hooks::opt_str(scope.lookup(prefix.value_or("")));
    });
}

ClrHandle pxs_529A189B_IXPathResult_call_000_IterateNext(ClrHandle a0) {
    return guarded("IXPathResult.IterateNext", ClrHandle{},
                   [&] { return handle(result(a0)->iterate_next()); });
}
ClrHandle pxs_529A189B_IXPathResult_call_000_SnapshotItem(ClrHandle a0, std::int32_t a1) {
    return guarded("IXPathResult.SnapshotItem", ClrHandle{},
                   [&] { return handle(result(a0)->snapshot_item(a1)); });
}
std::int32_t pxs_529A189B_IXPathResult_get_ResultType(ClrHandle a0) {
    return guarded("IXPathResult.ResultType", std::int32_t{},
                   [&] { return std::int32_t{result(a0)->result_type()}; });
}
double pxs_529A189B_IXPathResult_get_NumberValue(ClrHandle a0) {
    return guarded("IXPathResult.NumberValue", 0.0, [&] { return result(a0)->number_value(); });
}
_object* pxs_529A189B_IXPathResult_get_StringValue(ClrHandle a0) {
    return guarded("IXPathResult.StringValue", kNoStr,
                   [&] { return py::make_str(result(a0)->string_value()); });
}
bool pxs_529A189B_IXPathResult_get_BooleanValue(ClrHandle a0) {
    return guarded("IXPathResult.BooleanValue", false, [&] { return result(a0)->boolean_value(); });
}
ClrHandle pxs_529A189B_IXPathResult_get_SingleNodeValue(ClrHandle a0) {
    return guarded("IXPathResult.SingleNodeValue", ClrHandle{},
                   [&] { return handle(result(a0)->single_node_value()); });
}
bool pxs_529A189B_IXPathResult_get_InvalidIteratorState(ClrHandle a0) {
    return guarded("IXPathResult.InvalidIteratorState", false,
                   [&] { return result(a0)->invalid_iterator_state(); });
}
std::int32_t pxs_529A189B_IXPathResult_get_SnapshotLength(ClrHandle a0) {
    return guarded("IXPathResult.SnapshotLength", std::int32_t{},
                   [&] { return result(a0)->snapshot_length(); });
}

} // extern "C"
