// Entry points of Element and Attr.
#include "standin/dom/hooks.h"
#include "standin/dom/xml_io.h"
#include "standin_api/svg.dom/Attr.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/IChildNode.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;

namespace {

std::shared_ptr<Element> element(ClrHandle h) {
    return self<Element>(h);
}

} // namespace

extern "C" {

_object* pxs_22F85ADC_Element_get_TagName(ClrHandle a0) {
    return guarded("Element.TagName", kNoStr, [&] { return py::make_str(element(a0)->tag_name()); });
}

_object* pxs_22F85ADC_Element_get_Id(ClrHandle a0) {
    return guarded("Element.Id", kNoStr, [&] {
        const std::string* id = element(a0)->attribute("id");
        return py::make_str(id == nullptr ? std::string() : *id);
    });
}

void pxs_22F85ADC_Element_set_Id(ClrHandle a0, const PyStringArg* a1) {
    guarded("Element.Id",
            [&] { element(a0)->set_attribute("id", py::read_optional_string(a1).value_or("")); });
}

_object* pxs_22F85ADC_Element_get_ClassName(ClrHandle a0) {
    return guarded("Element.ClassName", kNoStr, [&] {
        const std::string* value = element(a0)->attribute("class");
        return py::make_str(value == nullptr ? std::string() : *value);
    });
}

void pxs_22F85ADC_Element_set_ClassName(ClrHandle a0, const PyStringArg* a1) {
    guarded("Element.ClassName",
            [&] { element(a0)->set_attribute("class", py::read_optional_string(a1).value_or("")); });
}

_object* pxs_22F85ADC_Element_call_000_GetAttribute(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Element.GetAttribute", kNoStr,
                   [&] { return opt_str(element(a0)->attribute(py::read_string(a1, "qualifiedName"))); });
}

_object* pxs_22F85ADC_Element_call_000_GetAttributeNS(ClrHandle a0, const PyStringArg* a1,
                                                      const PyStringArg* a2) {
    return guarded("Element.GetAttributeNS", kNoStr, [&] {
        return opt_str(
            element(a0)->attribute_ns(py::read_string_or_empty(a1), py::read_string(a2, "localName")));
    });
}

void pxs_22F85ADC_Element_call_000_SetAttribute(ClrHandle a0, const PyStringArg* a1, const PyStringArg* a2) {
    guarded("Element.SetAttribute", [&] {
        element(a0)->set_attribute(py::read_string(a1, "qualifiedName"),
                                   py::read_optional_string(a2).value_or(""));
    });
}

void pxs_22F85ADC_Element_call_000_SetAttributeNS(ClrHandle a0, const PyStringArg* a1, const PyStringArg* a2,
                                                  const PyStringArg* a3) {
    guarded("Element.SetAttributeNS", [&] {
        element(a0)->set_attribute_ns(py::read_string_or_empty(a1), py::read_string(a2, "qualifiedName"),
                                      py::read_optional_string(a3).value_or(""));
    });
}

void pxs_22F85ADC_Element_call_000_RemoveAttribute(ClrHandle a0, const PyStringArg* a1) {
    guarded("Element.RemoveAttribute",
            [&] { element(a0)->remove_attribute(py::read_string(a1, "qualifiedName")); });
}

void pxs_22F85ADC_Element_call_000_RemoveAttributeNS(ClrHandle a0, const PyStringArg* a1,
                                                     const PyStringArg* a2) {
    guarded("Element.RemoveAttributeNS", [&] {
        element(a0)->remove_attribute_ns(py::read_string_or_empty(a1), py::read_string(a2, "localName"));
    });
}

bool pxs_22F85ADC_Element_call_000_HasAttribute(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Element.HasAttribute", false,
                   [&] { return element(a0)->attribute(py::read_string(a1, "qualifiedName")) != nullptr; });
}

bool pxs_22F85ADC_Element_call_000_HasAttributeNS(ClrHandle a0, const PyStringArg* a1,
                                                  const PyStringArg* a2) {
    return guarded("Element.HasAttributeNS", false, [&] {
        return element(a0)->attribute_ns(py::read_string_or_empty(a1), py::read_string(a2, "localName")) !=
               nullptr;
    });
}

bool pxs_22F85ADC_Element_call_000_HasAttributes(ClrHandle a0) {
    return guarded("Element.HasAttributes", false, [&] { return element(a0)->attribute_count() != 0; });
}

bool pxs_22F85ADC_Element_call_000_ToggleAttribute(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Element.ToggleAttribute", false, [&] {
        std::shared_ptr<Element> e = element(a0);
        std::string name = py::read_string(a1, "qualifiedName");
        if (!is_valid_name(name))
            throw_dom("InvalidCharacterError", "'" + name + "' is not a valid attribute name.");
        if (e->attribute(name) != nullptr) {
            e->remove_attribute(name);
            return false;
        }
        e->set_attribute(name, "");
        return true;
    });
}

bool pxs_22F85ADC_Element_call_001_ToggleAttribute(ClrHandle a0, const PyStringArg* a1, bool a2) {
    return guarded("Element.ToggleAttribute", false, [&] {
        std::shared_ptr<Element> e = element(a0);
        std::string name = py::read_string(a1, "qualifiedName");
        if (!is_valid_name(name))
            throw_dom("InvalidCharacterError", "'" + name + "' is not a valid attribute name.");
        const bool present = e->attribute(name) != nullptr;
        if (present && !a2)
            e->remove_attribute(name);
        else if (!present && a2)
            e->set_attribute(name, "");
        return a2;
    });
}

ClrHandle pxs_22F85ADC_Element_call_000_GetAttributeNode(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Element.GetAttributeNode", ClrHandle{},
                   [&] { return handle(element(a0)->attribute_node(py::read_string(a1, "qualifiedName"))); });
}

ClrHandle pxs_22F85ADC_Element_call_000_GetAttributeNodeNS(ClrHandle a0, const PyStringArg* a1,
                                                           const PyStringArg* a2) {
    return guarded("Element.GetAttributeNodeNS", ClrHandle{}, [&] {
        return handle(
            element(a0)->attribute_node_ns(py::read_string_or_empty(a1), py::read_string(a2, "localName")));
    });
}

ClrHandle pxs_22F85ADC_Element_call_000_SetAttributeNode(ClrHandle a0, ClrHandle a1) {
    return guarded("Element.SetAttributeNode", ClrHandle{}, [&] {
        std::shared_ptr<Element> e = element(a0);
        return handle(e->set_attribute_node(node_arg<Attr>(a1, "attr")));
    });
}

ClrHandle pxs_22F85ADC_Element_call_000_SetAttributeNodeNS(ClrHandle a0, ClrHandle a1) {
    return guarded("Element.SetAttributeNodeNS", ClrHandle{}, [&] {
        std::shared_ptr<Element> e = element(a0);
        return handle(e->set_attribute_node(node_arg<Attr>(a1, "attr")));
    });
}

ClrHandle pxs_22F85ADC_Element_call_000_RemoveAttributeNode(ClrHandle a0, ClrHandle a1) {
    return guarded("Element.RemoveAttributeNode", ClrHandle{}, [&] {
        std::shared_ptr<Element> e = element(a0);
        std::shared_ptr<Attr> attr = node_arg<Attr>(a1, "attr");
        return handle(e->remove_attribute_node(*attr));
    });
}

void pxs_22F85ADC_Element_call_000_Remove(ClrHandle a0) {
    guarded("Element.Remove", [&] { element(a0)->remove(); });
}

void pxs_B7CA4735_IChildNode_call_000_Remove(ClrHandle a0) {
    guarded("IChildNode.Remove", [&] { self(a0)->remove(); });
}

ClrHandle pxs_22F85ADC_Element_get_FirstElementChild(ClrHandle a0) {
    return guarded("Element.FirstElementChild", ClrHandle{},
                   [&] { return handle(first_element_child(*element(a0))); });
}

ClrHandle pxs_22F85ADC_Element_get_LastElementChild(ClrHandle a0) {
    return guarded("Element.LastElementChild", ClrHandle{},
                   [&] { return handle(last_element_child(*element(a0))); });
}

ClrHandle pxs_22F85ADC_Element_get_PreviousElementSibling(ClrHandle a0) {
    return guarded("Element.PreviousElementSibling", ClrHandle{},
                   [&] { return handle(previous_element_sibling(*element(a0))); });
}

ClrHandle pxs_22F85ADC_Element_get_NextElementSibling(ClrHandle a0) {
    return guarded("Element.NextElementSibling", ClrHandle{},
                   [&] { return handle(next_element_sibling(*element(a0))); });
}

std::int32_t pxs_22F85ADC_Element_get_ChildElementCount(ClrHandle a0) {
    return guarded("Element.ChildElementCount", std::int32_t(0),
                   [&] { return child_element_count(*element(a0)); });
}

_object* pxs_22F85ADC_Element_get_OuterHTML(ClrHandle a0) {
    return guarded("Element.OuterHTML", kNoStr, [&] { return py::make_str(serialize(*element(a0))); });
}

_object* pxs_22F85ADC_Element_get_InnerHTML(ClrHandle a0) {
    return guarded("Element.InnerHTML", kNoStr,
                   [&] { return py::make_str(serialize_children(*element(a0))); });
}

void pxs_22F85ADC_Element_set_InnerHTML(ClrHandle a0, const PyStringArg* a1) {
    guarded("Element.InnerHTML", [&] {
        std::shared_ptr<Element> e = element(a0);
        std::shared_ptr<DocumentFragment> fragment =
            parse_fragment(py::read_optional_string(a1).value_or(""), *e);
        e->replace_all(fragment);
    });
}

void pxs_22F85ADC_Element_set_OuterHTML(ClrHandle a0, const PyStringArg* a1) {
    guarded("Element.OuterHTML", [&] {
        std::shared_ptr<Element> e = element(a0);
        Node* parent = e->parent();
        if (parent == nullptr)
            return; // a detached element has no place to be replaced in
        if (parent->node_type() == NodeType::Document)
            throw_dom("NoModificationAllowedError",
                      "The document element can't be replaced through its markup.");
        std::shared_ptr<DocumentFragment> fragment = parse_fragment(
            py::read_optional_string(a1).value_or(""),
            parent->node_type() == NodeType::Element ? static_cast<const Element&>(*parent) : *e);
        parent->replace_child(fragment, e.get());
    });
}

// Attr

_object* pxs_D7626A98_Attr_get_Name(ClrHandle a0) {
    return guarded("Attr.Name", kNoStr, [&] { return py::make_str(self<Attr>(a0)->name().qualified); });
}

_object* pxs_D7626A98_Attr_get_Value(ClrHandle a0) {
    return guarded("Attr.Value", kNoStr, [&] { return py::make_str(self<Attr>(a0)->value()); });
}

void pxs_D7626A98_Attr_set_Value(ClrHandle a0, const PyStringArg* a1) {
    guarded("Attr.Value", [&] { self<Attr>(a0)->set_value(py::read_optional_string(a1).value_or("")); });
}

bool pxs_D7626A98_Attr_get_Specified(ClrHandle a0) {
    return guarded("Attr.Specified", false, [&] {
        self<Attr>(a0);
        return true;
    });
}

ClrHandle pxs_D7626A98_Attr_get_OwnerElement(ClrHandle a0) {
    return guarded("Attr.OwnerElement", ClrHandle{}, [&] { return handle(self<Attr>(a0)->owner_element()); });
}

} // extern "C"
