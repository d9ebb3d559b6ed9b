// Node lists: the static list that selector queries return, and the list entry points, which serve any node
// list that yields its nodes by index (the iteration source every node list has).
#pragma once

#include "standin/interop/generic/collections.h"

#include <memory>
#include <vector>

namespace pexalo::standin::dom {
class Node;
}

namespace pexalo::standin::css {

class StaticNodeList : public Object, public generic::TypedSource<generic::form::HandleForm> {
public:
    explicit StaticNodeList(std::vector<std::shared_ptr<dom::Node>> nodes) : m_nodes(std::move(nodes)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override;
    std::size_t source_size() const override { return m_nodes.size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override;
    std::uint64_t source_version() const override { return 0; }

private:
    std::vector<std::shared_ptr<dom::Node>> m_nodes;
};

} // namespace pexalo::standin::css
