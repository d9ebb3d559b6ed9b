// Entry points of Document: factories, the document element and the document's own properties.
#include "standin/dom/hooks.h"
#include "standin/dom/node_ops.h"
#include "standin/dom/xml_io.h"
#include "standin/url/url.h"
#include "standin_api/svg.dom/DOMObject.h"
#include "standin_api/svg.dom/Document.h"

#include <string_view>
#include <utility>

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

// The entry points below that take a handle reach the document through here. Those that need it
// over several statements keep the result as a shared_ptr, so the document stays alive until they
// return.
Held<Document> document(ClrHandle h) {
    return unwrap<Document>(h);
}

// The serialised origin of the document's address, as the URL standard gives it: scheme, host and port for
// the network schemes (and a blob: address of one), "null" (an opaque origin) for every other address and
// for one that does not parse.
std::string origin_of(const std::string& uri) {
    // Success and failure are told apart by the optional alone: a parsed address gives its own
    // origin, and a failed parse gives the text "null" rather than an error.
    std::optional<url::UrlRecord> address = url::parse(uri);
    return address ? address->origin() : std::string("null");
}

} // namespace

ClrHandle dom_hook::Document_get_DocumentElement(ClrHandle self) {
    return handle(document(self)->document_element());
}

ClrHandle dom_hook::Document_get_Doctype(ClrHandle self) {
    return handle(document(self)->doctype());
}

// A document belongs to no other document, so the answer is null. The handle is still unwrapped,
// so a handle that unwrap refuses is refused here too.
ClrHandle dom_hook::Document_get_OwnerDocument(ClrHandle self) {
    document(self);
    return nullptr;
}

ClrHandle dom_hook::Document_call_000_CreateElement(ClrHandle self, const PyStringArg* local_name) {
    return handle(document(self)->create_element(py::read_string(local_name, "localName")));
}

// The namespace may be left out and is then the empty string, which stands for no namespace; the
// qualified name is read as a plain string argument under its parameter name.
ClrHandle dom_hook::Document_call_000_CreateElementNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                      const PyStringArg* qualified_name) {
    return handle(document(self)->create_element_ns(py::read_string_or_empty(namespace_uri),
                                                    py::read_string(qualified_name, "qualifiedName")));
}

ClrHandle dom_hook::Document_call_000_CreateDocumentFragment(ClrHandle self) {
    return handle(document(self)->create_document_fragment());
}

// Absent data makes an empty text node. The comment, CDATA and processing instruction factories
// below treat their data the same way.
ClrHandle dom_hook::Document_call_000_CreateTextNode(ClrHandle self, const PyStringArg* data) {
    return handle(document(self)->create_text_node(py::read_optional_string(data).value_or("")));
}

ClrHandle dom_hook::Document_call_000_CreateComment(ClrHandle self, const PyStringArg* data) {
    return handle(document(self)->create_comment(py::read_optional_string(data).value_or("")));
}

ClrHandle dom_hook::Document_call_000_CreateCDATASection(ClrHandle self, const PyStringArg* data) {
    return handle(document(self)->create_cdata_section(py::read_optional_string(data).value_or("")));
}

ClrHandle dom_hook::Document_call_000_CreateProcessingInstruction(ClrHandle self, const PyStringArg* target,
                                                                  const PyStringArg* data) {
    return handle(document(self)->create_processing_instruction(py::read_string(target, "target"),
                                                                py::read_optional_string(data).value_or("")));
}

ClrHandle dom_hook::Document_call_000_CreateAttribute(ClrHandle self, const PyStringArg* local_name) {
    return handle(document(self)->create_attribute(py::read_string(local_name, "localName")));
}

ClrHandle dom_hook::Document_call_000_CreateAttributeNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                        const PyStringArg* qualified_name) {
    return handle(document(self)->create_attribute_ns(py::read_string_or_empty(namespace_uri),
                                                      py::read_string(qualified_name, "qualifiedName")));
}

namespace {

// Gives a new entity reference the replacement that the document's internal subset declares for its
// entity, read from that subset as the parser reads a reference in a document; it stays empty for an entity
// declared nowhere there, or one whose replacement is not read (an external one).
void fill_replacement(Document& document, EntityReference& reference) {
    // The five that XML predefines stand for their character, declared or not (a declaration may only
    // give them that character again).
    static constexpr std::pair<std::string_view, std::string_view> kPredefined[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"apos", "'"}, {"quot", "\""}};
    // These are tried before the doctype is looked at, so they work in a document that has none. A
    // reference named lt gets one text node holding the less-than sign, and the internal subset is
    // not parsed for it.
    for (const auto& [name, character] : kPredefined)
        if (reference.node_name() == name) {
            reference.append_unchecked(document.create_text_node(std::string(character)));
            return;
        }
    const DocumentType* type = document.doctype();
    if (type == nullptr || type->internal_subset().empty())
        return;
    // The subset is put in the doctype of a tiny document whose root r holds nothing but the
    // reference. If the subset declares greet as "hi there" and the reference is named greet, the
    // parsed root's first child is a greet reference whose child is the text "hi there".
    const std::string markup =
        "<!DOCTYPE r [" + type->internal_subset() + "]><r>&" + reference.node_name() + ";</r>";
    std::shared_ptr<Document> parsed;
    try {
        // The document's own base address is passed on, so that relative addresses in the subset
        // resolve as they do for the document itself.
        parsed = parse_text(markup, document.base_uri());
    } catch (const ManagedError&) {
        // A subset or name that does not parse leaves the reference empty instead of failing its
        // creation; exceptions of other types still pass through.
        return;
    }
    const Element* root = parsed->document_element();
    const Node* declared = root == nullptr ? nullptr : root->first_child();
    // The loop below is meant for the children of a reference, so a root that is missing, is empty
    // or begins with another kind of node gives no replacement.
    if (declared == nullptr || declared->node_type() != NodeType::EntityReference)
        return;
    // The children are cloned into the target document, not moved: they belong to the temporary
    // document, which is let go when this function returns.
    for (const Node* c = declared->first_child(); c != nullptr; c = c->next_sibling())
        reference.append_unchecked(clone_node(*c, document, true));
}

} // namespace

// The reference is filled while it has no parent yet, so the caller receives it with its
// replacement already in place.
ClrHandle dom_hook::Document_call_000_CreateEntityReference(ClrHandle self, const PyStringArg* name) {
    std::shared_ptr<Document> d = document(self);
    std::shared_ptr<EntityReference> reference = d->create_entity_reference(py::read_string(name, "name"));
    fill_replacement(*d, *reference);
    return handle(reference);
}

// The name is read and checked before the handle is unwrapped, so a bad name such as "a b" is
// reported first. Identifiers and a subset that are absent are stored as empty strings.
ClrHandle dom_hook::Document_call_000_CreateDocumentType(ClrHandle self, const PyStringArg* name,
                                                         const PyStringArg* public_id,
                                                         const PyStringArg* system_id,
                                                         const PyStringArg* internal_subset) {
    std::string doctype_name = py::read_string(name, "name");
    if (!is_valid_qname(doctype_name))
        throw_dom("InvalidCharacterError", "'" + doctype_name + "' is not a valid doctype name.");
    return handle(
        document(self)->create_document_type(doctype_name, py::read_optional_string(public_id).value_or(""),
                                             py::read_optional_string(system_id).value_or(""),
                                             py::read_optional_string(internal_subset).value_or("")));
}

// Walks the whole tree in document order on each call, without an index, so of several elements
// that share an id the first one is returned. The cost grows with the size of the tree.
ClrHandle dom_hook::Document_call_000_GetElementById(ClrHandle self, const PyStringArg* element_id) {
    std::shared_ptr<Document> d = document(self);
    const std::string id = py::read_string(element_id, "elementId");
    // An empty id matches nothing, not even an element whose id attribute is present but empty.
    if (id.empty())
        return nullptr;
    for (Node* n = d.get(); n != nullptr; n = n->next_in_tree(d.get()))
        if (n->node_type() == NodeType::Element) {
            // The cast relies on the node type checked just above. The lookup goes by the
            // qualified name "id" and gives null for an element without one.
            const std::string* value = static_cast<Element*>(n)->attribute("id");
            if (value != nullptr && *value == id)
                return handle(n);
        }
    return nullptr;
}

// An unknown address is stored as an empty string and shown as about:blank only here and in
// BaseURI; code that calls document_uri() still sees it empty.
_object* dom_hook::Document_get_DocumentURI(ClrHandle self) {
    const std::string& uri = document(self)->document_uri();
    return py::make_str(uri.empty() ? std::string("about:blank") : uri);
}

_object* dom_hook::Document_get_BaseURI(ClrHandle self) {
    const std::string& uri = document(self)->base_uri();
    return py::make_str(uri.empty() ? std::string("about:blank") : uri);
}

_object* dom_hook::Document_get_CharacterSet(ClrHandle self) {
    return py::make_str(document(self)->encoding());
}

// A second name for CharacterSet, as InputEncoding is a third. Both forward, so the three cannot
// give different answers.
_object* dom_hook::Document_get_Charset(ClrHandle self) {
    return dom_hook::Document_get_CharacterSet(self);
}

_object* dom_hook::Document_get_InputEncoding(ClrHandle self) {
    return dom_hook::Document_get_CharacterSet(self);
}

_object* dom_hook::Document_get_ContentType(ClrHandle self) {
    return py::make_str(document(self)->content_type());
}

// No loading state is kept, so the answer is the same for any document whose handle unwraps.
_object* dom_hook::Document_get_ReadyState(ClrHandle self) {
    document(self);
    return py::make_str("complete");
}

_object* dom_hook::Document_get_XmlVersion(ClrHandle self) {
    return py::make_str(document(self)->xml_version());
}

// The value has to be exactly "1.0" or "1.1". An absent value is read as an empty string and so is
// refused like any other version, and the stored version then stays as it was.
void dom_hook::Document_set_XmlVersion(ClrHandle self, const PyStringArg* value) {
    std::shared_ptr<Document> d = document(self);
    std::string version = py::read_optional_string(value).value_or("");
    if (version != "1.0" && version != "1.1")
        throw_dom("NotSupportedError", "XML version '" + version + "' is not supported.");
    d->set_xml_version(version);
}

// Three states are folded into two: 1 reads as true, while both 0 (declared no) and -1 (not
// declared) read as false.
bool dom_hook::Document_get_XmlStandalone(ClrHandle self) {
    return document(self)->xml_standalone() == 1;
}

// Setting false stores 0, not -1. A document that declared nothing still reads as false
// afterwards, but now counts as having said so.
void dom_hook::Document_set_XmlStandalone(ClrHandle self, bool value) {
    document(self)->set_xml_standalone(value ? 1 : 0);
}

ClrHandle dom_hook::Document_get_FirstElementChild(ClrHandle self) {
    return handle(first_element_child(*document(self)));
}

ClrHandle dom_hook::Document_get_LastElementChild(ClrHandle self) {
    return handle(last_element_child(*document(self)));
}

// A document is the root of its tree and has no siblings, so this and NextElementSibling unwrap
// the handle and answer null.
ClrHandle dom_hook::Document_get_PreviousElementSibling(ClrHandle self) {
    document(self);
    return nullptr;
}

ClrHandle dom_hook::Document_get_NextElementSibling(ClrHandle self) {
    document(self);
    return nullptr;
}

std::int32_t dom_hook::Document_get_ChildElementCount(ClrHandle self) {
    return child_element_count(*document(self));
}

bool dom_hook::Document_get_StrictErrorChecking(ClrHandle self) {
    return document(self)->strict_error_checking();
}

void dom_hook::Document_set_StrictErrorChecking(ClrHandle self, bool value) {
    document(self)->set_strict_error_checking(value);
}

// Works from the stored address, not from the about:blank that DocumentURI shows in place of an
// empty one.
_object* dom_hook::Document_get_Origin(ClrHandle self) {
    return py::make_str(origin_of(document(self)->document_uri()));
}

// Needs no document: it makes a new plain object that carries the DOMObject runtime type, and
// wraps it with make_handle where the factories above use handle.
ClrHandle dom_hook::DOMObject_ctor_000_DOMObject() {
    return make_handle(std::make_shared<PlainObject>(api::pexalo_ti_D76C917C_DOMObject()));
}
