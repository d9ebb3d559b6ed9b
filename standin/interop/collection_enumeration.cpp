/*
 * Copies the elements of an enumerable or a managed collection into a separate list of Python
 * values for an enumerator to walk.
 */
#include "standin/interop/collection_enumeration.h"

#include "standin/interop/collection_objects.h"
#include "standin/runtime/handles.h"

namespace pexalo::standin::interop {

std::shared_ptr<const ObjectList> collection_snapshot(ClrHandle handle) {
    std::shared_ptr<Object> object = checked_object(handle);
    // Objects that can enumerate themselves are asked first, and only the others are tried as
    // managed collections.
    if (auto* enumerable = dynamic_cast<const Enumerable*>(object.get()))
        return std::make_shared<ObjectList>(enumerable->enumerate());
    auto collection = std::dynamic_pointer_cast<ManagedCollection>(object);
    if (!collection)
        return nullptr;
    std::vector<Element> elements;
    elements.reserve(collection->items.size());
    // steal takes over the reference write_element returns, without adding another.
    for (const ManagedValue& item : collection->items)
        elements.emplace_back(py::Ref::steal(write_element(item)));
    return std::make_shared<ObjectList>(std::move(elements));
}

} // namespace pexalo::standin::interop
