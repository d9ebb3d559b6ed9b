// What the selector engine and the cascade read of the document tree, in one place.
#pragma once

#include "standin/dom/element.h"

#include <string>
#include <string_view>

namespace pexalo::standin::css::tree {

inline bool is_element(const dom::Node& n) {
    return n.node_type() == dom::NodeType::Element;
}

// Null gives null, so a parent or sibling link can be passed in unchecked. The node type is tested
// before the static_cast, which checks nothing itself.
inline const dom::Element* as_element(const dom::Node* n) {
    return n && is_element(*n) ? static_cast<const dom::Element*>(n) : nullptr;
}

// Null for the root element as well, because its parent is the Document; that is what ends an
// upward walk such as the one in language().
inline const dom::Element* parent_element(const dom::Element& e) {
    return as_element(e.parent());
}

inline const dom::Element* previous_element(const dom::Element& e) {
    for (const dom::Node* n = e.previous_sibling(); n; n = n->previous_sibling())
        if (is_element(*n))
            return static_cast<const dom::Element*>(n);
    return nullptr;
}

inline const dom::Element* next_element(const dom::Element& e) {
    for (const dom::Node* n = e.next_sibling(); n; n = n->next_sibling())
        if (is_element(*n))
            return static_cast<const dom::Element*>(n);
    return nullptr;
}

// An element that is detached, or whose parent is another element or a fragment, is not a root.
inline bool is_root(const dom::Element& e) {
    return e.parent() && e.parent()->node_type() == dom::NodeType::Document;
}

// No element children and no text: comments and processing instructions don't count.
inline bool is_empty(const dom::Element& e) {
    for (const dom::Node* n = e.first_child(); n; n = n->next_sibling()) {
        dom::NodeType t = n->node_type();
        if (t == dom::NodeType::Element)
            return false;
        // Whitespace counts as text, so an element holding one space is not empty. A text node
        // whose value is null or zero-length is passed over.
        if ((t == dom::NodeType::Text || t == dom::NodeType::CDataSection) &&
            !n->node_value().value_or("").empty())
            return false;
    }
    return true;
}

inline const std::string& local_name(const dom::Element& e) {
    return e.local_name();
}
inline const std::string& namespace_uri(const dom::Element& e) {
    return e.namespace_uri();
}
inline const std::string* attribute(const dom::Element& e, std::string_view name) {
    return e.attribute_ns("", name);
}

// f receives namespace, local name and value as views, and must copy whatever it keeps beyond the
// call.
template <class F> void for_each_attribute(const dom::Element& e, F&& f) {
    for (const auto& a : e.attributes())
        f(std::string_view(a.name().namespace_uri), std::string_view(a.name().local_name),
          std::string_view(a.value()));
}

// The language of an element: its own or its nearest ancestor's xml:lang (or lang) attribute.
inline const std::string* language(const dom::Element& e) {
    // On each element xml:lang is tried before lang, and the nearest element with either one wins.
    // A present but empty value is returned too and stops the walk, so an inner empty xml:lang
    // hides an outer "en".
    for (const dom::Element* p = &e; p; p = parent_element(*p)) {
        if (const std::string* v = p->attribute_ns(dom::kXmlNamespace, "lang"))
            return v;
        if (const std::string* v = p->attribute_ns("", "lang"))
            return v;
    }
    return nullptr;
}

} // namespace pexalo::standin::css::tree
