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
namespace collections_hook = pexalo::hooks::svg_collections;
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

constexpr std::int32_t kItemStored = 0, kOutsideList = 2;

ClrHandle list_handle(std::shared_ptr<Object> list) {
    return make_handle(std::move(list));
}

// The list that `node` keeps in `slot` while it is held anywhere, else a new one made by `make`.
template <class Make>
ClrHandle handed_list(const Node& node, std::weak_ptr<Object> HandedLists::*slot, Make make) {
    std::weak_ptr<Object>& kept = node.handed_lists().*slot;
    std::shared_ptr<Object> list = kept.lock();
    if (!list) {
        list = make();
        kept = list;
    }
    return list_handle(std::move(list));
}

ClrHandle children(ClrHandle h) {
    Held<Node> node = unwrap<Node>(h);
    return handed_list(*node, &HandedLists::children,
                       [&] { return std::make_shared<ElementCollection>(node, false, nullptr); });
}

ClrHandle by_tag_name(ClrHandle h, const PyStringArg* name) {
    std::shared_ptr<Node> root = unwrap<Node>(h);
    return list_handle(std::make_shared<ElementCollection>(
        root, true, tag_name_filter(py::read_string(name, "qualifiedName"))));
}

ClrHandle by_tag_name_ns(ClrHandle h, const PyStringArg* ns, const PyStringArg* local) {
    std::shared_ptr<Node> root = unwrap<Node>(h);
    std::optional<std::string> namespace_uri = py::read_optional_string(ns);
    if (namespace_uri && namespace_uri->empty())
        namespace_uri.reset();
    return list_handle(std::make_shared<ElementCollection>(
        root, true, tag_name_ns_filter(namespace_uri, py::read_string(local, "localName"))));
}

ClrHandle by_class_name(ClrHandle h, const PyStringArg* names) {
    std::shared_ptr<Node> root = unwrap<Node>(h);
    return list_handle(
        std::make_shared<ElementCollection>(root, class_name_test(py::read_string(names, "classNames"))));
}

// The strings of a string-array argument: a managed array, a Python list or a sequence with a length.
std::vector<std::string> string_items(const VariantArg* tokens) {
    if (tokens == nullptr || tokens->value == nullptr)
        throw_null("tokens");
    return generic::read_texts(*tokens, generic::Parameter::Array, "tokens");
}

Held<AttributeMap> attribute_map(ClrHandle h) {
    return unwrap<AttributeMap>(h);
}

} // namespace

ClrHandle dom_hook::Node_get_ChildNodes(ClrHandle self) {
    Held<Node> node = unwrap<Node>(self);
    return handed_list(*node, &HandedLists::child_nodes,
                       [&] { return std::make_shared<ChildNodeList>(node); });
}

ClrHandle dom_hook::Element_get_Children(ClrHandle self) {
    return children(self);
}
ClrHandle dom_hook::Document_get_Children(ClrHandle self) {
    return children(self);
}
ClrHandle dom_hook::DocumentFragment_get_Children(ClrHandle self) {
    return children(self);
}
ClrHandle dom_hook::IParentNode_get_Children(ClrHandle self) {
    return children(self);
}

ClrHandle dom_hook::Element_call_000_GetElementsByTagName(ClrHandle self, const PyStringArg* name) {
    return by_tag_name(self, name);
}
ClrHandle dom_hook::Document_call_000_GetElementsByTagName(ClrHandle self, const PyStringArg* tagname) {
    return by_tag_name(self, tagname);
}
ClrHandle dom_hook::Element_call_000_GetElementsByTagNameNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                            const PyStringArg* local_name) {
    return by_tag_name_ns(self, namespace_uri, local_name);
}
ClrHandle dom_hook::Document_call_000_GetElementsByTagNameNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                             const PyStringArg* local_name) {
    return by_tag_name_ns(self, namespace_uri, local_name);
}
ClrHandle dom_hook::Element_call_000_GetElementsByClassName(ClrHandle self, const PyStringArg* class_names) {
    return by_class_name(self, class_names);
}
ClrHandle dom_hook::Document_call_000_GetElementsByClassName(ClrHandle self, const PyStringArg* class_names) {
    return by_class_name(self, class_names);
}

ClrHandle dom_hook::Element_get_Attributes(ClrHandle self) {
    Held<Element> element = unwrap<Element>(self);
    return handed_list(*element, &HandedLists::attributes,
                       [&] { return std::make_shared<AttributeMap>(element); });
}

ClrHandle dom_hook::Element_get_ClassList(ClrHandle self) {
    Held<Element> element = unwrap<Element>(self);
    return handed_list(*element, &HandedLists::class_list,
                       [&] { return std::make_shared<TokenList>(element, "class"); });
}

ClrHandle dom_hook::Element_call_000_GetAttributeNames(ClrHandle self) {
    Held<Element> e = unwrap<Element>(self);
    std::vector<std::optional<std::u16string>> names;
    for (const AttributeSlot& attr : e->attributes())
        names.push_back(to_u16(attr.name().qualified));
    return make_handle(std::make_shared<generic::TypedCollection<generic::form::StringForm>>(
        generic::generic_types("System.String").array, generic::Shape::Array, std::move(names)));
}

// NodeList

std::int32_t collections_hook::NodeList_get_Length(ClrHandle self) {
    return static_cast<std::int32_t>(unwrap<NodeList>(self)->length());
}

std::int32_t collections_hook::NodeList_btp_SqGetItem(ClrHandle self, std::int32_t index, ClrHandle* result) {
    Held<NodeList> list = unwrap<NodeList>(self);
    Node* node = index < 0 ? nullptr : list->item(static_cast<std::size_t>(index));
    if (node == nullptr)
        return kOutsideList;
    *result = handle(node);
    return kItemStored;
}

// HTMLCollection

std::int32_t collections_hook::HTMLCollection_get_Length(ClrHandle self) {
    return static_cast<std::int32_t>(unwrap<ElementCollection>(self)->length());
}

std::int32_t collections_hook::HTMLCollection_btp_SqGetItem(ClrHandle self, std::int32_t index,
                                                            ClrHandle* result) {
    Held<ElementCollection> list = unwrap<ElementCollection>(self);
    Element* element = index < 0 ? nullptr : list->item(static_cast<std::size_t>(index));
    if (element == nullptr)
        return kOutsideList;
    *result = handle(element);
    return kItemStored;
}

ClrHandle collections_hook::HTMLCollection_call_000_NamedItem(ClrHandle self, const PyStringArg* name) {
    return handle(unwrap<ElementCollection>(self)->named_item(py::read_string(name, "name")));
}

// NamedNodeMap

std::int32_t collections_hook::NamedNodeMap_get_Length(ClrHandle self) {
    return static_cast<std::int32_t>(attribute_map(self)->element().attribute_count());
}

std::int32_t collections_hook::NamedNodeMap_btp_SqGetItem(ClrHandle self, std::int32_t index,
                                                          ClrHandle* result) {
    const Element& e = attribute_map(self)->element();
    if (index < 0 || static_cast<std::size_t>(index) >= e.attribute_count())
        return kOutsideList;
    *result = handle(e.attribute_node_at(static_cast<std::size_t>(index)));
    return kItemStored;
}

ClrHandle collections_hook::NamedNodeMap_call_000_GetNamedItem(ClrHandle self, const PyStringArg* name) {
    return handle(attribute_map(self)->element().attribute_node(py::read_string(name, "qualifiedName")));
}

ClrHandle collections_hook::NamedNodeMap_call_000_GetNamedItemNS(ClrHandle self,
                                                                 const PyStringArg* namespace_uri,
                                                                 const PyStringArg* local_name) {
    return handle(attribute_map(self)->element().attribute_node_ns(py::read_string_or_empty(namespace_uri),
                                                                   py::read_string(local_name, "localName")));
}

ClrHandle collections_hook::NamedNodeMap_call_000_SetNamedItem(ClrHandle self, ClrHandle attr) {
    std::shared_ptr<AttributeMap> map = attribute_map(self);
    return handle(map->element().set_attribute_node(node_arg<Attr>(attr, "attr")));
}

ClrHandle collections_hook::NamedNodeMap_call_000_SetNamedItemNS(ClrHandle self, ClrHandle attr) {
    return collections_hook::NamedNodeMap_call_000_SetNamedItem(self, attr);
}

ClrHandle collections_hook::NamedNodeMap_call_000_RemoveNamedItem(ClrHandle self, const PyStringArg* name) {
    Element& e = attribute_map(self)->element();
    std::string qualified = py::read_string(name, "qualifiedName");
    std::shared_ptr<Attr> attr = e.attribute_node(qualified);
    if (!attr)
        throw_dom("NotFoundError", "No attribute is named '" + qualified + "'.");
    return handle(e.remove_attribute_node(*attr));
}

ClrHandle collections_hook::NamedNodeMap_call_000_RemoveNamedItemNS(ClrHandle self,
                                                                    const PyStringArg* namespace_uri,
                                                                    const PyStringArg* local_name) {
    Element& e = attribute_map(self)->element();
    std::shared_ptr<Attr> attr = e.attribute_node_ns(py::read_string_or_empty(namespace_uri),
                                                     py::read_string(local_name, "localName"));
    if (!attr)
        throw_dom("NotFoundError", "No such attribute.");
    return handle(e.remove_attribute_node(*attr));
}

// DOMTokenList

std::uint32_t collections_hook::DOMTokenList_get_Length(ClrHandle self) {
    return static_cast<std::uint32_t>(unwrap<TokenList>(self)->tokens().size());
}

std::int32_t collections_hook::DOMTokenList_btp_SqGetItem(ClrHandle self, std::uint32_t index,
                                                          _object** result) {
    const std::vector<std::string>& tokens = unwrap<TokenList>(self)->tokens();
    if (index >= tokens.size())
        return kOutsideList;
    *result = py::make_str(tokens[index]);
    return kItemStored;
}

bool collections_hook::DOMTokenList_call_000_Contains(ClrHandle self, const PyStringArg* token) {
    return unwrap<TokenList>(self)->contains(py::read_optional_string(token).value_or(""));
}

bool collections_hook::DOMTokenList_call_000_Supports(ClrHandle self, const PyStringArg*) {
    unwrap<TokenList>(self);
    // The standard's TypeError for a list without supported tokens.
    throw ArgumentError("The class list defines no supported tokens.");
}

void collections_hook::DOMTokenList_call_000_Add(ClrHandle self, const VariantArg* tokens) {
    unwrap<TokenList>(self)->add(string_items(tokens));
}

void collections_hook::DOMTokenList_call_000_Remove(ClrHandle self, const VariantArg* tokens) {
    unwrap<TokenList>(self)->remove(string_items(tokens));
}

bool collections_hook::DOMTokenList_call_000_Toggle(ClrHandle self, const PyStringArg* token) {
    return unwrap<TokenList>(self)->toggle(py::read_string(token, "token"), std::nullopt);
}

bool collections_hook::DOMTokenList_call_001_Toggle(ClrHandle self, const PyStringArg* token, bool force) {
    return unwrap<TokenList>(self)->toggle(py::read_string(token, "token"), force);
}

bool collections_hook::DOMTokenList_call_000_Replace(ClrHandle self, const PyStringArg* token,
                                                     const PyStringArg* new_token) {
    return unwrap<TokenList>(self)->replace(py::read_string(token, "token"),
                                            py::read_string(new_token, "newToken"));
}

_object* collections_hook::DOMTokenList_get_Value(ClrHandle self) {
    return py::make_str(unwrap<TokenList>(self)->value());
}

void collections_hook::DOMTokenList_set_Value(ClrHandle self, const PyStringArg* value) {
    unwrap<TokenList>(self)->set_value(py::read_optional_string(value).value_or(""));
}
