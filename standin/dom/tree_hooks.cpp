// Entry points over subtrees and the smaller node classes: cloning, importing, equality, normalising,
// namespace lookup, character data, doctypes, fragments, shadow roots and the DOM implementation.
#include "standin/dom/hooks.h"
#include "standin/dom/node_ops.h"
#include "standin/dom/xml_io.h"
#include "standin_api/svg.dom/Attr.h"
#include "standin_api/svg.dom/CharacterData.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/DocumentFragment.h"
#include "standin_api/svg.dom/DocumentType.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/INonDocumentTypeChildNode.h"
#include "standin_api/svg.dom/IParentNode.h"
#include "standin_api/svg.dom/Node.h"
#include "standin_api/svg.dom/ProcessingInstruction.h"
#include "standin_api/svg.dom/ShadowRoot.h"
#include "standin_api/svg.dom/Text.h"
#include "standin_types/svg.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;

namespace {

std::shared_ptr<Node> clone(ClrHandle h, bool deep) {
    std::shared_ptr<Node> node = self(h);
    if (node->node_type() == NodeType::Document)
        return clone_document(static_cast<const Document&>(*node), deep);
    std::shared_ptr<Document> document = node->owner_document_shared();
    if (!document)
        throw InvalidOperation("The node's document no longer exists.");
    return clone_node(*node, *document, deep);
}

std::shared_ptr<CharacterData> character_data(ClrHandle h) {
    return self<CharacterData>(h);
}

std::size_t offset_arg(std::int32_t value) {
    if (value < 0)
        throw_dom("IndexSizeError", "The offset is negative.");
    return static_cast<std::size_t>(value);
}

std::size_t count_arg(std::int32_t value) {
    if (value < 0)
        throw_dom("IndexSizeError", "The count is negative.");
    return static_cast<std::size_t>(value);
}

// Renames an element or attribute to a new prefix, with the checks of the namespaces recommendation.
void set_prefix(ClrHandle h, const PyStringArg* value) {
    std::shared_ptr<Node> node = self(h);
    std::string prefix = py::read_string_or_empty(value);
    const QName* name = nullptr;
    if (node->node_type() == NodeType::Element)
        name = static_cast<Element&>(*node).name_ptr().get();
    else if (node->node_type() == NodeType::Attribute)
        name = &static_cast<Attr&>(*node).name();
    if (name == nullptr)
        return; // setting the prefix of other nodes has no effect
    std::string qualified = prefix.empty() ? name->local_name : prefix + ":" + name->local_name;
    QNamePtr renamed = validate_and_extract(name->namespace_uri, qualified);
    if (node->node_type() == NodeType::Element)
        static_cast<Element&>(*node).set_name(std::move(renamed));
    else
        throw_dom("NoModificationAllowedError", "An attribute's prefix can't be changed.");
}

// The contiguous Text and CDATA siblings around a text node.
std::pair<Node*, Node*> text_run(Node& text) {
    auto is_text = [](const Node* n) {
        return n != nullptr && (n->node_type() == NodeType::Text || n->node_type() == NodeType::CDataSection);
    };
    Node* first = &text;
    while (is_text(first->previous_sibling()))
        first = first->previous_sibling();
    Node* last = &text;
    while (is_text(last->next_sibling()))
        last = last->next_sibling();
    return {first, last};
}

} // namespace

extern "C" {

ClrHandle pxs_F49E9026_Node_call_000_CloneNode(ClrHandle a0) {
    return guarded("Node.CloneNode", ClrHandle{}, [&] { return handle(clone(a0, false)); });
}

ClrHandle pxs_F49E9026_Node_call_001_CloneNode(ClrHandle a0, bool a1) {
    return guarded("Node.CloneNode", ClrHandle{}, [&] { return handle(clone(a0, a1)); });
}

ClrHandle pxs_E3E8772F_Document_call_000_ImportNode(ClrHandle a0, ClrHandle a1, bool a2) {
    return guarded("Document.ImportNode", ClrHandle{}, [&] {
        std::shared_ptr<Document> document = self<Document>(a0);
        return handle(import_node(*node_arg(a1, "node"), *document, a2));
    });
}

bool pxs_F49E9026_Node_call_000_IsEqualNode(ClrHandle a0, ClrHandle a1) {
    return guarded("Node.IsEqualNode", false, [&] {
        std::shared_ptr<Node> node = self(a0);
        std::shared_ptr<Node> other = unwrap_or_null<Node>(a1);
        return other != nullptr && is_equal_node(*node, *other);
    });
}

void pxs_F49E9026_Node_call_000_Normalize(ClrHandle a0) {
    guarded("Node.Normalize", [&] { normalize(*self(a0)); });
}

_object* pxs_F49E9026_Node_call_000_LookupPrefix(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Node.LookupPrefix", kNoStr,
                   [&] { return opt_str(lookup_prefix(*self(a0), py::read_optional_string(a1))); });
}

_object* pxs_F49E9026_Node_call_000_LookupNamespaceURI(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Node.LookupNamespaceURI", kNoStr, [&] {
        std::optional<std::string> prefix = py::read_optional_string(a1);
        if (prefix && prefix->empty())
            prefix.reset();
        return opt_str(lookup_namespace_uri(*self(a0), prefix));
    });
}

bool pxs_F49E9026_Node_call_000_IsDefaultNamespace(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Node.IsDefaultNamespace", false, [&] {
        std::optional<std::string> ns = py::read_optional_string(a1);
        if (ns && ns->empty())
            ns.reset();
        return lookup_namespace_uri(*self(a0), std::nullopt) == ns;
    });
}

void pxs_F49E9026_Node_set_Prefix(ClrHandle a0, const PyStringArg* a1) {
    guarded("Node.Prefix", [&] { set_prefix(a0, a1); });
}
void pxs_22F85ADC_Element_set_Prefix(ClrHandle a0, const PyStringArg* a1) {
    guarded("Element.Prefix", [&] { set_prefix(a0, a1); });
}
void pxs_D7626A98_Attr_set_Prefix(ClrHandle a0, const PyStringArg* a1) {
    guarded("Attr.Prefix", [&] { set_prefix(a0, a1); });
}

// CharacterData

_object* pxs_E59256DC_CharacterData_get_Data(ClrHandle a0) {
    return guarded("CharacterData.Data", kNoStr, [&] { return py::make_str(character_data(a0)->data()); });
}

void pxs_E59256DC_CharacterData_set_Data(ClrHandle a0, const PyStringArg* a1) {
    guarded("CharacterData.Data",
            [&] { character_data(a0)->set_data(py::read_optional_string(a1).value_or("")); });
}

std::int32_t pxs_E59256DC_CharacterData_get_Length(ClrHandle a0) {
    return guarded("CharacterData.Length", std::int32_t(0),
                   [&] { return static_cast<std::int32_t>(character_data(a0)->length()); });
}

_object* pxs_E59256DC_CharacterData_call_000_SubstringData(ClrHandle a0, std::int32_t a1, std::int32_t a2) {
    return guarded("CharacterData.SubstringData", kNoStr, [&] {
        return py::make_str(character_data(a0)->substring_data(offset_arg(a1), count_arg(a2)));
    });
}

void pxs_E59256DC_CharacterData_call_000_AppendData(ClrHandle a0, const PyStringArg* a1) {
    guarded("CharacterData.AppendData",
            [&] { character_data(a0)->append_data(py::read_optional_string(a1).value_or("")); });
}

void pxs_E59256DC_CharacterData_call_000_InsertData(ClrHandle a0, std::int32_t a1, const PyStringArg* a2) {
    guarded("CharacterData.InsertData", [&] {
        character_data(a0)->insert_data(offset_arg(a1), py::read_optional_string(a2).value_or(""));
    });
}

void pxs_E59256DC_CharacterData_call_000_DeleteData(ClrHandle a0, std::int32_t a1, std::int32_t a2) {
    guarded("CharacterData.DeleteData",
            [&] { character_data(a0)->delete_data(offset_arg(a1), count_arg(a2)); });
}

void pxs_E59256DC_CharacterData_call_000_ReplaceData(ClrHandle a0, std::int32_t a1, std::int32_t a2,
                                                     const PyStringArg* a3) {
    guarded("CharacterData.ReplaceData", [&] {
        character_data(a0)->replace_data(offset_arg(a1), count_arg(a2),
                                         py::read_optional_string(a3).value_or(""));
    });
}

ClrHandle pxs_31B85ABD_Text_call_000_SplitText(ClrHandle a0, std::int32_t a1) {
    return guarded("Text.SplitText", ClrHandle{}, [&] {
        std::shared_ptr<Text> text = self<Text>(a0);
        const std::size_t offset = offset_arg(a1);
        if (offset > text->length())
            throw_dom("IndexSizeError", "The offset is past the end of the data.");
        std::shared_ptr<Document> document = text->owner_document_shared();
        if (!document)
            throw InvalidOperation("The node's document no longer exists.");
        std::string tail = text->substring_data(offset, text->length() - offset);
        std::shared_ptr<Node> split =
            text->node_type() == NodeType::CDataSection
                ? std::static_pointer_cast<Node>(document->create_cdata_section(tail))
                : document->create_text_node(tail);
        if (Node* parent = text->parent())
            parent->insert_before(split, text->next_sibling());
        text->delete_data(offset, text->length() - offset);
        return handle(split);
    });
}

_object* pxs_31B85ABD_Text_get_WholeText(ClrHandle a0) {
    return guarded("Text.WholeText", kNoStr, [&] {
        std::shared_ptr<Text> text = self<Text>(a0);
        auto [first, last] = text_run(*text);
        std::string whole;
        for (Node* n = first;; n = n->next_sibling()) {
            whole += static_cast<CharacterData*>(n)->data();
            if (n == last)
                break;
        }
        return py::make_str(whole);
    });
}

ClrHandle pxs_31B85ABD_Text_call_000_ReplaceWholeText(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Text.ReplaceWholeText", ClrHandle{}, [&]() -> ClrHandle {
        std::shared_ptr<Text> text = self<Text>(a0);
        auto [first, last] = text_run(*text);
        if (Node* parent = text->parent()) {
            Node* n = first;
            while (true) {
                Node* next = n == last ? nullptr : n->next_sibling();
                if (n != text.get())
                    parent->remove_child(n);
                if (next == nullptr)
                    break;
                n = next;
            }
        }
        std::string content = py::read_optional_string(a1).value_or("");
        if (content.empty()) {
            text->remove();
            return nullptr;
        }
        text->set_data(std::move(content));
        return handle(std::static_pointer_cast<Node>(text));
    });
}

bool pxs_31B85ABD_Text_get_IsElementContentWhitespace(ClrHandle a0) {
    return guarded("Text.IsElementContentWhitespace", false, [&] {
        const std::string& data = self<Text>(a0)->data();
        return data.find_first_not_of(" \t\r\n") == std::string::npos;
    });
}

_object* pxs_4F5AE708_ProcessingInstruction_get_Target(ClrHandle a0) {
    return guarded("ProcessingInstruction.Target", kNoStr,
                   [&] { return py::make_str(self<ProcessingInstruction>(a0)->target()); });
}

// DocumentType

ClrHandle pxs_9B70D18D_DocumentType_ctor_000_DocumentType(const PyStringArg* a0, const PyStringArg* a1,
                                                          const PyStringArg* a2, const PyStringArg* a3,
                                                          ClrHandle a4) {
    return guarded("DocumentType..ctor", ClrHandle{}, [&] {
        std::string name = py::read_string(a0, "name");
        std::shared_ptr<Document> document = node_arg<Document>(a4, "ownerDocument");
        if (!is_valid_qname(name))
            throw_dom("InvalidCharacterError", "'" + name + "' is not a valid doctype name.");
        return handle(document->create_document_type(name, py::read_optional_string(a1).value_or(""),
                                                     py::read_optional_string(a2).value_or(""),
                                                     py::read_optional_string(a3).value_or("")));
    });
}

_object* pxs_9B70D18D_DocumentType_get_Name(ClrHandle a0) {
    return guarded("DocumentType.Name", kNoStr, [&] { return py::make_str(self<DocumentType>(a0)->name()); });
}
_object* pxs_9B70D18D_DocumentType_get_PublicId(ClrHandle a0) {
    return guarded("DocumentType.PublicId", kNoStr,
                   [&] { return py::make_str(self<DocumentType>(a0)->public_id()); });
}
_object* pxs_9B70D18D_DocumentType_get_SystemId(ClrHandle a0) {
    return guarded("DocumentType.SystemId", kNoStr,
                   [&] { return py::make_str(self<DocumentType>(a0)->system_id()); });
}
_object* pxs_9B70D18D_DocumentType_get_InternalSubset(ClrHandle a0) {
    return guarded("DocumentType.InternalSubset", kNoStr,
                   [&] { return name_or_null(self<DocumentType>(a0)->internal_subset()); });
}

// DocumentFragment and ShadowRoot

_object* pxs_43B358F8_DocumentFragment_get_InnerHTML(ClrHandle a0) {
    return guarded("DocumentFragment.InnerHTML", kNoStr,
                   [&] { return py::make_str(serialize_children(*self<DocumentFragment>(a0))); });
}

void pxs_43B358F8_DocumentFragment_set_InnerHTML(ClrHandle a0, const PyStringArg* a1) {
    guarded("DocumentFragment.InnerHTML", [&] {
        std::shared_ptr<DocumentFragment> fragment = self<DocumentFragment>(a0);
        // Markup is read in the context of the host for a shadow root, else with no namespaces in scope.
        auto* root = dynamic_cast<ShadowRoot*>(fragment.get());
        std::shared_ptr<Document> document = fragment->owner_document_shared();
        if (!document)
            throw InvalidOperation("The node's document no longer exists.");
        std::shared_ptr<Element> context;
        if (root != nullptr && root->host() != nullptr)
            context = std::static_pointer_cast<Element>(root->host()->shared());
        else
            context = document->make_element(make_qname({}, {}, "fragment"));
        std::shared_ptr<DocumentFragment> parsed =
            parse_fragment(py::read_optional_string(a1).value_or(""), *context);
        fragment->replace_all(parsed);
    });
}

_object* pxs_43B358F8_DocumentFragment_get_OuterHTML(ClrHandle a0) {
    return pxs_43B358F8_DocumentFragment_get_InnerHTML(a0);
}

void pxs_43B358F8_DocumentFragment_set_OuterHTML(ClrHandle a0, const PyStringArg* a1) {
    guarded("DocumentFragment.OuterHTML", [&]() {
        self<DocumentFragment>(a0);
        (void)a1;
        throw_dom("NoModificationAllowedError", "A fragment has no parent to replace it in.");
    });
}

ClrHandle pxs_43B358F8_DocumentFragment_get_FirstElementChild(ClrHandle a0) {
    return guarded("DocumentFragment.FirstElementChild", ClrHandle{},
                   [&] { return handle(first_element_child(*self<DocumentFragment>(a0))); });
}
ClrHandle pxs_43B358F8_DocumentFragment_get_LastElementChild(ClrHandle a0) {
    return guarded("DocumentFragment.LastElementChild", ClrHandle{},
                   [&] { return handle(last_element_child(*self<DocumentFragment>(a0))); });
}
ClrHandle pxs_43B358F8_DocumentFragment_get_PreviousElementSibling(ClrHandle a0) {
    return guarded("DocumentFragment.PreviousElementSibling", ClrHandle{},
                   [&] { return handle(previous_element_sibling(*self<DocumentFragment>(a0))); });
}
ClrHandle pxs_43B358F8_DocumentFragment_get_NextElementSibling(ClrHandle a0) {
    return guarded("DocumentFragment.NextElementSibling", ClrHandle{},
                   [&] { return handle(next_element_sibling(*self<DocumentFragment>(a0))); });
}
std::int32_t pxs_43B358F8_DocumentFragment_get_ChildElementCount(ClrHandle a0) {
    return guarded("DocumentFragment.ChildElementCount", std::int32_t(0),
                   [&] { return child_element_count(*self<DocumentFragment>(a0)); });
}

ClrHandle pxs_E9E4D4A6_IParentNode_get_FirstElementChild(ClrHandle a0) {
    return guarded("IParentNode.FirstElementChild", ClrHandle{},
                   [&] { return handle(first_element_child(*self(a0))); });
}
ClrHandle pxs_E9E4D4A6_IParentNode_get_LastElementChild(ClrHandle a0) {
    return guarded("IParentNode.LastElementChild", ClrHandle{},
                   [&] { return handle(last_element_child(*self(a0))); });
}
std::int32_t pxs_E9E4D4A6_IParentNode_get_ChildElementCount(ClrHandle a0) {
    return guarded("IParentNode.ChildElementCount", std::int32_t(0),
                   [&] { return child_element_count(*self(a0)); });
}
ClrHandle pxs_3F37262C_INonDocumentTypeChildNode_get_PreviousElementSibling(ClrHandle a0) {
    return guarded("INonDocumentTypeChildNode.PreviousElementSibling", ClrHandle{},
                   [&] { return handle(previous_element_sibling(*self(a0))); });
}
ClrHandle pxs_3F37262C_INonDocumentTypeChildNode_get_NextElementSibling(ClrHandle a0) {
    return guarded("INonDocumentTypeChildNode.NextElementSibling", ClrHandle{},
                   [&] { return handle(next_element_sibling(*self(a0))); });
}

ClrHandle pxs_22F85ADC_Element_call_000_AttachShadow(ClrHandle a0, std::int32_t a1) {
    return guarded("Element.AttachShadow", ClrHandle{}, [&] {
        std::shared_ptr<Element> host = self<Element>(a0);
        const auto mode = static_cast<ShadowRoot::Mode>(checked_enum(a1, 0, 1, "mode"));
        if (host->shadow_root())
            throw_dom("NotSupportedError", "The element already has a shadow root.");
        auto root = std::make_shared<ShadowRoot>(host->owner_document_shared(), host.get(), mode);
        host->set_shadow_root(root);
        return handle(std::static_pointer_cast<Node>(root));
    });
}

ClrHandle pxs_22F85ADC_Element_get_ShadowRoot(ClrHandle a0) {
    return guarded("Element.ShadowRoot", ClrHandle{}, [&]() -> ClrHandle {
        std::shared_ptr<Node> root = self<Element>(a0)->shadow_root();
        // A closed shadow root is not reachable from its host.
        auto* shadow = static_cast<ShadowRoot*>(root.get());
        if (shadow == nullptr || shadow->mode() == ShadowRoot::Mode::Closed)
            return nullptr;
        return handle(root);
    });
}

std::int32_t pxs_34D417E2_ShadowRoot_get_Mode(ClrHandle a0) {
    return guarded("ShadowRoot.Mode", std::int32_t(0),
                   [&] { return static_cast<std::int32_t>(self<ShadowRoot>(a0)->mode()); });
}

ClrHandle pxs_34D417E2_ShadowRoot_get_Host(ClrHandle a0) {
    return guarded("ShadowRoot.Host", ClrHandle{}, [&] { return handle(self<ShadowRoot>(a0)->host()); });
}

} // extern "C"
