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
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

std::shared_ptr<Node> clone(ClrHandle h, bool deep) {
    std::shared_ptr<Node> node = unwrap<Node>(h);
    if (node->node_type() == NodeType::Document)
        return clone_document(static_cast<const Document&>(*node), deep);
    // A shadow root belongs to its host alone: a copy would be a fragment that passes for it.
    if (dynamic_cast<const ShadowRoot*>(node.get()) != nullptr)
        throw_dom("NotSupportedError", "A shadow root can't be cloned.");
    std::shared_ptr<Document> document = node->owner_document_shared();
    if (!document)
        throw InvalidOperation("The node's document no longer exists.");
    return clone_node(*node, *document, deep);
}

Held<CharacterData> character_data(ClrHandle h) {
    return unwrap<CharacterData>(h);
}

std::size_t offset_arg(std::int32_t value) {
    if (value < 0)
        throw_dom("IndexSizeError", "The offset is negative.");
    return static_cast<std::size_t>(value);
}

// The standard's count is unsigned: a negative one, read as such, reaches past any data, so its range runs
// to the end.
std::size_t count_arg(std::int32_t value) {
    return value < 0 ? SIZE_MAX : static_cast<std::size_t>(value);
}

// Renames an element or attribute to a new prefix, with the checks of the namespaces recommendation.
void set_prefix(ClrHandle h, const PyStringArg* value) {
    std::shared_ptr<Node> node = unwrap<Node>(h);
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

ClrHandle dom_hook::Node_call_000_CloneNode(ClrHandle self) {
    return handle(clone(self, false));
}

ClrHandle dom_hook::Node_call_001_CloneNode(ClrHandle self, bool deep) {
    return handle(clone(self, deep));
}

ClrHandle dom_hook::Document_call_000_ImportNode(ClrHandle self, ClrHandle imported_node, bool deep) {
    std::shared_ptr<Document> document = unwrap<Document>(self);
    return handle(import_node(*node_arg(imported_node, "node"), *document, deep));
}

bool dom_hook::Node_call_000_IsEqualNode(ClrHandle self, ClrHandle other_node) {
    std::shared_ptr<Node> node = unwrap<Node>(self);
    std::shared_ptr<Node> other = unwrap_or_null<Node>(other_node);
    return other != nullptr && is_equal_node(*node, *other);
}

void dom_hook::Node_call_000_Normalize(ClrHandle self) {
    normalize(*unwrap<Node>(self));
}

_object* dom_hook::Node_call_000_LookupPrefix(ClrHandle self, const PyStringArg* namespace_uri) {
    return opt_str(lookup_prefix(*unwrap<Node>(self), py::read_optional_string(namespace_uri)));
}

_object* dom_hook::Node_call_000_LookupNamespaceURI(ClrHandle self, const PyStringArg* prefix) {
    std::optional<std::string> text = py::read_optional_string(prefix);
    if (text && text->empty())
        text.reset();
    return opt_str(lookup_namespace_uri(*unwrap<Node>(self), text));
}

bool dom_hook::Node_call_000_IsDefaultNamespace(ClrHandle self, const PyStringArg* namespace_uri) {
    std::optional<std::string> ns = py::read_optional_string(namespace_uri);
    if (ns && ns->empty())
        ns.reset();
    return lookup_namespace_uri(*unwrap<Node>(self), std::nullopt) == ns;
}

void dom_hook::Node_set_Prefix(ClrHandle self, const PyStringArg* value) {
    set_prefix(self, value);
}
void dom_hook::Element_set_Prefix(ClrHandle self, const PyStringArg* value) {
    set_prefix(self, value);
}
void dom_hook::Attr_set_Prefix(ClrHandle self, const PyStringArg* value) {
    set_prefix(self, value);
}

// CharacterData

_object* dom_hook::CharacterData_get_Data(ClrHandle self) {
    return py::make_str(character_data(self)->data());
}

void dom_hook::CharacterData_set_Data(ClrHandle self, const PyStringArg* value) {
    character_data(self)->set_data(py::read_optional_string(value).value_or(""));
}

std::int32_t dom_hook::CharacterData_get_Length(ClrHandle self) {
    return static_cast<std::int32_t>(character_data(self)->length());
}

_object* dom_hook::CharacterData_call_000_SubstringData(ClrHandle self, std::int32_t offset,
                                                        std::int32_t count) {
    return py::make_str(character_data(self)->substring_data(offset_arg(offset), count_arg(count)));
}

void dom_hook::CharacterData_call_000_AppendData(ClrHandle self, const PyStringArg* data) {
    character_data(self)->append_data(py::read_optional_string(data).value_or(""));
}

void dom_hook::CharacterData_call_000_InsertData(ClrHandle self, std::int32_t offset,
                                                 const PyStringArg* data) {
    character_data(self)->insert_data(offset_arg(offset), py::read_optional_string(data).value_or(""));
}

void dom_hook::CharacterData_call_000_DeleteData(ClrHandle self, std::int32_t offset, std::int32_t count) {
    character_data(self)->delete_data(offset_arg(offset), count_arg(count));
}

void dom_hook::CharacterData_call_000_ReplaceData(ClrHandle self, std::int32_t offset, std::int32_t count,
                                                  const PyStringArg* data) {
    character_data(self)->replace_data(offset_arg(offset), count_arg(count),
                                       py::read_optional_string(data).value_or(""));
}

ClrHandle dom_hook::Text_call_000_SplitText(ClrHandle self, std::int32_t offset) {
    std::shared_ptr<Text> text = unwrap<Text>(self);
    const std::size_t at = offset_arg(offset);
    if (at > text->length())
        throw_dom("IndexSizeError", "The offset is past the end of the data.");
    if (text->cuts_pair(at))
        throw FormatError("The split would leave half of a surrogate pair, which has no UTF-8 form.");
    std::shared_ptr<Document> document = text->owner_document_shared();
    if (!document)
        throw InvalidOperation("The node's document no longer exists.");
    std::string tail = text->data().substr(utf8_offset(text->data(), at));
    std::shared_ptr<Node> split = text->node_type() == NodeType::CDataSection
                                      ? std::static_pointer_cast<Node>(document->create_cdata_section(tail))
                                      : document->create_text_node(tail);
    if (Node* parent = text->parent())
        parent->insert_before(split, text->next_sibling());
    text->delete_data(at, text->length() - at);
    return handle(split);
}

_object* dom_hook::Text_get_WholeText(ClrHandle self) {
    std::shared_ptr<Text> text = unwrap<Text>(self);
    auto [first, last] = text_run(*text);
    std::string whole;
    for (Node* n = first;; n = n->next_sibling()) {
        whole += static_cast<CharacterData*>(n)->data();
        if (n == last)
            break;
    }
    return py::make_str(whole);
}

ClrHandle dom_hook::Text_call_000_ReplaceWholeText(ClrHandle self, const PyStringArg* content) {
    std::shared_ptr<Text> text = unwrap<Text>(self);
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
    std::string data = py::read_optional_string(content).value_or("");
    if (data.empty()) {
        text->remove();
        return nullptr;
    }
    text->set_data(std::move(data));
    return handle(std::static_pointer_cast<Node>(text));
}

bool dom_hook::Text_get_IsElementContentWhitespace(ClrHandle self) {
    const std::string& data = unwrap<Text>(self)->data();
    return data.find_first_not_of(" \t\r\n") == std::string::npos;
}

_object* dom_hook::ProcessingInstruction_get_Target(ClrHandle self) {
    return py::make_str(unwrap<ProcessingInstruction>(self)->target());
}

// DocumentType

ClrHandle dom_hook::DocumentType_ctor_000_DocumentType(const PyStringArg* name, const PyStringArg* public_id,
                                                       const PyStringArg* system_id,
                                                       const PyStringArg* internal_subset, ClrHandle doc) {
    std::string doctype_name = py::read_string(name, "name");
    std::shared_ptr<Document> document = node_arg<Document>(doc, "ownerDocument");
    if (!is_valid_qname(doctype_name))
        throw_dom("InvalidCharacterError", "'" + doctype_name + "' is not a valid doctype name.");
    return handle(document->create_document_type(doctype_name,
                                                 py::read_optional_string(public_id).value_or(""),
                                                 py::read_optional_string(system_id).value_or(""),
                                                 py::read_optional_string(internal_subset).value_or("")));
}

_object* dom_hook::DocumentType_get_Name(ClrHandle self) {
    return py::make_str(unwrap<DocumentType>(self)->name());
}
_object* dom_hook::DocumentType_get_PublicId(ClrHandle self) {
    return py::make_str(unwrap<DocumentType>(self)->public_id());
}
_object* dom_hook::DocumentType_get_SystemId(ClrHandle self) {
    return py::make_str(unwrap<DocumentType>(self)->system_id());
}
_object* dom_hook::DocumentType_get_InternalSubset(ClrHandle self) {
    return name_or_null(unwrap<DocumentType>(self)->internal_subset());
}

// DocumentFragment and ShadowRoot

_object* dom_hook::DocumentFragment_get_InnerHTML(ClrHandle self) {
    return py::make_str(serialize_children(*unwrap<DocumentFragment>(self)));
}

void dom_hook::DocumentFragment_set_InnerHTML(ClrHandle self, const PyStringArg* value) {
    std::shared_ptr<DocumentFragment> fragment = unwrap<DocumentFragment>(self);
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
        parse_fragment(py::read_optional_string(value).value_or(""), *context);
    fragment->replace_all(parsed);
}

_object* dom_hook::DocumentFragment_get_OuterHTML(ClrHandle self) {
    return dom_hook::DocumentFragment_get_InnerHTML(self);
}

void dom_hook::DocumentFragment_set_OuterHTML(ClrHandle self, const PyStringArg* value) {
    unwrap<DocumentFragment>(self);
    (void)value;
    throw_dom("NoModificationAllowedError", "A fragment has no parent to replace it in.");
}

ClrHandle dom_hook::DocumentFragment_get_FirstElementChild(ClrHandle self) {
    return handle(first_element_child(*unwrap<DocumentFragment>(self)));
}
ClrHandle dom_hook::DocumentFragment_get_LastElementChild(ClrHandle self) {
    return handle(last_element_child(*unwrap<DocumentFragment>(self)));
}
ClrHandle dom_hook::DocumentFragment_get_PreviousElementSibling(ClrHandle self) {
    return handle(previous_element_sibling(*unwrap<DocumentFragment>(self)));
}
ClrHandle dom_hook::DocumentFragment_get_NextElementSibling(ClrHandle self) {
    return handle(next_element_sibling(*unwrap<DocumentFragment>(self)));
}
std::int32_t dom_hook::DocumentFragment_get_ChildElementCount(ClrHandle self) {
    return child_element_count(*unwrap<DocumentFragment>(self));
}

ClrHandle dom_hook::IParentNode_get_FirstElementChild(ClrHandle self) {
    return handle(first_element_child(*unwrap<Node>(self)));
}
ClrHandle dom_hook::IParentNode_get_LastElementChild(ClrHandle self) {
    return handle(last_element_child(*unwrap<Node>(self)));
}
std::int32_t dom_hook::IParentNode_get_ChildElementCount(ClrHandle self) {
    return child_element_count(*unwrap<Node>(self));
}
ClrHandle dom_hook::INonDocumentTypeChildNode_get_PreviousElementSibling(ClrHandle self) {
    return handle(previous_element_sibling(*unwrap<Node>(self)));
}
ClrHandle dom_hook::INonDocumentTypeChildNode_get_NextElementSibling(ClrHandle self) {
    return handle(next_element_sibling(*unwrap<Node>(self)));
}

ClrHandle dom_hook::Element_call_000_AttachShadow(ClrHandle self, std::int32_t mode) {
    std::shared_ptr<Element> host = unwrap<Element>(self);
    const auto shadow_mode = static_cast<ShadowRoot::Mode>(checked_enum(mode, 0, 1, "mode"));
    if (host->shadow_root())
        throw_dom("NotSupportedError", "The element already has a shadow root.");
    auto root = std::make_shared<ShadowRoot>(host->owner_document_shared(), host.get(), shadow_mode);
    host->set_shadow_root(root);
    return handle(std::static_pointer_cast<Node>(root));
}

ClrHandle dom_hook::Element_get_ShadowRoot(ClrHandle self) {
    std::shared_ptr<Node> root = unwrap<Element>(self)->shadow_root();
    // A closed shadow root is not reachable from its host.
    auto* shadow = static_cast<ShadowRoot*>(root.get());
    if (shadow == nullptr || shadow->mode() == ShadowRoot::Mode::Closed)
        return nullptr;
    return handle(root);
}

std::int32_t dom_hook::ShadowRoot_get_Mode(ClrHandle self) {
    return static_cast<std::int32_t>(unwrap<ShadowRoot>(self)->mode());
}

ClrHandle dom_hook::ShadowRoot_get_Host(ClrHandle self) {
    return handle(unwrap<ShadowRoot>(self)->host());
}
