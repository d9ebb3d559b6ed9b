/*
 * Builds the read-only node that stands for a namespace in scope on an element, gives it its
 * runtime type and refuses writes to it.
 */
#include "standin/xpath/namespace_node.h"
#include "standin_types/svg.dom.h"
#include "standin_types/svg.dom.xpath.h"

namespace pexalo::standin::xpath {

// The base class is initialised first, so it reads the document from owner before owner is moved
// into m_owner. The prefix is passed twice because it is also the local name.
NamespaceNode::NamespaceNode(std::shared_ptr<dom::Element> owner, const std::string& prefix,
                             const std::string& uri)
    : dom::Node(owner->owner_document_shared()), m_owner(std::move(owner)),
      m_name(dom::make_qname(uri, prefix, prefix)) {}

const TypeInfo& NamespaceNode::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.XPath.XPathNamespace", &api::pexalo_ti_F49E9026_Node(),
        {&api::pexalo_ti_30138E34_IXPathNamespace()});
    return t;
}

void NamespaceNode::set_node_value(const std::optional<std::string>&) {
    throw_dom("NoModificationAllowedError", "A namespace node is read-only.");
}

void NamespaceNode::set_text_content(const std::optional<std::string>&) {
    throw_dom("NoModificationAllowedError", "A namespace node is read-only.");
}

} // namespace pexalo::standin::xpath
