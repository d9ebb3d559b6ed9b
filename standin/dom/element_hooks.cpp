// Entry points of Element and Attr.
#include "standin/dom/hooks.h"
#include "standin/dom/xml_io.h"
#include "standin_api/svg.dom/Attr.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/IChildNode.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

Held<Element> element(ClrHandle h) {
    return unwrap<Element>(h);
}

} // namespace

_object* dom_hook::Element_get_TagName(ClrHandle self) {
    return py::make_str(element(self)->tag_name());
}

_object* dom_hook::Element_get_Id(ClrHandle self) {
    const std::string* id = element(self)->attribute("id");
    return py::make_str(id == nullptr ? std::string() : *id);
}

void dom_hook::Element_set_Id(ClrHandle self, const PyStringArg* value) {
    element(self)->set_attribute("id", py::read_optional_string(value).value_or(""));
}

_object* dom_hook::Element_get_ClassName(ClrHandle self) {
    const std::string* value = element(self)->attribute("class");
    return py::make_str(value == nullptr ? std::string() : *value);
}

void dom_hook::Element_set_ClassName(ClrHandle self, const PyStringArg* value) {
    element(self)->set_attribute("class", py::read_optional_string(value).value_or(""));
}

_object* dom_hook::Element_call_000_GetAttribute(ClrHandle self, const PyStringArg* qualified_name) {
    return opt_str(element(self)->attribute(py::StringArg(qualified_name, "qualifiedName")));
}

_object* dom_hook::Element_call_000_GetAttributeNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                   const PyStringArg* local_name) {
    return opt_str(element(self)->attribute_ns(py::read_string_or_empty(namespace_uri),
                                               py::StringArg(local_name, "localName")));
}

void dom_hook::Element_call_000_SetAttribute(ClrHandle self, const PyStringArg* qualified_name,
                                             const PyStringArg* value) {
    element(self)->set_attribute(py::StringArg(qualified_name, "qualifiedName"),
                                 py::read_optional_string(value).value_or(""));
}

void dom_hook::Element_call_000_SetAttributeNS(ClrHandle self, const PyStringArg* namespace_uri,
                                               const PyStringArg* qualified_name, const PyStringArg* value) {
    element(self)->set_attribute_ns(py::read_string_or_empty(namespace_uri),
                                    py::read_string(qualified_name, "qualifiedName"),
                                    py::read_optional_string(value).value_or(""));
}

void dom_hook::Element_call_000_RemoveAttribute(ClrHandle self, const PyStringArg* qualified_name) {
    element(self)->remove_attribute(py::StringArg(qualified_name, "qualifiedName"));
}

void dom_hook::Element_call_000_RemoveAttributeNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                  const PyStringArg* local_name) {
    element(self)->remove_attribute_ns(py::read_string_or_empty(namespace_uri),
                                       py::StringArg(local_name, "localName"));
}

bool dom_hook::Element_call_000_HasAttribute(ClrHandle self, const PyStringArg* qualified_name) {
    return element(self)->attribute(py::StringArg(qualified_name, "qualifiedName")) != nullptr;
}

bool dom_hook::Element_call_000_HasAttributeNS(ClrHandle self, const PyStringArg* namespace_uri,
                                               const PyStringArg* local_name) {
    return element(self)->attribute_ns(py::read_string_or_empty(namespace_uri),
                                       py::StringArg(local_name, "localName")) != nullptr;
}

bool dom_hook::Element_call_000_HasAttributes(ClrHandle self) {
    return element(self)->attribute_count() != 0;
}

bool dom_hook::Element_call_000_ToggleAttribute(ClrHandle self, const PyStringArg* qualified_name) {
    std::shared_ptr<Element> e = element(self);
    std::string name = py::read_string(qualified_name, "qualifiedName");
    if (!is_valid_name(name))
        throw_dom("InvalidCharacterError", "'" + name + "' is not a valid attribute name.");
    if (e->attribute(name) != nullptr) {
        e->remove_attribute(name);
        return false;
    }
    e->set_attribute(name, "");
    return true;
}

bool dom_hook::Element_call_001_ToggleAttribute(ClrHandle self, const PyStringArg* qualified_name,
                                                bool force) {
    std::shared_ptr<Element> e = element(self);
    std::string name = py::read_string(qualified_name, "qualifiedName");
    if (!is_valid_name(name))
        throw_dom("InvalidCharacterError", "'" + name + "' is not a valid attribute name.");
    const bool present = e->attribute(name) != nullptr;
    if (present && !force)
        e->remove_attribute(name);
    else if (!present && force)
        e->set_attribute(name, "");
    return force;
}

ClrHandle dom_hook::Element_call_000_GetAttributeNode(ClrHandle self, const PyStringArg* qualified_name) {
    return handle(element(self)->attribute_node(py::read_string(qualified_name, "qualifiedName")));
}

ClrHandle dom_hook::Element_call_000_GetAttributeNodeNS(ClrHandle self, const PyStringArg* namespace_uri,
                                                        const PyStringArg* local_name) {
    return handle(element(self)->attribute_node_ns(py::read_string_or_empty(namespace_uri),
                                                   py::read_string(local_name, "localName")));
}

ClrHandle dom_hook::Element_call_000_SetAttributeNode(ClrHandle self, ClrHandle new_attr) {
    std::shared_ptr<Element> e = element(self);
    return handle(e->set_attribute_node(node_arg<Attr>(new_attr, "attr")));
}

ClrHandle dom_hook::Element_call_000_SetAttributeNodeNS(ClrHandle self, ClrHandle new_attr) {
    std::shared_ptr<Element> e = element(self);
    return handle(e->set_attribute_node(node_arg<Attr>(new_attr, "attr")));
}

ClrHandle dom_hook::Element_call_000_RemoveAttributeNode(ClrHandle self, ClrHandle old_attr) {
    std::shared_ptr<Element> e = element(self);
    std::shared_ptr<Attr> attr = node_arg<Attr>(old_attr, "attr");
    return handle(e->remove_attribute_node(*attr));
}

void dom_hook::Element_call_000_Remove(ClrHandle self) {
    element(self)->remove();
}

void dom_hook::IChildNode_call_000_Remove(ClrHandle self) {
    unwrap<Node>(self)->remove();
}

ClrHandle dom_hook::Element_get_FirstElementChild(ClrHandle self) {
    return handle(first_element_child(*element(self)));
}

ClrHandle dom_hook::Element_get_LastElementChild(ClrHandle self) {
    return handle(last_element_child(*element(self)));
}

ClrHandle dom_hook::Element_get_PreviousElementSibling(ClrHandle self) {
    return handle(previous_element_sibling(*element(self)));
}

ClrHandle dom_hook::Element_get_NextElementSibling(ClrHandle self) {
    return handle(next_element_sibling(*element(self)));
}

std::int32_t dom_hook::Element_get_ChildElementCount(ClrHandle self) {
    return child_element_count(*element(self));
}

_object* dom_hook::Element_get_OuterHTML(ClrHandle self) {
    return py::make_str(serialize(*element(self)));
}

_object* dom_hook::Element_get_InnerHTML(ClrHandle self) {
    return py::make_str(serialize_children(*element(self)));
}

void dom_hook::Element_set_InnerHTML(ClrHandle self, const PyStringArg* value) {
    std::shared_ptr<Element> e = element(self);
    std::shared_ptr<DocumentFragment> fragment =
        parse_fragment(py::read_optional_string(value).value_or(""), *e);
    e->replace_all(fragment);
}

void dom_hook::Element_set_OuterHTML(ClrHandle self, const PyStringArg* value) {
    std::shared_ptr<Element> e = element(self);
    Node* parent = e->parent();
    if (parent == nullptr)
        return; // a detached element has no place to be replaced in
    if (parent->node_type() == NodeType::Document)
        throw_dom("NoModificationAllowedError", "The document element can't be replaced through its markup.");
    std::shared_ptr<DocumentFragment> fragment =
        parse_fragment(py::read_optional_string(value).value_or(""),
                       parent->node_type() == NodeType::Element ? static_cast<const Element&>(*parent) : *e);
    parent->replace_child(fragment, e.get());
}

// Attr

_object* dom_hook::Attr_get_Name(ClrHandle self) {
    return py::make_str(unwrap<Attr>(self)->name().qualified);
}

_object* dom_hook::Attr_get_Value(ClrHandle self) {
    return py::make_str(unwrap<Attr>(self)->value());
}

void dom_hook::Attr_set_Value(ClrHandle self, const PyStringArg* value) {
    unwrap<Attr>(self)->set_value(py::read_optional_string(value).value_or(""));
}

bool dom_hook::Attr_get_Specified(ClrHandle self) {
    unwrap<Attr>(self);
    return true;
}

ClrHandle dom_hook::Attr_get_OwnerElement(ClrHandle self) {
    return handle(unwrap<Attr>(self)->owner_element());
}
