// Entry points of Node and of the members its subclasses declare again (node name, type, value, text).
#include "standin/dom/hooks.h"
#include "standin_api/svg.dom/Attr.h"
#include "standin_api/svg.dom/CDATASection.h"
#include "standin_api/svg.dom/Comment.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/DocumentFragment.h"
#include "standin_api/svg.dom/DocumentType.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/EntityReference.h"
#include "standin_api/svg.dom/Node.h"
#include "standin_api/svg.dom/ProcessingInstruction.h"
#include "standin_api/svg.dom/Text.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;

namespace {

py::PyObj* node_name(ClrHandle h) {
    return guarded("Node.NodeName", kNoStr, [&] { return py::make_str(self(h)->node_name()); });
}

std::uint16_t node_type(ClrHandle h) {
    return guarded("Node.NodeType", std::uint16_t(0),
                   [&] { return static_cast<std::uint16_t>(self(h)->node_type()); });
}

py::PyObj* node_value(ClrHandle h) {
    return guarded("Node.NodeValue", kNoStr, [&] { return opt_str(self(h)->node_value()); });
}

void set_node_value(ClrHandle h, const PyStringArg* value) {
    guarded("Node.NodeValue", [&] { self(h)->set_node_value(py::read_optional_string(value)); });
}

py::PyObj* text_content(ClrHandle h) {
    return guarded("Node.TextContent", kNoStr, [&] { return opt_str(self(h)->text_content()); });
}

void set_text_content(ClrHandle h, const PyStringArg* value) {
    guarded("Node.TextContent", [&] { self(h)->set_text_content(py::read_optional_string(value)); });
}

// The name parts of elements, attributes and the other nodes that have some; null for every other node.
const QName* qname_of(const Node& node) {
    if (node.node_type() == NodeType::Element)
        return static_cast<const Element&>(node).name_ptr().get();
    if (node.node_type() == NodeType::Attribute)
        return &static_cast<const Attr&>(node).name();
    return node.name_parts();
}

py::PyObj* local_name(ClrHandle h) {
    return guarded("Node.LocalName", kNoStr, [&] {
        const QName* name = qname_of(*self(h));
        return name == nullptr ? nullptr : name_or_null(name->local_name);
    });
}

py::PyObj* namespace_uri(ClrHandle h) {
    return guarded("Node.NamespaceURI", kNoStr, [&] {
        const QName* name = qname_of(*self(h));
        return name == nullptr ? nullptr : name_or_null(name->namespace_uri);
    });
}

py::PyObj* prefix(ClrHandle h) {
    return guarded("Node.Prefix", kNoStr, [&] {
        const QName* name = qname_of(*self(h));
        return name == nullptr ? nullptr : name_or_null(name->prefix);
    });
}

} // namespace

extern "C" {

// Node type constants.
std::uint16_t pxs_F49E9026_Node_getsa_ELEMENT_NODE() {
    return 1;
}
std::uint16_t pxs_F49E9026_Node_getsa_ATTRIBUTE_NODE() {
    return 2;
}
std::uint16_t pxs_F49E9026_Node_getsa_TEXT_NODE() {
    return 3;
}
std::uint16_t pxs_F49E9026_Node_getsa_CDATA_SECTION_NODE() {
    return 4;
}
std::uint16_t pxs_F49E9026_Node_getsa_ENTITY_REFERENCE_NODE() {
    return 5;
}
std::uint16_t pxs_F49E9026_Node_getsa_ENTITY_NODE() {
    return 6;
}
std::uint16_t pxs_F49E9026_Node_getsa_PROCESSING_INSTRUCTION_NODE() {
    return 7;
}
std::uint16_t pxs_F49E9026_Node_getsa_COMMENT_NODE() {
    return 8;
}
std::uint16_t pxs_F49E9026_Node_getsa_DOCUMENT_NODE() {
    return 9;
}
std::uint16_t pxs_F49E9026_Node_getsa_DOCUMENT_TYPE_NODE() {
    return 10;
}
std::uint16_t pxs_F49E9026_Node_getsa_DOCUMENT_FRAGMENT_NODE() {
    return 11;
}
std::uint16_t pxs_F49E9026_Node_getsa_NOTATION_NODE() {
    return 12;
}

std::uint16_t pxs_F49E9026_Node_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_E3E8772F_Document_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_22F85ADC_Element_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_D7626A98_Attr_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_31B85ABD_Text_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_0F9D1884_Comment_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_666A3CC1_CDATASection_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_4F5AE708_ProcessingInstruction_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_9B70D18D_DocumentType_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_43B358F8_DocumentFragment_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}
std::uint16_t pxs_8402C244_EntityReference_get_NodeType(ClrHandle a0) {
    return node_type(a0);
}

_object* pxs_F49E9026_Node_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_E3E8772F_Document_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_22F85ADC_Element_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_D7626A98_Attr_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_31B85ABD_Text_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_0F9D1884_Comment_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_666A3CC1_CDATASection_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_4F5AE708_ProcessingInstruction_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_9B70D18D_DocumentType_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_43B358F8_DocumentFragment_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}
_object* pxs_8402C244_EntityReference_get_NodeName(ClrHandle a0) {
    return node_name(a0);
}

_object* pxs_F49E9026_Node_get_NodeValue(ClrHandle a0) {
    return node_value(a0);
}
_object* pxs_D7626A98_Attr_get_NodeValue(ClrHandle a0) {
    return node_value(a0);
}
_object* pxs_31B85ABD_Text_get_NodeValue(ClrHandle a0) {
    return node_value(a0);
}
_object* pxs_0F9D1884_Comment_get_NodeValue(ClrHandle a0) {
    return node_value(a0);
}
_object* pxs_4F5AE708_ProcessingInstruction_get_NodeValue(ClrHandle a0) {
    return node_value(a0);
}
void pxs_F49E9026_Node_set_NodeValue(ClrHandle a0, const PyStringArg* a1) {
    set_node_value(a0, a1);
}
void pxs_D7626A98_Attr_set_NodeValue(ClrHandle a0, const PyStringArg* a1) {
    set_node_value(a0, a1);
}
void pxs_31B85ABD_Text_set_NodeValue(ClrHandle a0, const PyStringArg* a1) {
    set_node_value(a0, a1);
}
void pxs_0F9D1884_Comment_set_NodeValue(ClrHandle a0, const PyStringArg* a1) {
    set_node_value(a0, a1);
}
void pxs_4F5AE708_ProcessingInstruction_set_NodeValue(ClrHandle a0, const PyStringArg* a1) {
    set_node_value(a0, a1);
}

_object* pxs_F49E9026_Node_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
_object* pxs_22F85ADC_Element_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
_object* pxs_D7626A98_Attr_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
_object* pxs_31B85ABD_Text_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
_object* pxs_0F9D1884_Comment_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
_object* pxs_4F5AE708_ProcessingInstruction_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
_object* pxs_43B358F8_DocumentFragment_get_TextContent(ClrHandle a0) {
    return text_content(a0);
}
void pxs_F49E9026_Node_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}
void pxs_22F85ADC_Element_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}
void pxs_D7626A98_Attr_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}
void pxs_31B85ABD_Text_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}
void pxs_0F9D1884_Comment_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}
void pxs_4F5AE708_ProcessingInstruction_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}
void pxs_43B358F8_DocumentFragment_set_TextContent(ClrHandle a0, const PyStringArg* a1) {
    set_text_content(a0, a1);
}

_object* pxs_F49E9026_Node_get_LocalName(ClrHandle a0) {
    return local_name(a0);
}
_object* pxs_22F85ADC_Element_get_LocalName(ClrHandle a0) {
    return local_name(a0);
}
_object* pxs_D7626A98_Attr_get_LocalName(ClrHandle a0) {
    return local_name(a0);
}
_object* pxs_F49E9026_Node_get_NamespaceURI(ClrHandle a0) {
    return namespace_uri(a0);
}
_object* pxs_22F85ADC_Element_get_NamespaceURI(ClrHandle a0) {
    return namespace_uri(a0);
}
_object* pxs_D7626A98_Attr_get_NamespaceURI(ClrHandle a0) {
    return namespace_uri(a0);
}
_object* pxs_F49E9026_Node_get_Prefix(ClrHandle a0) {
    return prefix(a0);
}
_object* pxs_22F85ADC_Element_get_Prefix(ClrHandle a0) {
    return prefix(a0);
}
_object* pxs_D7626A98_Attr_get_Prefix(ClrHandle a0) {
    return prefix(a0);
}

_object* pxs_F49E9026_Node_get_BaseURI(ClrHandle a0) {
    return guarded("Node.BaseURI", kNoStr, [&] {
        Document* document = self(a0)->owner_document();
        return document == nullptr ? nullptr : name_or_null(document->base_uri());
    });
}

ClrHandle pxs_F49E9026_Node_get_OwnerDocument(ClrHandle a0) {
    return guarded("Node.OwnerDocument", ClrHandle{}, [&]() -> ClrHandle {
        std::shared_ptr<Node> node = self(a0);
        if (node->node_type() == NodeType::Document)
            return nullptr;
        return handle(std::static_pointer_cast<Node>(node->owner_document_shared()));
    });
}

ClrHandle pxs_F49E9026_Node_get_ParentNode(ClrHandle a0) {
    return guarded("Node.ParentNode", ClrHandle{}, [&] { return handle(self(a0)->parent()); });
}

ClrHandle pxs_F49E9026_Node_get_ParentElement(ClrHandle a0) {
    return guarded("Node.ParentElement", ClrHandle{}, [&] { return handle(self(a0)->parent_element()); });
}

ClrHandle pxs_F49E9026_Node_get_FirstChild(ClrHandle a0) {
    return guarded("Node.FirstChild", ClrHandle{}, [&] { return handle(self(a0)->first_child()); });
}

ClrHandle pxs_F49E9026_Node_get_LastChild(ClrHandle a0) {
    return guarded("Node.LastChild", ClrHandle{}, [&] { return handle(self(a0)->last_child()); });
}

ClrHandle pxs_F49E9026_Node_get_PreviousSibling(ClrHandle a0) {
    return guarded("Node.PreviousSibling", ClrHandle{}, [&] { return handle(self(a0)->previous_sibling()); });
}

ClrHandle pxs_F49E9026_Node_get_NextSibling(ClrHandle a0) {
    return guarded("Node.NextSibling", ClrHandle{}, [&] { return handle(self(a0)->next_sibling()); });
}

bool pxs_F49E9026_Node_call_000_HasChildNodes(ClrHandle a0) {
    return guarded("Node.HasChildNodes", false, [&] { return self(a0)->first_child() != nullptr; });
}

bool pxs_F49E9026_Node_call_000_IsSameNode(ClrHandle a0, ClrHandle a1) {
    return guarded("Node.IsSameNode", false, [&] {
        std::shared_ptr<Node> node = self(a0);
        return a1 != nullptr && unwrap<Node>(a1).get() == node.get();
    });
}

ClrHandle pxs_F49E9026_Node_call_000_AppendChild(ClrHandle a0, ClrHandle a1) {
    return guarded("Node.AppendChild", ClrHandle{}, [&] {
        std::shared_ptr<Node> parent = self(a0);
        return handle(parent->append_child(node_arg(a1, "node")));
    });
}

ClrHandle pxs_F49E9026_Node_call_000_InsertBefore(ClrHandle a0, ClrHandle a1, ClrHandle a2) {
    return guarded("Node.InsertBefore", ClrHandle{}, [&] {
        std::shared_ptr<Node> parent = self(a0);
        std::shared_ptr<Node> child = unwrap_or_null<Node>(a2);
        return handle(parent->insert_before(node_arg(a1, "node"), child.get()));
    });
}

ClrHandle pxs_F49E9026_Node_call_000_ReplaceChild(ClrHandle a0, ClrHandle a1, ClrHandle a2) {
    return guarded("Node.ReplaceChild", ClrHandle{}, [&] {
        std::shared_ptr<Node> parent = self(a0);
        std::shared_ptr<Node> child = node_arg(a2, "child");
        return handle(parent->replace_child(node_arg(a1, "node"), child.get()));
    });
}

ClrHandle pxs_F49E9026_Node_call_000_RemoveChild(ClrHandle a0, ClrHandle a1) {
    return guarded("Node.RemoveChild", ClrHandle{}, [&] {
        std::shared_ptr<Node> parent = self(a0);
        std::shared_ptr<Node> child = node_arg(a1, "child");
        return handle(parent->remove_child(child.get()));
    });
}

} // extern "C"
