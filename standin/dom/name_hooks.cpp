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

namespace {

class QualifiedNameObject : public Object {
public:
    explicit QualifiedNameObject(QNamePtr name) : m_name(std::move(name)) {}
    const TypeInfo& type() const override { return api::pexalo_ti_DD5532C3_QualifiedName(); }
    bool equals(const Object& other) const override {
        auto* o = dynamic_cast<const QualifiedNameObject*>(&other);
        return o != nullptr && o->m_name->namespace_uri == m_name->namespace_uri &&
               o->m_name->qualified == m_name->qualified;
    }
    std::int32_t hash_code() const override {
        return static_cast<std::int32_t>(
            std::hash<std::string>()(m_name->namespace_uri + " " + m_name->qualified));
    }
    std::u16string to_string() const override { return to_u16(m_name->qualified); }
    const QNamePtr& name() const { return m_name; }

private:
    QNamePtr m_name;
};

// Schema type information. Documents here are never validated against a schema, so a node's type has no
// name; objects with a name and a chain of base types are made for tests.
class TypeInfoObject : public Object {
public:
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
        for (const Base& base : m_bases) {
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

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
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
        if (parts.size() == 1)
            return std::make_shared<QualifiedNameObject>(validate_and_extract({}, parts[0]));
        return std::make_shared<QualifiedNameObject>(validate_and_extract(parts[0], parts[1]));
    }};

// "namespace|name", then for each base "|namespace|name|method".
const TestFactory type_info_factory{
    "type_info", [](const std::string& text) -> std::shared_ptr<Object> {
        std::vector<std::string> parts = split(text, '|');
        if (parts.size() < 2 || (parts.size() - 2) % 3 != 0)
            throw ArgumentError("type_info takes namespace|name(|ns|name|method)*");
        std::vector<TypeInfoObject::Base> bases;
        for (std::size_t i = 2; i < parts.size(); i += 3)
            bases.push_back({parts[i], parts[i + 1], std::stoull(parts[i + 2])});
        return std::make_shared<TypeInfoObject>(parts[0], parts[1], std::move(bases));
    }};

// Entities and notations belong to a doctype, which no member hands out them from: the test controls make
// them, in a document of their own. "name|public id|system id|notation|input encoding|xml encoding|version".
const TestFactory entity_factory{
    "entity", [](const std::string& text) -> std::shared_ptr<Object> {
        std::vector<std::string> p = split(text, '|');
        p.resize(7);
        static auto* document =
            new std::shared_ptr<Document>(Document::create(api::pexalo_ti_01F2D329_SVGDocument()));
        return std::make_shared<Entity>(*document, Entity::Fields{p[0], p[1], p[2], p[3], p[4], p[5], p[6]});
    }};

// "name|public id|system id".
const TestFactory notation_factory{"notation", [](const std::string& text) -> std::shared_ptr<Object> {
                                       std::vector<std::string> p = split(text, '|');
                                       p.resize(3);
                                       static auto* document = new std::shared_ptr<Document>(
                                           Document::create(api::pexalo_ti_01F2D329_SVGDocument()));
                                       return std::make_shared<Notation>(*document, p[0], p[1], p[2]);
                                   }};

std::shared_ptr<DomImplementation> implementation(ClrHandle h) {
    return unwrap<DomImplementation>(h);
}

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
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.DOMImplementation", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_013A5F47_IDOMImplementation()});
    return t;
}

extern "C" {

_object* pxs_4FD2EA93_Entity_get_PublicId(ClrHandle a0) {
    return guarded("Entity.PublicId", kNoStr,
                   [&] { return name_or_null(self<Entity>(a0)->fields().public_id); });
}
_object* pxs_4FD2EA93_Entity_get_SystemId(ClrHandle a0) {
    return guarded("Entity.SystemId", kNoStr,
                   [&] { return name_or_null(self<Entity>(a0)->fields().system_id); });
}
_object* pxs_4FD2EA93_Entity_get_NotationName(ClrHandle a0) {
    return guarded("Entity.NotationName", kNoStr,
                   [&] { return name_or_null(self<Entity>(a0)->fields().notation_name); });
}
_object* pxs_4FD2EA93_Entity_get_InputEncoding(ClrHandle a0) {
    return guarded("Entity.InputEncoding", kNoStr,
                   [&] { return name_or_null(self<Entity>(a0)->fields().input_encoding); });
}
_object* pxs_4FD2EA93_Entity_get_XmlEncoding(ClrHandle a0) {
    return guarded("Entity.XmlEncoding", kNoStr,
                   [&] { return name_or_null(self<Entity>(a0)->fields().xml_encoding); });
}
_object* pxs_4FD2EA93_Entity_get_XmlVersion(ClrHandle a0) {
    return guarded("Entity.XmlVersion", kNoStr,
                   [&] { return name_or_null(self<Entity>(a0)->fields().xml_version); });
}
_object* pxs_4FD2EA93_Entity_get_NodeName(ClrHandle a0) {
    return guarded("Entity.NodeName", kNoStr, [&] { return py::make_str(self<Entity>(a0)->node_name()); });
}
std::uint16_t pxs_4FD2EA93_Entity_get_NodeType(ClrHandle a0) {
    return guarded("Entity.NodeType", std::uint16_t(0),
                   [&] { return static_cast<std::uint16_t>(self<Entity>(a0)->node_type()); });
}
_object* pxs_141B824A_Notation_get_PublicId(ClrHandle a0) {
    return guarded("Notation.PublicId", kNoStr,
                   [&] { return name_or_null(self<Notation>(a0)->public_id()); });
}
_object* pxs_141B824A_Notation_get_SystemId(ClrHandle a0) {
    return guarded("Notation.SystemId", kNoStr,
                   [&] { return name_or_null(self<Notation>(a0)->system_id()); });
}
_object* pxs_141B824A_Notation_get_NodeName(ClrHandle a0) {
    return guarded("Notation.NodeName", kNoStr,
                   [&] { return py::make_str(self<Notation>(a0)->node_name()); });
}
std::uint16_t pxs_141B824A_Notation_get_NodeType(ClrHandle a0) {
    return guarded("Notation.NodeType", std::uint16_t(0),
                   [&] { return static_cast<std::uint16_t>(self<Notation>(a0)->node_type()); });
}

bool pxs_DD5532C3_QualifiedName_call_000_Equals(ClrHandle a0, ClrHandle a1) {
    return guarded("QualifiedName.Equals", false, [&] {
        std::shared_ptr<QualifiedNameObject> name = unwrap<QualifiedNameObject>(a0);
        return a1 != nullptr && name->equals(*unwrap<Object>(a1));
    });
}

_object* pxs_DD5532C3_QualifiedName_get_LocalName(ClrHandle a0) {
    return guarded("QualifiedName.LocalName", kNoStr,
                   [&] { return py::make_str(unwrap<QualifiedNameObject>(a0)->name()->local_name); });
}
_object* pxs_DD5532C3_QualifiedName_get_Prefix(ClrHandle a0) {
    return guarded("QualifiedName.Prefix", kNoStr,
                   [&] { return name_or_null(unwrap<QualifiedNameObject>(a0)->name()->prefix); });
}
_object* pxs_DD5532C3_QualifiedName_get_NamespaceURI(ClrHandle a0) {
    return guarded("QualifiedName.NamespaceURI", kNoStr,
                   [&] { return name_or_null(unwrap<QualifiedNameObject>(a0)->name()->namespace_uri); });
}
_object* pxs_DD5532C3_QualifiedName_get_Name(ClrHandle a0) {
    return guarded("QualifiedName.Name", kNoStr,
                   [&] { return py::make_str(unwrap<QualifiedNameObject>(a0)->name()->qualified); });
}

bool pxs_8A4C8747_TypeInfo_call_000_IsDerivedFrom(ClrHandle a0, const PyStringArg* a1, const PyStringArg* a2,
                                                  std::uint64_t a3) {
    return guarded("TypeInfo.IsDerivedFrom", false, [&] {
        return unwrap<TypeInfoObject>(a0)->is_derived_from(py::read_optional_string(a1).value_or(""),
                                                           py::read_optional_string(a2).value_or(""), a3);
    });
}
_object* pxs_8A4C8747_TypeInfo_get_TypeName(ClrHandle a0) {
    return guarded("TypeInfo.TypeName", kNoStr,
                   [&] { return name_or_null(unwrap<TypeInfoObject>(a0)->type_name()); });
}
_object* pxs_8A4C8747_TypeInfo_get_TypeNamespace(ClrHandle a0) {
    return guarded("TypeInfo.TypeNamespace", kNoStr,
                   [&] { return name_or_null(unwrap<TypeInfoObject>(a0)->type_namespace()); });
}
// The derivation methods of DOM Level 3.
std::uint64_t pxs_8A4C8747_TypeInfo_getsa_DERIVATION_RESTRICTION() {
    return 1;
}
std::uint64_t pxs_8A4C8747_TypeInfo_getsa_DERIVATION_EXTENSION() {
    return 2;
}
std::uint64_t pxs_8A4C8747_TypeInfo_getsa_DERIVATION_UNION() {
    return 4;
}
std::uint64_t pxs_8A4C8747_TypeInfo_getsa_DERIVATION_LIST() {
    return 8;
}

ClrHandle pxs_22F85ADC_Element_ctor_000_Element(ClrHandle a0, ClrHandle a1) {
    return guarded("Element..ctor", ClrHandle{}, [&] {
        std::shared_ptr<QualifiedNameObject> name = node_arg<QualifiedNameObject>(a0, "qualifiedName");
        std::shared_ptr<Document> document = node_arg<Document>(a1, "ownerDocument");
        return handle(std::static_pointer_cast<Node>(document->make_element(name->name())));
    });
}

void pxs_E3E8772F_Document_get_Implementation(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("Document.Implementation", [&] {
        auto object = std::make_shared<DomImplementation>(self<Document>(a0));
        *a1 = PyObjectOutArg{make_handle(object), object->type().key};
    });
}

bool pxs_013A5F47_IDOMImplementation_call_000_HasFeature(ClrHandle a0) {
    return guarded("IDOMImplementation.HasFeature", false, [&] {
        implementation(a0);
        return true; // the standard's answer, always
    });
}

ClrHandle pxs_013A5F47_IDOMImplementation_call_000_CreateDocumentType(ClrHandle a0, const PyStringArg* a1,
                                                                      const PyStringArg* a2,
                                                                      const PyStringArg* a3) {
    return guarded("IDOMImplementation.CreateDocumentType", ClrHandle{},
                   [&] { return handle(new_doctype(implementation(a0)->document(), a1, a2, a3)); });
}

ClrHandle pxs_013A5F47_IDOMImplementation_call_000_CreateDocument(ClrHandle a0, const PyStringArg* a1,
                                                                  const PyStringArg* a2, ClrHandle a3) {
    return guarded("IDOMImplementation.CreateDocument", ClrHandle{}, [&] {
        implementation(a0);
        std::string ns = py::read_string_or_empty(a1);
        std::string qualified = py::read_optional_string(a2).value_or("");
        std::shared_ptr<DocumentType> doctype = unwrap_or_null<DocumentType>(a3);
        // An XML document; one whose root is in the SVG namespace is an SVG document.
        const bool svg = ns == kSvgNamespace;
        std::shared_ptr<Document> document =
            Document::create(svg ? api::pexalo_ti_01F2D329_SVGDocument() : api::pexalo_ti_E3E8772F_Document(),
                             svg ? "image/svg+xml" : "application/xml");
        if (doctype)
            document->append_child(doctype);
        if (!qualified.empty())
            document->append_child(document->create_element_ns(ns, qualified));
        return handle(std::static_pointer_cast<Node>(document));
    });
}

ClrHandle pxs_013A5F47_IDOMImplementation_call_000_CreateHTMLDocument(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IDOMImplementation.CreateHTMLDocument", ClrHandle{}, [&]() -> ClrHandle {
        implementation(a0);
        (void)a1;
        throw NotSupported("HTML documents are not supported: this library builds XML and SVG documents.");
    });
}

ClrHandle pxs_D80F7157_INonElementParentNode_call_000_GetElementById(ClrHandle a0, const PyStringArg* a1) {
    return guarded("INonElementParentNode.GetElementById", ClrHandle{}, [&]() -> ClrHandle {
        std::shared_ptr<Node> root = self(a0);
        const std::string id = py::read_string(a1, "elementId");
        if (id.empty())
            return nullptr;
        for (Node* n = root->first_child(); n != nullptr; n = n->next_in_tree(root.get()))
            if (n->node_type() == NodeType::Element) {
                const std::string* value = static_cast<Element*>(n)->attribute("id");
                if (value != nullptr && *value == id)
                    return handle(n);
            }
        return nullptr;
    });
}

// document.write() and writeln() belong to HTML documents; the standard refuses them for XML ones.
void pxs_E3E8772F_Document_call_000_Write(ClrHandle a0, const VariantArg*) {
    guarded("Document.Write", [&] {
        self<Document>(a0);
        throw_dom("InvalidStateError", "write() is not available for XML documents.");
    });
}

void pxs_E3E8772F_Document_call_000_WriteLn(ClrHandle a0, const VariantArg*) {
    guarded("Document.WriteLn", [&] {
        self<Document>(a0);
        throw_dom("InvalidStateError", "writeln() is not available for XML documents.");
    });
}

} // extern "C"
