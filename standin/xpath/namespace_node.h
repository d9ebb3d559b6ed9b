// The namespace nodes of XPath results: a namespace in scope on an element, as the DOM has no such node.
// They are read-only and belong to no tree: they can't be inserted, cloned or imported, and they keep the
// element they were found on even when the document changes afterwards.
#pragma once

#include "standin/dom/element.h"

#include <memory>
#include <string>

namespace pexalo::standin::xpath {

inline constexpr auto kNamespaceNode = static_cast<dom::NodeType>(13);

class NamespaceNode : public dom::Node {
public:
    NamespaceNode(std::shared_ptr<dom::Element> owner, const std::string& prefix, const std::string& uri);
    const TypeInfo& type() const override;

    dom::NodeType node_type() const override { return kNamespaceNode; }
    std::string node_name() const override { return "#namespace"; }
    std::optional<std::string> node_value() const override { return m_name->namespace_uri; }
    void set_node_value(const std::optional<std::string>& value) override;
    std::optional<std::string> text_content() const override { return std::nullopt; }
    void set_text_content(const std::optional<std::string>& value) override;
    bool read_only() const override { return true; }
    // The prefix is also the local name; the default namespace has neither.
    const dom::QName* name_parts() const override { return m_name.get(); }

    const std::shared_ptr<dom::Element>& owner_element() const { return m_owner; }
    const std::string& prefix() const { return m_name->prefix; }
    const std::string& uri() const { return m_name->namespace_uri; }

protected:
    // A held namespace node keeps its element's tree, as an attribute does.
    dom::Node* owner_node() const override { return m_owner.get(); }

private:
    std::shared_ptr<dom::Element> m_owner;
    dom::QNamePtr m_name;
};

} // namespace pexalo::standin::xpath
