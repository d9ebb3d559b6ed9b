// QualifiedName and TypeInfo objects, elements made from a qualified name, the DOM implementation that
// makes documents and doctypes, and the parts of Document that XML documents refuse.
#include "standin/dom/hooks.h"
#include "standin/dom/implementation.h"
#include "standin/runtime/test_hooks.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/Entity.h"
#include "standin_api/svg.dom/IDOMImplementation.h"
#include "standin_api/svg.dom/INonElementParentNode.h"
#include "standin_api/svg.dom/Notation.h"
#include "standin_api/svg.dom/QualifiedName.h"
#include "standin_api/svg.dom/TypeInfo.h"
#include "standin_types/svg.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

// Serves the Python-side calls on DOM names, type information, entities, notations, DOM
// implementations and documents. A hook unwraps its handle to a shared object, reads string
// arguments through the py helpers, and gives back a Python string, a plain value or a new handle.
// Test factories split bar-separated text and build the objects that the getters then read. A
// qualified name carries its parsed parts into the Element constructor, which asks the owner
// document for the element. An implementation object remembers the document it was read from, and
// that document makes its doctypes; CreateDocument later moves such a doctype into the document it
// builds.
class QualifiedNameObject : public Object {
public:
    explicit QualifiedNameObject(QNamePtr name) : m_name(std::move(name)) {}
    const TypeInfo& type() const override { return api::pexalo_ti_DD5532C3_QualifiedName(); }
    // The qualified name includes the prefix, so "a:rect" and "b:rect" in one namespace are
    // unequal here even though their local names match. An object of another class fails the cast
    // and compares unequal.
    bool equals(const Object& other) const override {
        auto* o = dynamic_cast<const QualifiedNameObject*>(&other);
        return o != nullptr && o->m_name->namespace_uri == m_name->namespace_uri &&
               o->m_name->qualified == m_name->qualified;
    }
    // Built from the same two strings that equals() compares, so equal names hash alike. A change
    // to what equals() compares has to be made here too. Narrowing to 32 bits can only add
    // collisions, which equals() settles.
    std::int32_t hash_code() const override {
        return static_cast<std::int32_t>(
            std::hash<std::string>()(m_name->namespace_uri + " " + m_name->qualified));
    }
    // The namespace is left out, so two unequal names can give the same text.
    std::u16string to_string() const override { return to_u16(m_name->qualified); }
    const QNamePtr& name() const { return m_name; }

private:
    // Must not be null: the methods above and the getter hooks dereference it without a check.
    QNamePtr m_name;
};

// Schema type information. Documents here are never validated against a schema, so a node's type has no
// name; objects with a name and a chain of base types are made for tests.
class TypeInfoObject : public Object {
public:
    // One step up the chain. The bases are listed nearest first, and method holds the derivation
    // bit by which the type before it in the list reaches this one.
    struct Base {
        std::string namespace_uri, name;
        std::uint64_t method;
    };
    TypeInfoObject(std::string namespace_uri, std::string name, std::vector<Base> bases)
        : m_namespace(std::move(namespace_uri)), m_name(std::move(name)), m_bases(std::move(bases)) {}
    const TypeInfo& type() const override { return api::pexalo_ti_8A4C8747_TypeInfo(); }
    const std::string& type_name() const { return m_name; }
    const std::string& type_namespace() const { return m_namespace; }
    // True when a base up the chain has this name, reached only through the given derivation methods (0
    // allows any).
    bool is_derived_from(const std::string& ns, const std::string& name, std::uint64_t methods) const {
        // The type's own name is not compared, only its bases. With bases A by method 1 and then B
        // by method 2, a query for B with methods 1 passes A and fails at B's step; with methods 3
        // or 0 it succeeds.
        for (const Base& base : m_bases) {
            // Tested before the name, so the step that leads to the matching base must be an
            // allowed one as well. A step outside the mask ends the search, since whatever lies
            // above is reached through it.
            if (methods != 0 && (base.method & methods) == 0)
                return false;
            if (base.namespace_uri == ns && base.name == name)
                return true;
        }
        return false;
    }

private:
    std::string m_namespace, m_name;
    std::vector<Base> m_bases;
};

// Keeps empty fields, so positions stay meaningful: "a||b" gives "a", "" and "b", and "a|" gives
// "a" and "". Empty text gives one empty part, so callers can read parts[0] without a check.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        // For the last part end is npos, and the huge count that results is cut by substr to what
        // is left of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// "namespace|qualified name", or a bare qualified name in no namespace.
const TestFactory qualified_name_factory{
    "qualified_name", [](const std::string& text) -> std::shared_ptr<Object> {
        std::vector<std::string> parts = split(text, '|');
        // Text without a bar is a name alone, so the namespace is passed as an empty value rather
        // than taken from the text.
        if (parts.size() == 1)
            return std::make_shared<QualifiedNameObject>(validate_and_extract({}, parts[0]));
        return std::make_shared<QualifiedNameObject>(validate_and_extract(parts[0], parts[1]));
    }};

// "namespace|name", then for each base "|namespace|name|method".
const TestFactory type_info_factory{
    "type_info", [](const std::string& text) -> std::shared_ptr<Object> {
        std::vector<std::string> parts = split(text, '|');
        // The size test comes first because the subtraction is unsigned and would wrap for a
        // single part. Valid counts are 2, 5, 8 and so on: two for the type and three for each
        // base.
        if (parts.size() < 2 || (parts.size() - 2) % 3 != 0)
            throw ArgumentError("type_info takes namespace|name(|ns|name|method)*");
        std::vector<TypeInfoObject::Base> bases;
        // The method is given as a decimal number, and stoull throws when the field does not start
        // with one. For "n|t|m|b|2" the loop runs once, at i = 2, and adds base b of namespace m
        // with method 2.
        for (std::size_t i = 2; i < parts.size(); i += 3)
            bases.push_back({parts[i], parts[i + 1], std::stoull(parts[i + 2])});
        return std::make_shared<TypeInfoObject>(parts[0], parts[1], std::move(bases));
    }};

// Entities and notations belong to a doctype, which no member hands out them from: the test controls make
// them, in a document of their own. "name|public id|system id|notation|input encoding|xml encoding|version".
const TestFactory entity_factory{
    "entity", [](const std::string& text) -> std::shared_ptr<Object> {
        std::vector<std::string> p = split(text, '|');
        // Pads the fields left off the end with empty strings, so that p[1] to p[6] exist: "logo"
        // alone gives an entity with a name and six empty fields.
        p.resize(7);
        // Made at the first call and shared by the entities made here. Nodes refer to their
        // document through a weak pointer, so something else must own it; this pointer is never
        // deleted, which keeps the document alive through process exit.
        static auto* document =
            new std::shared_ptr<Document>(Document::create(api::pexalo_ti_01F2D329_SVGDocument()));
        return std::make_shared<Entity>(*document, Entity::Fields{p[0], p[1], p[2], p[3], p[4], p[5], p[6]});
    }};

// "name|public id|system id".
const TestFactory notation_factory{"notation", [](const std::string& text) -> std::shared_ptr<Object> {
                                       std::vector<std::string> p = split(text, '|');
                                       // As for entities, missing identifiers become empty
                                       // strings: "gif" gives a notation with a name and two empty
                                       // identifiers.
                                       p.resize(3);
                                       // Kept for the life of the process for the same reason as
                                       // the entities' document, but a separate one.
                                       static auto* document = new std::shared_ptr<Document>(
                                           Document::create(api::pexalo_ti_01F2D329_SVGDocument()));
                                       return std::make_shared<Notation>(*document, p[0], p[1], p[2]);
                                   }};

Held<DomImplementation> implementation(ClrHandle h) {
    return unwrap<DomImplementation>(h);
}

// Makes the doctype in the given document without inserting it. The name is checked before
// anything is created, so a refused name leaves nothing behind. Identifiers that are not given
// become empty strings, and they are not checked here.
std::shared_ptr<DocumentType> new_doctype(Document& document, const PyStringArg* name,
                                          const PyStringArg* public_id, const PyStringArg* system_id) {
    std::string n = py::read_string(name, "qualifiedName");
    if (!is_valid_qname(n))
        throw_dom("InvalidCharacterError", "'" + n + "' is not a valid doctype name.");
    return document.create_document_type(n, py::read_optional_string(public_id).value_or(""),
                                         py::read_optional_string(system_id).value_or(""));
}

} // namespace

const TypeInfo& dom::DomImplementation::type() const {
    // The function-local static defines the class in the type graph at the first call only; later
    // calls return the same reference.
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.DOMImplementation", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_013A5F47_IDOMImplementation()});
    return t;
}

_object* dom_hook::Entity_get_PublicId(ClrHandle self) {
    return name_or_null(unwrap<Entity>(self)->fields().public_id);
}
_object* dom_hook::Entity_get_SystemId(ClrHandle self) {
    return name_or_null(unwrap<Entity>(self)->fields().system_id);
}
_object* dom_hook::Entity_get_NotationName(ClrHandle self) {
    return name_or_null(unwrap<Entity>(self)->fields().notation_name);
}
_object* dom_hook::Entity_get_InputEncoding(ClrHandle self) {
    return name_or_null(unwrap<Entity>(self)->fields().input_encoding);
}
_object* dom_hook::Entity_get_XmlEncoding(ClrHandle self) {
    return name_or_null(unwrap<Entity>(self)->fields().xml_encoding);
}
_object* dom_hook::Entity_get_XmlVersion(ClrHandle self) {
    return name_or_null(unwrap<Entity>(self)->fields().xml_version);
}
_object* dom_hook::Entity_get_NodeName(ClrHandle self) {
    return py::make_str(unwrap<Entity>(self)->node_name());
}
std::uint16_t dom_hook::Entity_get_NodeType(ClrHandle self) {
    return static_cast<std::uint16_t>(unwrap<Entity>(self)->node_type());
}
_object* dom_hook::Notation_get_PublicId(ClrHandle self) {
    return name_or_null(unwrap<Notation>(self)->public_id());
}
_object* dom_hook::Notation_get_SystemId(ClrHandle self) {
    return name_or_null(unwrap<Notation>(self)->system_id());
}
_object* dom_hook::Notation_get_NodeName(ClrHandle self) {
    return py::make_str(unwrap<Notation>(self)->node_name());
}
std::uint16_t dom_hook::Notation_get_NodeType(ClrHandle self) {
    return static_cast<std::uint16_t>(unwrap<Notation>(self)->node_type());
}

// Tests for null before unwrapping the other handle. It is unwrapped as a plain Object, leaving it
// to equals() to answer false for an object of another class.
bool dom_hook::QualifiedName_call_000_Equals(ClrHandle self, ClrHandle other) {
    std::shared_ptr<QualifiedNameObject> name = unwrap<QualifiedNameObject>(self);
    return other != nullptr && name->equals(*unwrap<Object>(other));
}

_object* dom_hook::QualifiedName_get_LocalName(ClrHandle self) {
    return py::make_str(unwrap<QualifiedNameObject>(self)->name()->local_name);
}
_object* dom_hook::QualifiedName_get_Prefix(ClrHandle self) {
    return name_or_null(unwrap<QualifiedNameObject>(self)->name()->prefix);
}
_object* dom_hook::QualifiedName_get_NamespaceURI(ClrHandle self) {
    return name_or_null(unwrap<QualifiedNameObject>(self)->name()->namespace_uri);
}
_object* dom_hook::QualifiedName_get_Name(ClrHandle self) {
    return py::make_str(unwrap<QualifiedNameObject>(self)->name()->qualified);
}

// A namespace or name that is not given is read as the empty string, so it matches a base whose
// own field is empty rather than acting as a wildcard.
bool dom_hook::TypeInfo_call_000_IsDerivedFrom(ClrHandle self, const PyStringArg* type_namespace_arg,
                                               const PyStringArg* type_name_arg,
                                               std::uint64_t derivation_method) {
    return unwrap<TypeInfoObject>(self)->is_derived_from(
        py::read_optional_string(type_namespace_arg).value_or(""),
        py::read_optional_string(type_name_arg).value_or(""), derivation_method);
}
_object* dom_hook::TypeInfo_get_TypeName(ClrHandle self) {
    return name_or_null(unwrap<TypeInfoObject>(self)->type_name());
}
_object* dom_hook::TypeInfo_get_TypeNamespace(ClrHandle self) {
    return name_or_null(unwrap<TypeInfoObject>(self)->type_namespace());
}
// The derivation methods of DOM Level 3.
std::uint64_t dom_hook::TypeInfo_getsa_DERIVATION_RESTRICTION() {
    // These four values are single bits, so callers can combine them for the mask test in
    // is_derived_from(): 1 | 2 = 3 accepts steps by restriction or by extension.
    return 1;
}
std::uint64_t dom_hook::TypeInfo_getsa_DERIVATION_EXTENSION() {
    return 2;
}
std::uint64_t dom_hook::TypeInfo_getsa_DERIVATION_UNION() {
    return 4;
}
std::uint64_t dom_hook::TypeInfo_getsa_DERIVATION_LIST() {
    return 8;
}

// The name was parsed when the QualifiedName object was made, so its parts are handed to the owner
// document as they are, with no second check here.
ClrHandle dom_hook::Element_ctor_000_Element(ClrHandle qualified_name, ClrHandle document) {
    std::shared_ptr<QualifiedNameObject> name =
        node_arg<QualifiedNameObject>(qualified_name, "qualifiedName");
    std::shared_ptr<Document> owner = node_arg<Document>(document, "ownerDocument");
    return handle(std::static_pointer_cast<Node>(owner->make_element(name->name())));
}

void dom_hook::Document_get_Implementation(ClrHandle self, PyObjectOutArg* result) {
    // Builds a new implementation object at each read, tied to this document so that
    // CreateDocumentType knows which document is to make the doctype.
    auto object = std::make_shared<DomImplementation>(unwrap<Document>(self));
    *result = object_out(std::move(object));
}

bool dom_hook::IDOMImplementation_call_000_HasFeature(ClrHandle self) {
    // The result is dropped because the answer does not depend on the object; the handle still
    // goes through unwrap as in the other members.
    implementation(self);
    return true; // the standard's answer, always
}

ClrHandle dom_hook::IDOMImplementation_call_000_CreateDocumentType(ClrHandle self,
                                                                   const PyStringArg* qualified_name,
                                                                   const PyStringArg* public_id,
                                                                   const PyStringArg* system_id) {
    // The temporary returned by implementation() lives until the end of this full expression, so
    // the document reference taken from it stays valid throughout new_doctype().
    return handle(new_doctype(implementation(self)->document(), qualified_name, public_id, system_id));
}

// The new document does not depend on the implementation's own document, whose handle is only
// unwrapped. The namespace picks the class and content type, the root element is made, and then
// doctype and element are appended in that order.
ClrHandle dom_hook::IDOMImplementation_call_000_CreateDocument(ClrHandle self,
                                                               const PyStringArg* namespace_uri,
                                                               const PyStringArg* qualified_name,
                                                               ClrHandle doctype) {
    implementation(self);
    std::string ns = py::read_string_or_empty(namespace_uri);
    std::string qualified = py::read_optional_string(qualified_name).value_or("");
    std::shared_ptr<DocumentType> type = unwrap_or_null<DocumentType>(doctype);
    // An XML document, whose content type follows the namespace; one whose root is in the SVG namespace
    // is an SVG document.
    const bool svg = ns == kSvgNamespace;
    // An empty or unknown namespace gives a plain Document with "application/xml"; the XHTML
    // namespace changes only the content type, while the SVG one changes the class too.
    std::shared_ptr<Document> document =
        Document::create(svg ? api::pexalo_ti_01F2D329_SVGDocument() : api::pexalo_ti_E3E8772F_Document(),
                         svg                    ? "image/svg+xml"
                         : ns == kHtmlNamespace ? "application/xhtml+xml"
                                                : "application/xml");
    // The element is made first, so that a name refused leaves the doctype where it was.
    std::shared_ptr<Element> element =
        qualified.empty() ? nullptr : document->create_element_ns(ns, qualified);
    // Goes in before the element, because check_pre_insert() refuses a doctype once the document
    // has an element child. Appending also takes the doctype out of any parent it has and adopts
    // it from the document that made it.
    if (type)
        document->append_child(type);
    // An empty qualified name made no element, so the document is returned with at most a doctype
    // in it.
    if (element)
        document->append_child(element);
    return handle(std::static_pointer_cast<Node>(document));
}

ClrHandle dom_hook::IDOMImplementation_call_000_CreateHTMLDocument(ClrHandle self, const PyStringArg* title) {
    implementation(self);
    (void)title;
    throw NotSupported("HTML documents are not supported: this library builds XML and SVG documents.");
}

// Walks the subtree in document order without an index, so a call can cost a visit to each node
// below the root. When several elements share the id, the first in that order is returned.
ClrHandle dom_hook::INonElementParentNode_call_000_GetElementById(ClrHandle self,
                                                                  const PyStringArg* element_id) {
    std::shared_ptr<Node> root = unwrap<Node>(self);
    const std::string id = py::read_string(element_id, "elementId");
    // Without this, an empty id would match an element that carries id="".
    if (id.empty())
        return nullptr;
    // Starting at the first child leaves the root itself out of the search, and passing the root
    // to next_in_tree() stops the walk from climbing into its siblings. Shadow trees are not
    // entered, as the step follows child and sibling links only.
    for (Node* n = root->first_child(); n != nullptr; n = n->next_in_tree(root.get()))
        if (n->node_type() == NodeType::Element) {
            // The node type test above is what makes this cast valid. The pointer is null for an
            // element without the attribute, hence the check before the comparison.
            const std::string* value = static_cast<Element*>(n)->attribute("id");
            if (value != nullptr && *value == id)
                return handle(n);
        }
    return nullptr;
}

// document.write() and writeln() belong to HTML documents; the standard refuses them for XML ones.
void dom_hook::Document_call_000_Write(ClrHandle self, const VariantArg*) {
    // The handle is unwrapped before the refusal; the variant argument has no name because the
    // outcome does not depend on what was to be written.
    unwrap<Document>(self);
    throw_dom("InvalidStateError", "write() is not available for XML documents.");
}

void dom_hook::Document_call_000_WriteLn(ClrHandle self, const VariantArg*) {
    unwrap<Document>(self);
    throw_dom("InvalidStateError", "writeln() is not available for XML documents.");
}
