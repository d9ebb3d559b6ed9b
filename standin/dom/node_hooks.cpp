// Entry points of Node. The members that its subclasses declare again (node name, type, value, text) reach
// these hooks too.
#include "standin/dom/hooks.h"
#include "standin_api/svg.dom/Node.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

// The name parts of elements, attributes and the other nodes that have some; null for every other node.
const QName* qname_of(const Node& node) {
    // The pointer handed back borrows the name from the node and owns nothing, so it is good only
    // while the node keeps that name. Elements and attributes are asked through their own classes,
    // and name_parts answers for the rest.
    if (node.node_type() == NodeType::Element)
        return static_cast<const Element&>(node).name_ptr().get();
    if (node.node_type() == NodeType::Attribute)
        return &static_cast<const Attr&>(node).name();
    return node.name_parts();
}

} // namespace

// Node type constants.
std::uint16_t dom_hook::Node_getsa_ELEMENT_NODE() {
    // Node_get_NodeType gives out the enum's value by a plain cast, with no table between, so
    // these constants and the values of NodeType have to agree.
    return 1;
}
std::uint16_t dom_hook::Node_getsa_ATTRIBUTE_NODE() {
    return 2;
}
std::uint16_t dom_hook::Node_getsa_TEXT_NODE() {
    return 3;
}
std::uint16_t dom_hook::Node_getsa_CDATA_SECTION_NODE() {
    return 4;
}
std::uint16_t dom_hook::Node_getsa_ENTITY_REFERENCE_NODE() {
    return 5;
}
std::uint16_t dom_hook::Node_getsa_ENTITY_NODE() {
    return 6;
}
std::uint16_t dom_hook::Node_getsa_PROCESSING_INSTRUCTION_NODE() {
    return 7;
}
std::uint16_t dom_hook::Node_getsa_COMMENT_NODE() {
    return 8;
}
std::uint16_t dom_hook::Node_getsa_DOCUMENT_NODE() {
    return 9;
}
std::uint16_t dom_hook::Node_getsa_DOCUMENT_TYPE_NODE() {
    return 10;
}
std::uint16_t dom_hook::Node_getsa_DOCUMENT_FRAGMENT_NODE() {
    return 11;
}
std::uint16_t dom_hook::Node_getsa_NOTATION_NODE() {
    return 12;
}

std::uint16_t dom_hook::Node_get_NodeType(ClrHandle self) {
    return static_cast<std::uint16_t>(unwrap<Node>(self)->node_type());
}

_object* dom_hook::Node_get_NodeName(ClrHandle self) {
    return py::make_str(unwrap<Node>(self)->node_name());
}

_object* dom_hook::Node_get_NodeValue(ClrHandle self) {
    // A value may be absent where a node name may not, hence opt_str here and make_str above.
    return opt_str(unwrap<Node>(self)->node_value());
}
void dom_hook::Node_set_NodeValue(ClrHandle self, const PyStringArg* value) {
    // An absent argument goes on to the node as absent; it is not turned into an empty string on
    // the way.
    unwrap<Node>(self)->set_node_value(py::read_optional_string(value));
}

_object* dom_hook::Node_get_TextContent(ClrHandle self) {
    return opt_str(unwrap<Node>(self)->text_content());
}
void dom_hook::Node_set_TextContent(ClrHandle self, const PyStringArg* value) {
    unwrap<Node>(self)->set_text_content(py::read_optional_string(value));
}

_object* dom_hook::Node_get_LocalName(ClrHandle self) {
    const QName* name = qname_of(*unwrap<Node>(self));
    // Null stands here for a node that has no name parts at all; for the others name_or_null
    // decides how the single part is given out.
    return name == nullptr ? nullptr : name_or_null(name->local_name);
}
_object* dom_hook::Node_get_NamespaceURI(ClrHandle self) {
    const QName* name = qname_of(*unwrap<Node>(self));
    return name == nullptr ? nullptr : name_or_null(name->namespace_uri);
}
_object* dom_hook::Node_get_Prefix(ClrHandle self) {
    const QName* name = qname_of(*unwrap<Node>(self));
    return name == nullptr ? nullptr : name_or_null(name->prefix);
}

_object* dom_hook::Node_get_BaseURI(ClrHandle self) {
    // The address is the document's own: neither the node nor its ancestors are consulted, so an
    // xml:base attribute changes nothing here.
    Document* document = unwrap<Node>(self)->owner_document();
    return document == nullptr ? nullptr : name_or_null(document->base_uri());
}

ClrHandle dom_hook::Node_get_OwnerDocument(ClrHandle self) {
    std::shared_ptr<Node> node = unwrap<Node>(self);
    // In DOM a document has no owner document, so this is settled before the node is asked for
    // one.
    if (node->node_type() == NodeType::Document)
        return nullptr;
    return handle(std::static_pointer_cast<Node>(node->owner_document_shared()));
}

ClrHandle dom_hook::Node_get_ParentNode(ClrHandle self) {
    // A node without a parent passes a null pointer on to handle, as happens below when there is
    // no first child or next sibling.
    return handle(unwrap<Node>(self)->parent());
}

ClrHandle dom_hook::Node_get_ParentElement(ClrHandle self) {
    return handle(unwrap<Node>(self)->parent_element());
}

ClrHandle dom_hook::Node_get_FirstChild(ClrHandle self) {
    return handle(unwrap<Node>(self)->first_child());
}

ClrHandle dom_hook::Node_get_LastChild(ClrHandle self) {
    return handle(unwrap<Node>(self)->last_child());
}

ClrHandle dom_hook::Node_get_PreviousSibling(ClrHandle self) {
    return handle(unwrap<Node>(self)->previous_sibling());
}

ClrHandle dom_hook::Node_get_NextSibling(ClrHandle self) {
    return handle(unwrap<Node>(self)->next_sibling());
}

bool dom_hook::Node_call_000_HasChildNodes(ClrHandle self) {
    return unwrap<Node>(self)->first_child() != nullptr;
}

bool dom_hook::Node_call_000_IsSameNode(ClrHandle self, ClrHandle other_node) {
    std::shared_ptr<Node> node = unwrap<Node>(self);
    // Null is ruled out first, so it is never unwrapped. The nodes' addresses are compared rather
    // than the handles, so the answer doesn't rest on the two handles being equal.
    return other_node != nullptr && unwrap<Node>(other_node).get() == node.get();
}

ClrHandle dom_hook::Node_call_000_AppendChild(ClrHandle self, ClrHandle node) {
    std::shared_ptr<Node> parent = unwrap<Node>(self);
    return handle(parent->append_child(node_arg(node, "node")));
}

ClrHandle dom_hook::Node_call_000_InsertBefore(ClrHandle self, ClrHandle node, ClrHandle child) {
    std::shared_ptr<Node> parent = unwrap<Node>(self);
    // A null child is allowed and arrives as a null pointer, which in DOM's insertBefore stands
    // for the end of the list.
    std::shared_ptr<Node> before = unwrap_or_null<Node>(child);
    return handle(parent->insert_before(node_arg(node, "node"), before.get()));
}

ClrHandle dom_hook::Node_call_000_ReplaceChild(ClrHandle self, ClrHandle node, ClrHandle child) {
    std::shared_ptr<Node> parent = unwrap<Node>(self);
    // The child is checked in a statement of its own, ahead of the new node. The local also holds
    // the old child for the whole call, since replace_child gets only a raw pointer.
    std::shared_ptr<Node> old_child = node_arg(child, "child");
    return handle(parent->replace_child(node_arg(node, "node"), old_child.get()));
}

ClrHandle dom_hook::Node_call_000_RemoveChild(ClrHandle self, ClrHandle child) {
    std::shared_ptr<Node> parent = unwrap<Node>(self);
    // The temporary from node_arg lives to the end of the full expression, so the raw pointer
    // taken from it holds good until handle has wrapped the result.
    return handle(parent->remove_child(node_arg(child, "child").get()));
}
