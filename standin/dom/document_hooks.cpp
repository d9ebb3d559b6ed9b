// Entry points of Document: factories, the document element and the document's own properties.
#include "standin/dom/hooks.h"
#include "standin_api/svg.dom/DOMObject.h"
#include "standin_api/svg.dom/Document.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;

namespace {

std::shared_ptr<Document> document(ClrHandle h) {
    return self<Document>(h);
}

// The serialised origin of an address: scheme, host and port for the network schemes, "null" (an opaque
// origin) for every other address, file: included.
std::string origin_of(const std::string& uri) {
    const std::size_t colon = uri.find("://");
    if (colon == std::string::npos)
        return "null";
    std::string scheme = uri.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "ws" && scheme != "wss" && scheme != "ftp")
        return "null";
    std::string authority = uri.substr(colon + 3, uri.find_first_of("/?#", colon + 3) - (colon + 3));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    for (char& c : authority)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t port = authority.rfind(':');
    if (port != std::string::npos && authority.find(']', port) == std::string::npos) {
        const std::string number = authority.substr(port + 1);
        const bool is_default = number.empty() || (number == "80" && (scheme == "http" || scheme == "ws")) ||
                                (number == "443" && (scheme == "https" || scheme == "wss")) ||
                                (number == "21" && scheme == "ftp");
        if (is_default)
            authority = authority.substr(0, port);
    }
    return scheme + "://" + authority;
}

} // namespace

extern "C" {

ClrHandle pxs_E3E8772F_Document_get_DocumentElement(ClrHandle a0) {
    return guarded("Document.DocumentElement", ClrHandle{},
                   [&] { return handle(document(a0)->document_element()); });
}

ClrHandle pxs_E3E8772F_Document_get_Doctype(ClrHandle a0) {
    return guarded("Document.Doctype", ClrHandle{}, [&] { return handle(document(a0)->doctype()); });
}

ClrHandle pxs_E3E8772F_Document_get_OwnerDocument(ClrHandle a0) {
    return guarded("Document.OwnerDocument", ClrHandle{}, [&]() -> ClrHandle {
        document(a0);
        return nullptr;
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateElement(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateElement", ClrHandle{},
                   [&] { return handle(document(a0)->create_element(py::read_string(a1, "localName"))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateElementNS(ClrHandle a0, const PyStringArg* a1,
                                                         const PyStringArg* a2) {
    return guarded("Document.CreateElementNS", ClrHandle{}, [&] {
        return handle(document(a0)->create_element_ns(py::read_string_or_empty(a1),
                                                      py::read_string(a2, "qualifiedName")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateDocumentFragment(ClrHandle a0) {
    return guarded("Document.CreateDocumentFragment", ClrHandle{},
                   [&] { return handle(document(a0)->create_document_fragment()); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateTextNode(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateTextNode", ClrHandle{}, [&] {
        return handle(document(a0)->create_text_node(py::read_optional_string(a1).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateComment(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateComment", ClrHandle{}, [&] {
        return handle(document(a0)->create_comment(py::read_optional_string(a1).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateCDATASection(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateCDATASection", ClrHandle{}, [&] {
        return handle(document(a0)->create_cdata_section(py::read_optional_string(a1).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateProcessingInstruction(ClrHandle a0, const PyStringArg* a1,
                                                                     const PyStringArg* a2) {
    return guarded("Document.CreateProcessingInstruction", ClrHandle{}, [&] {
        return handle(document(a0)->create_processing_instruction(py::read_string(a1, "target"),
                                                                  py::read_optional_string(a2).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateAttribute(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateAttribute", ClrHandle{},
                   [&] { return handle(document(a0)->create_attribute(py::read_string(a1, "localName"))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateAttributeNS(ClrHandle a0, const PyStringArg* a1,
                                                           const PyStringArg* a2) {
    return guarded("Document.CreateAttributeNS", ClrHandle{}, [&] {
        return handle(document(a0)->create_attribute_ns(py::read_string_or_empty(a1),
                                                        py::read_string(a2, "qualifiedName")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateEntityReference(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateEntityReference", ClrHandle{}, [&] {
        return handle(document(a0)->create_entity_reference(py::read_string(a1, "name")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateDocumentType(ClrHandle a0, const PyStringArg* a1,
                                                            const PyStringArg* a2, const PyStringArg* a3,
                                                            const PyStringArg* a4) {
    return guarded("Document.CreateDocumentType", ClrHandle{}, [&] {
        std::string name = py::read_string(a1, "name");
        if (!is_valid_qname(name))
            throw_dom("InvalidCharacterError", "'" + name + "' is not a valid doctype name.");
        return handle(document(a0)->create_document_type(name, py::read_optional_string(a2).value_or(""),
                                                         py::read_optional_string(a3).value_or(""),
                                                         py::read_optional_string(a4).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_GetElementById(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.GetElementById", ClrHandle{}, [&]() -> ClrHandle {
        std::shared_ptr<Document> d = document(a0);
        const std::string id = py::read_string(a1, "elementId");
        if (id.empty())
            return nullptr;
        for (Node* n = d.get(); n != nullptr; n = n->next_in_tree(d.get()))
            if (n->node_type() == NodeType::Element) {
                const std::string* value = static_cast<Element*>(n)->attribute("id");
                if (value != nullptr && *value == id)
                    return handle(n);
            }
        return nullptr;
    });
}

_object* pxs_E3E8772F_Document_get_DocumentURI(ClrHandle a0) {
    return guarded("Document.DocumentURI", kNoStr, [&] {
        const std::string& uri = document(a0)->document_uri();
        return py::make_str(uri.empty() ? std::string("about:blank") : uri);
    });
}

_object* pxs_E3E8772F_Document_get_BaseURI(ClrHandle a0) {
    return guarded("Document.BaseURI", kNoStr, [&] {
        const std::string& uri = document(a0)->base_uri();
        return py::make_str(uri.empty() ? std::string("about:blank") : uri);
    });
}

_object* pxs_E3E8772F_Document_get_CharacterSet(ClrHandle a0) {
    return guarded("Document.CharacterSet", kNoStr, [&] {
        document(a0);
        return py::make_str("UTF-8");
    });
}

_object* pxs_E3E8772F_Document_get_Charset(ClrHandle a0) {
    return pxs_E3E8772F_Document_get_CharacterSet(a0);
}

_object* pxs_E3E8772F_Document_get_InputEncoding(ClrHandle a0) {
    return pxs_E3E8772F_Document_get_CharacterSet(a0);
}

_object* pxs_E3E8772F_Document_get_ContentType(ClrHandle a0) {
    return guarded("Document.ContentType", kNoStr,
                   [&] { return py::make_str(document(a0)->content_type()); });
}

_object* pxs_E3E8772F_Document_get_ReadyState(ClrHandle a0) {
    return guarded("Document.ReadyState", kNoStr, [&] {
        document(a0);
        return py::make_str("complete");
    });
}

_object* pxs_E3E8772F_Document_get_XmlVersion(ClrHandle a0) {
    return guarded("Document.XmlVersion", kNoStr, [&] { return py::make_str(document(a0)->xml_version()); });
}

void pxs_E3E8772F_Document_set_XmlVersion(ClrHandle a0, const PyStringArg* a1) {
    guarded("Document.XmlVersion", [&] {
        std::shared_ptr<Document> d = document(a0);
        std::string version = py::read_optional_string(a1).value_or("");
        if (version != "1.0" && version != "1.1")
            throw_dom("NotSupportedError", "XML version '" + version + "' is not supported.");
        d->set_xml_version(version);
    });
}

bool pxs_E3E8772F_Document_get_XmlStandalone(ClrHandle a0) {
    return guarded("Document.XmlStandalone", false, [&] { return document(a0)->xml_standalone() == 1; });
}

void pxs_E3E8772F_Document_set_XmlStandalone(ClrHandle a0, bool a1) {
    guarded("Document.XmlStandalone", [&] { document(a0)->set_xml_standalone(a1 ? 1 : 0); });
}

ClrHandle pxs_E3E8772F_Document_get_FirstElementChild(ClrHandle a0) {
    return guarded("Document.FirstElementChild", ClrHandle{},
                   [&] { return handle(first_element_child(*document(a0))); });
}

ClrHandle pxs_E3E8772F_Document_get_LastElementChild(ClrHandle a0) {
    return guarded("Document.LastElementChild", ClrHandle{},
                   [&] { return handle(last_element_child(*document(a0))); });
}

ClrHandle pxs_E3E8772F_Document_get_PreviousElementSibling(ClrHandle a0) {
    return guarded("Document.PreviousElementSibling", ClrHandle{}, [&]() -> ClrHandle {
        document(a0);
        return nullptr;
    });
}

ClrHandle pxs_E3E8772F_Document_get_NextElementSibling(ClrHandle a0) {
    return guarded("Document.NextElementSibling", ClrHandle{}, [&]() -> ClrHandle {
        document(a0);
        return nullptr;
    });
}

std::int32_t pxs_E3E8772F_Document_get_ChildElementCount(ClrHandle a0) {
    return guarded("Document.ChildElementCount", std::int32_t(0),
                   [&] { return child_element_count(*document(a0)); });
}

bool pxs_E3E8772F_Document_get_StrictErrorChecking(ClrHandle a0) {
    return guarded("Document.StrictErrorChecking", false,
                   [&] { return document(a0)->strict_error_checking(); });
}

void pxs_E3E8772F_Document_set_StrictErrorChecking(ClrHandle a0, bool a1) {
    guarded("Document.StrictErrorChecking", [&] { document(a0)->set_strict_error_checking(a1); });
}

_object* pxs_E3E8772F_Document_get_Origin(ClrHandle a0) {
    return guarded("Document.Origin", kNoStr,
                   [&] { return py::make_str(origin_of(document(a0)->document_uri())); });
}

ClrHandle pxs_D76C917C_DOMObject_ctor_000_DOMObject() {
    return guarded("DOMObject..ctor", ClrHandle{}, [] {
        return make_handle(std::make_shared<PlainObject>(api::pexalo_ti_D76C917C_DOMObject()));
    });
}

} // extern "C"
