// Helpers shared by the entry points of the node classes: results, arguments and handles.
#pragma once

#include "standin/dom/document.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"

#include <optional>
#include <string>

namespace pexalo::standin::dom::hooks {

// A null string (None) for an absent value.
inline py::PyObj* opt_str(const std::string* text) {
    return text == nullptr ? kNoStr : py::make_str(*text);
}
inline py::PyObj* opt_str(const std::optional<std::string>& text) {
    return text ? py::make_str(*text) : kNoStr;
}
// DOM names where the empty string stands for null (namespace, prefix).
inline py::PyObj* name_or_null(const std::string& text) {
    return text.empty() ? nullptr : py::make_str(text);
}

inline ClrHandle handle(Node* node) {
    return node == nullptr ? nullptr : make_handle(node->shared());
}
inline ClrHandle handle(const std::shared_ptr<Node>& node) {
    return node ? make_handle(node) : nullptr;
}

template <class T = Node> std::shared_ptr<T> node_arg(ClrHandle handle, const char* parameter) {
    if (handle == nullptr)
        throw_null(parameter);
    return unwrap<T>(handle);
}

// The element children of a node, in order.
inline Element* first_element_child(const Node& node) {
    for (Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        if (c->node_type() == NodeType::Element)
            return static_cast<Element*>(c);
    return nullptr;
}
inline Element* last_element_child(const Node& node) {
    for (Node* c = node.last_child(); c != nullptr; c = c->previous_sibling())
        if (c->node_type() == NodeType::Element)
            return static_cast<Element*>(c);
    return nullptr;
}
inline Element* next_element_sibling(const Node& node) {
    for (Node* c = node.next_sibling(); c != nullptr; c = c->next_sibling())
        if (c->node_type() == NodeType::Element)
            return static_cast<Element*>(c);
    return nullptr;
}
inline Element* previous_element_sibling(const Node& node) {
    for (Node* c = node.previous_sibling(); c != nullptr; c = c->previous_sibling())
        if (c->node_type() == NodeType::Element)
            return static_cast<Element*>(c);
    return nullptr;
}
inline std::int32_t child_element_count(const Node& node) {
    std::int32_t n = 0;
    for (Node* c = node.first_child(); c != nullptr; c = c->next_sibling())
        n += c->node_type() == NodeType::Element;
    return n;
}

} // namespace pexalo::standin::dom::hooks
