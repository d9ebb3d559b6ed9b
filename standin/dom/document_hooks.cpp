// Entry points of Document: factories, the document element and the document's own properties.
#include "standin/dom/hooks.h"
#include "standin_api/svg.dom.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;

namespace {

constexpr py::PyObj* kNoStr = nullptr;

std::shared_ptr<Document> document(ClrHandle h) {
    return self<Document>(h);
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
                   [&] { return handle(document(a0)->create_element(arg(a1, "localName"))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateElementNS(ClrHandle a0, const PyStringArg* a1,
                                                         const PyStringArg* a2) {
    return guarded("Document.CreateElementNS", ClrHandle{}, [&] {
        return handle(document(a0)->create_element_ns(ns_arg(a1), arg(a2, "qualifiedName")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateDocumentFragment(ClrHandle a0) {
    return guarded("Document.CreateDocumentFragment", ClrHandle{},
                   [&] { return handle(document(a0)->create_document_fragment()); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateTextNode(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateTextNode", ClrHandle{},
                   [&] { return handle(document(a0)->create_text_node(opt_arg(a1).value_or(""))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateComment(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateComment", ClrHandle{},
                   [&] { return handle(document(a0)->create_comment(opt_arg(a1).value_or(""))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateCDATASection(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateCDATASection", ClrHandle{},
                   [&] { return handle(document(a0)->create_cdata_section(opt_arg(a1).value_or(""))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateProcessingInstruction(ClrHandle a0, const PyStringArg* a1,
                                                                     const PyStringArg* a2) {
    return guarded("Document.CreateProcessingInstruction", ClrHandle{}, [&] {
        return handle(
            document(a0)->create_processing_instruction(arg(a1, "target"), opt_arg(a2).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateAttribute(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateAttribute", ClrHandle{},
                   [&] { return handle(document(a0)->create_attribute(arg(a1, "localName"))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateAttributeNS(ClrHandle a0, const PyStringArg* a1,
                                                           const PyStringArg* a2) {
    return guarded("Document.CreateAttributeNS", ClrHandle{}, [&] {
        return handle(document(a0)->create_attribute_ns(ns_arg(a1), arg(a2, "qualifiedName")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateEntityReference(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateEntityReference", ClrHandle{},
                   [&] { return handle(document(a0)->create_entity_reference(arg(a1, "name"))); });
}

ClrHandle pxs_E3E8772F_Document_call_000_CreateDocumentType(ClrHandle a0, const PyStringArg* a1,
                                                            const PyStringArg* a2, const PyStringArg* a3,
                                                            const PyStringArg* a4) {
    return guarded("Document.CreateDocumentType", ClrHandle{}, [&] {
        std::string name = arg(a1, "name");
        if (!is_valid_qname(name))
            throw_dom("InvalidCharacterError", "'" + name + "' is not a valid doctype name.");
        return handle(document(a0)->create_document_type(name, opt_arg(a2).value_or(""),
                                                         opt_arg(a3).value_or(""), opt_arg(a4).value_or("")));
    });
}

ClrHandle pxs_E3E8772F_Document_call_000_GetElementById(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.GetElementById", ClrHandle{}, [&]() -> ClrHandle {
        std::shared_ptr<Document> d = document(a0);
        const std::string id = arg(a1, "elementId");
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
        return str(uri.empty() ? std::string("about:blank") : uri);
    });
}

_object* pxs_E3E8772F_Document_get_BaseURI(ClrHandle a0) {
    return guarded("Document.BaseURI", kNoStr, [&] {
        const std::string& uri = document(a0)->base_uri();
        return str(uri.empty() ? std::string("about:blank") : uri);
    });
}

_object* pxs_E3E8772F_Document_get_CharacterSet(ClrHandle a0) {
    return guarded("Document.CharacterSet", kNoStr, [&] {
        document(a0);
        return str("UTF-8");
    });
}

_object* pxs_E3E8772F_Document_get_Charset(ClrHandle a0) {
    return pxs_E3E8772F_Document_get_CharacterSet(a0);
}

_object* pxs_E3E8772F_Document_get_InputEncoding(ClrHandle a0) {
    return pxs_E3E8772F_Document_get_CharacterSet(a0);
}

_object* pxs_E3E8772F_Document_get_ContentType(ClrHandle a0) {
    return guarded("Document.ContentType", kNoStr, [&] { return str(document(a0)->content_type()); });
}

_object* pxs_E3E8772F_Document_get_ReadyState(ClrHandle a0) {
    return guarded("Document.ReadyState", kNoStr, [&] {
        document(a0);
        return str("complete");
    });
}

_object* pxs_E3E8772F_Document_get_XmlVersion(ClrHandle a0) {
    return guarded("Document.XmlVersion", kNoStr, [&] { return str(document(a0)->xml_version()); });
}

void pxs_E3E8772F_Document_set_XmlVersion(ClrHandle a0, const PyStringArg* a1) {
    guarded("Document.XmlVersion", [&] {
        std::shared_ptr<Document> d = document(a0);
        std::string version = opt_arg(a1).value_or("");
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

} // extern "C"
