#include "standin/interop/collection_enumeration.h"

#include "standin/interop/collection_objects.h"
#include "standin/runtime/handles.h"

namespace pexalo::standin::interop {

std::shared_ptr<const ObjectList> collection_snapshot(ClrHandle handle) {
    auto collection = std::dynamic_pointer_cast<ManagedCollection>(checked_object(handle));
    if (!collection)
        return nullptr;
    std::vector<Element> elements;
    elements.reserve(collection->items.size());
    for (const ManagedValue& item : collection->items)
        elements.emplace_back(py::Ref::steal(write_element(item)));
    return std::make_shared<ObjectList>(std::move(elements));
}

} // namespace pexalo::standin::interop
