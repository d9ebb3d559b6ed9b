/*
 * Serves node lists by index, both as a fixed vector of nodes and as C entry points over handles.
 * Each entry point turns its handle into a shared iteration source through one helper, then asks
 * that source for its size or for an element. The helper goes by the source interface rather than
 * by one list class, so a list class becomes readable here by deriving from that interface.
 */
#include "standin/css/node_lists.h"

#include "standin/css/hook_support.h"
#include "standin/dom/node.h"

#include "standin_api/svg.collections.h"

namespace pexalo::standin::css {

const TypeInfo& StaticNodeList::type() const {
    return api::pexalo_ti_1D84C1DA_NodeList();
}

// Calling front() on an empty vector is undefined, so an empty list answers null. Otherwise the
// first node's keepalive stands for the whole list.
std::shared_ptr<Object> StaticNodeList::keepalive() const {
    return m_nodes.empty() ? nullptr : m_nodes.front()->keepalive();
}

// There is no bounds check here: the caller must keep index below source_size(), as the item entry
// point below does.
std::shared_ptr<Object> StaticNodeList::source_element(std::size_t index) const {
    return m_nodes[index];
}

} // namespace pexalo::standin::css

using namespace pexalo::standin;
using Source = generic::TypedSource<generic::form::HandleForm>;

namespace {
std::shared_ptr<Source> nodes(ClrHandle h) {
    std::shared_ptr<Object> object = checked_object(h);
    // The cast goes by the runtime class, so any object with this source among its bases passes.
    // The result shares ownership with the object, which therefore lives as long as the returned
    // pointer does.
    auto source = std::dynamic_pointer_cast<Source>(object);
    if (!source)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name +
                          "' to type 'NodeList'.");
    return source;
}
} // namespace

extern "C" {

std::int32_t pxs_1D84C1DA_NodeList_get_Length(ClrHandle a0) {
    return guarded("NodeList.Length", std::int32_t(0),
                   [&] { return std::int32_t(nodes(a0)->source_size()); });
}

std::int32_t pxs_1D84C1DA_NodeList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, ClrHandle* a2) {
    return guarded("NodeList.Item", css::hooks::kItemFailed, [&] {
        auto list = nodes(a0);
        // The sign is tested before the conversion to size_t, which would turn -1 into a huge
        // number. With three nodes, 0 to 2 pass, while -1 and 3 return here and leave *a2
        // unwritten.
        if (a1 < 0 || std::size_t(a1) >= list->source_size())
            return css::hooks::kItemOutOfRange;
        *a2 = make_handle(list->source_element(std::size_t(a1)));
        return css::hooks::kItemOk;
    });
}

} // extern "C"
