// Entry points of the DOM lists and of the members that hand them out.
#include "standin/dom/hooks.h"
#include "standin/dom/lists.h"
#include "standin/interop/generic/python_side.h"
#include "standin_api/svg.collections/DOMTokenList.h"
#include "standin_api/svg.collections/HTMLCollection.h"
#include "standin_api/svg.collections/NamedNodeMap.h"
#include "standin_api/svg.collections/NodeList.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/DocumentFragment.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/IParentNode.h"
#include "standin_api/svg.dom/Node.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;

namespace {

constexpr std::int32_t kItemStored = 0, kOutsideList = 2, kFailed = -1;

ClrHandle list_handle(std::shared_ptr<Object> list) {
    return make_handle(std::move(list));
}

ClrHandle children(ClrHandle h) {
    return guarded("ParentNode.Children", ClrHandle{}, [&] {
        return list_handle(
            std::make_shared<ElementCollection>(self(h), false, [](const Element&) { return true; }));
    });
}

ClrHandle by_tag_name(ClrHandle h, const PyStringArg* name) {
    return guarded("GetElementsByTagName", ClrHandle{}, [&] {
        std::shared_ptr<Node> root = self(h);
        return list_handle(std::make_shared<ElementCollection>(
            root, true, tag_name_filter(py::read_string(name, "qualifiedName"))));
    });
}

ClrHandle by_tag_name_ns(ClrHandle h, const PyStringArg* ns, const PyStringArg* local) {
    return guarded("GetElementsByTagNameNS", ClrHandle{}, [&] {
        std::shared_ptr<Node> root = self(h);
        std::optional<std::string> namespace_uri = py::read_optional_string(ns);
        if (namespace_uri && namespace_uri->empty())
            namespace_uri.reset();
        return list_handle(std::make_shared<ElementCollection>(
            root, true, tag_name_ns_filter(namespace_uri, py::read_string(local, "localName"))));
    });
}

ClrHandle by_class_name(ClrHandle h, const PyStringArg* names) {
    return guarded("GetElementsByClassName", ClrHandle{}, [&] {
        std::shared_ptr<Node> root = self(h);
        return list_handle(std::make_shared<ElementCollection>(
            root, true, class_name_filter(py::read_string(names, "classNames")), true));
    });
}

// The strings of a string-array argument: a managed array, a Python list or a sequence with a length.
std::vector<std::string> string_items(const VariantArg* tokens) {
    if (tokens == nullptr || tokens->value == nullptr)
        throw_null("tokens");
    return generic::read_texts(*tokens, generic::Parameter::Array, "tokens");
}

std::shared_ptr<AttributeMap> attribute_map(ClrHandle h) {
    return unwrap<AttributeMap>(h);
}

} // namespace

extern "C" {

ClrHandle pxs_F49E9026_Node_get_ChildNodes(ClrHandle a0) {
    return guarded("Node.ChildNodes", ClrHandle{},
                   [&] { return list_handle(std::make_shared<ChildNodeList>(self(a0))); });
}

ClrHandle pxs_22F85ADC_Element_get_Children(ClrHandle a0) {
    return children(a0);
}
ClrHandle pxs_E3E8772F_Document_get_Children(ClrHandle a0) {
    return children(a0);
}
ClrHandle pxs_43B358F8_DocumentFragment_get_Children(ClrHandle a0) {
    return children(a0);
}
ClrHandle pxs_E9E4D4A6_IParentNode_get_Children(ClrHandle a0) {
    return children(a0);
}

ClrHandle pxs_22F85ADC_Element_call_000_GetElementsByTagName(ClrHandle a0, const PyStringArg* a1) {
    return by_tag_name(a0, a1);
}
ClrHandle pxs_E3E8772F_Document_call_000_GetElementsByTagName(ClrHandle a0, const PyStringArg* a1) {
    return by_tag_name(a0, a1);
}
ClrHandle pxs_22F85ADC_Element_call_000_GetElementsByTagNameNS(ClrHandle a0, const PyStringArg* a1,
                                                               const PyStringArg* a2) {
    return by_tag_name_ns(a0, a1, a2);
}
ClrHandle pxs_E3E8772F_Document_call_000_GetElementsByTagNameNS(ClrHandle a0, const PyStringArg* a1,
                                                                const PyStringArg* a2) {
    return by_tag_name_ns(a0, a1, a2);
}
ClrHandle pxs_22F85ADC_Element_call_000_GetElementsByClassName(ClrHandle a0, const PyStringArg* a1) {
    return by_class_name(a0, a1);
}
ClrHandle pxs_E3E8772F_Document_call_000_GetElementsByClassName(ClrHandle a0, const PyStringArg* a1) {
    return by_class_name(a0, a1);
}

ClrHandle pxs_22F85ADC_Element_get_Attributes(ClrHandle a0) {
    return guarded("Element.Attributes", ClrHandle{},
                   [&] { return list_handle(std::make_shared<AttributeMap>(self<Element>(a0))); });
}

ClrHandle pxs_22F85ADC_Element_get_ClassList(ClrHandle a0) {
    return guarded("Element.ClassList", ClrHandle{},
                   [&] { return list_handle(std::make_shared<TokenList>(self<Element>(a0), "class")); });
}

ClrHandle pxs_22F85ADC_Element_call_000_GetAttributeNames(ClrHandle a0) {
    return guarded("Element.GetAttributeNames", ClrHandle{}, [&] {
        std::shared_ptr<Element> e = self<Element>(a0);
        std::vector<std::optional<std::u16string>> names;
        for (const AttributeSlot& attr : e->attributes())
            names.push_back(to_u16(attr.name().qualified));
        return make_handle(std::make_shared<generic::TypedCollection<generic::form::StringForm>>(
            generic::generic_types("System.String").array, generic::Shape::Array, std::move(names)));
    });
}

// NodeList

std::int32_t pxs_1D84C1DA_NodeList_get_Length(ClrHandle a0) {
    return guarded("NodeList.Length", std::int32_t(0),
                   [&] { return static_cast<std::int32_t>(unwrap<NodeList>(a0)->length()); });
}

std::int32_t pxs_1D84C1DA_NodeList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, ClrHandle* a2) {
    return guarded("NodeList.SqGetItem", kFailed, [&] {
        std::shared_ptr<NodeList> list = unwrap<NodeList>(a0);
        Node* node = a1 < 0 ? nullptr : list->item(static_cast<std::size_t>(a1));
        if (node == nullptr)
            return kOutsideList;
        *a2 = handle(node);
        return kItemStored;
    });
}

// HTMLCollection

std::int32_t pxs_74F4272F_HTMLCollection_get_Length(ClrHandle a0) {
    return guarded("HTMLCollection.Length", std::int32_t(0),
                   [&] { return static_cast<std::int32_t>(unwrap<ElementCollection>(a0)->length()); });
}

std::int32_t pxs_74F4272F_HTMLCollection_btp_SqGetItem(ClrHandle a0, std::int32_t a1, ClrHandle* a2) {
    return guarded("HTMLCollection.SqGetItem", kFailed, [&] {
        std::shared_ptr<ElementCollection> list = unwrap<ElementCollection>(a0);
        Element* element = a1 < 0 ? nullptr : list->item(static_cast<std::size_t>(a1));
        if (element == nullptr)
            return kOutsideList;
        *a2 = handle(element);
        return kItemStored;
    });
}

ClrHandle pxs_74F4272F_HTMLCollection_call_000_NamedItem(ClrHandle a0, const PyStringArg* a1) {
    return guarded("HTMLCollection.NamedItem", ClrHandle{}, [&] {
        return handle(unwrap<ElementCollection>(a0)->named_item(py::read_string(a1, "name")));
    });
}

// NamedNodeMap

std::int32_t pxs_204E2305_NamedNodeMap_get_Length(ClrHandle a0) {
    return guarded("NamedNodeMap.Length", std::int32_t(0),
                   [&] { return static_cast<std::int32_t>(attribute_map(a0)->element().attribute_count()); });
}

std::int32_t pxs_204E2305_NamedNodeMap_btp_SqGetItem(ClrHandle a0, std::int32_t a1, ClrHandle* a2) {
    return guarded("NamedNodeMap.SqGetItem", kFailed, [&] {
        const Element& e = attribute_map(a0)->element();
        if (a1 < 0 || static_cast<std::size_t>(a1) >= e.attribute_count())
            return kOutsideList;
        *a2 = handle(e.attribute_node_at(static_cast<std::size_t>(a1)));
        return kItemStored;
    });
}

ClrHandle pxs_204E2305_NamedNodeMap_call_000_GetNamedItem(ClrHandle a0, const PyStringArg* a1) {
    return guarded("NamedNodeMap.GetNamedItem", ClrHandle{}, [&] {
        return handle(attribute_map(a0)->element().attribute_node(py::read_string(a1, "qualifiedName")));
    });
}

ClrHandle pxs_204E2305_NamedNodeMap_call_000_GetNamedItemNS(ClrHandle a0, const PyStringArg* a1,
                                                            const PyStringArg* a2) {
    return guarded("NamedNodeMap.GetNamedItemNS", ClrHandle{}, [&] {
        return handle(attribute_map(a0)->element().attribute_node_ns(py::read_string_or_empty(a1),
                                                                     py::read_string(a2, "localName")));
    });
}

ClrHandle pxs_204E2305_NamedNodeMap_call_000_SetNamedItem(ClrHandle a0, ClrHandle a1) {
    return guarded("NamedNodeMap.SetNamedItem", ClrHandle{}, [&] {
        std::shared_ptr<AttributeMap> map = attribute_map(a0);
        return handle(map->element().set_attribute_node(node_arg<Attr>(a1, "attr")));
    });
}

ClrHandle pxs_204E2305_NamedNodeMap_call_000_SetNamedItemNS(ClrHandle a0, ClrHandle a1) {
    return pxs_204E2305_NamedNodeMap_call_000_SetNamedItem(a0, a1);
}

ClrHandle pxs_204E2305_NamedNodeMap_call_000_RemoveNamedItem(ClrHandle a0, const PyStringArg* a1) {
    return guarded("NamedNodeMap.RemoveNamedItem", ClrHandle{}, [&] {
        Element& e = attribute_map(a0)->element();
        std::string name = py::read_string(a1, "qualifiedName");
        std::shared_ptr<Attr> attr = e.attribute_node(name);
        if (!attr)
            throw_dom("NotFoundError", "No attribute is named '" + name + "'.");
        return handle(e.remove_attribute_node(*attr));
    });
}

ClrHandle pxs_204E2305_NamedNodeMap_call_000_RemoveNamedItemNS(ClrHandle a0, const PyStringArg* a1,
                                                               const PyStringArg* a2) {
    return guarded("NamedNodeMap.RemoveNamedItemNS", ClrHandle{}, [&] {
        Element& e = attribute_map(a0)->element();
        std::shared_ptr<Attr> attr =
            e.attribute_node_ns(py::read_string_or_empty(a1), py::read_string(a2, "localName"));
        if (!attr)
            throw_dom("NotFoundError", "No such attribute.");
        return handle(e.remove_attribute_node(*attr));
    });
}

// DOMTokenList

std::uint32_t pxs_B029CD97_DOMTokenList_get_Length(ClrHandle a0) {
    return guarded("DOMTokenList.Length", std::uint32_t(0),
                   [&] { return static_cast<std::uint32_t>(unwrap<TokenList>(a0)->tokens().size()); });
}

std::int32_t pxs_B029CD97_DOMTokenList_btp_SqGetItem(ClrHandle a0, std::uint32_t a1, _object** a2) {
    return guarded("DOMTokenList.SqGetItem", kFailed, [&] {
        const std::vector<std::string>& tokens = unwrap<TokenList>(a0)->tokens();
        if (a1 >= tokens.size())
            return kOutsideList;
        *a2 = py::make_str(tokens[a1]);
        return kItemStored;
    });
}

bool pxs_B029CD97_DOMTokenList_call_000_Contains(ClrHandle a0, const PyStringArg* a1) {
    return guarded("DOMTokenList.Contains", false, [&] {
        return unwrap<TokenList>(a0)->contains(py::read_optional_string(a1).value_or(""));
    });
}

bool pxs_B029CD97_DOMTokenList_call_000_Supports(ClrHandle a0, const PyStringArg*) {
    return guarded("DOMTokenList.Supports", false, [&]() -> bool {
        unwrap<TokenList>(a0);
        // The standard's TypeError for a list without supported tokens.
        throw ArgumentError("The class list defines no supported tokens.");
    });
}

void pxs_B029CD97_DOMTokenList_call_000_Add(ClrHandle a0, const VariantArg* a1) {
    guarded("DOMTokenList.Add", [&] { unwrap<TokenList>(a0)->add(string_items(a1)); });
}

void pxs_B029CD97_DOMTokenList_call_000_Remove(ClrHandle a0, const VariantArg* a1) {
    guarded("DOMTokenList.Remove", [&] { unwrap<TokenList>(a0)->remove(string_items(a1)); });
}

bool pxs_B029CD97_DOMTokenList_call_000_Toggle(ClrHandle a0, const PyStringArg* a1) {
    return guarded("DOMTokenList.Toggle", false,
                   [&] { return unwrap<TokenList>(a0)->toggle(py::read_string(a1, "token"), std::nullopt); });
}

bool pxs_B029CD97_DOMTokenList_call_001_Toggle(ClrHandle a0, const PyStringArg* a1, bool a2) {
    return guarded("DOMTokenList.Toggle", false,
                   [&] { return unwrap<TokenList>(a0)->toggle(py::read_string(a1, "token"), a2); });
}

bool pxs_B029CD97_DOMTokenList_call_000_Replace(ClrHandle a0, const PyStringArg* a1, const PyStringArg* a2) {
    return guarded("DOMTokenList.Replace", false, [&] {
        return unwrap<TokenList>(a0)->replace(py::read_string(a1, "token"), py::read_string(a2, "newToken"));
    });
}

_object* pxs_B029CD97_DOMTokenList_get_Value(ClrHandle a0) {
    return guarded("DOMTokenList.Value", kNoStr,
                   [&] { return py::make_str(unwrap<TokenList>(a0)->value()); });
}

void pxs_B029CD97_DOMTokenList_set_Value(ClrHandle a0, const PyStringArg* a1) {
    guarded("DOMTokenList.Value",
            [&] { unwrap<TokenList>(a0)->set_value(py::read_optional_string(a1).value_or("")); });
}

} // extern "C"
