#include "standin/interop/collection_objects.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"

#include <algorithm>
#include <limits>

namespace pexalo::standin {

const CollectionTypes& collection_types() {
    static const CollectionTypes types = [] {
        TypeGraph& g = TypeGraph::instance();
        const TypeInfo& object = g.object_type();
        const TypeInfo& enumerable = g.define_interface("System.Collections.IEnumerable");
        const TypeInfo& collection = g.define_interface("System.Collections.ICollection", {&enumerable});
        const TypeInfo& list = g.define_interface("System.Collections.IList", {&collection, &enumerable});
        const TypeInfo& array = g.define_class("System.Array", &object, {&list, &collection, &enumerable});
        const TypeInfo& base =
            g.define_class("System.Collections.CollectionBase", &object, {&list, &collection, &enumerable});
        const TypeInfo& ro_base =
            g.define_class("System.Collections.ReadOnlyCollectionBase", &object, {&collection, &enumerable});
        return CollectionTypes{
            enumerable,
            collection,
            list,
            g.define_class("System.Collections.ArrayList", &object, {&list, &collection, &enumerable}),
            array,
            g.define_class("System.Object[]", &array),
            base,
            ro_base,
            g.define_class("Pexalo.Testing.SampleCollection", &base),
            g.define_class("Pexalo.Testing.SampleReadOnlyCollection", &ro_base),
            g.define_class("Pexalo.Testing.ManagedCollection", &object, {&list, &collection, &enumerable}),
        };
    }();
    return types;
}

void ManagedCollection::require_growable() const {
    if (m_shape == Shape::FixedSize)
        throw NotSupported("Collection was of a fixed size.");
    require_writable();
}

void ManagedCollection::require_writable() const {
    if (m_shape == Shape::ReadOnly)
        throw NotSupported("Collection is read-only.");
}

std::size_t ManagedCollection::checked_index(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(items.size()))
        throw ArgumentOutOfRange("Index was out of range. Must be non-negative and less than the size of the "
                                 "collection. (Parameter 'index')");
    return static_cast<std::size_t>(index);
}

std::size_t ManagedCollection::grown_size(std::int64_t extra) const {
    std::int64_t size = static_cast<std::int64_t>(items.size()) + extra;
    if (extra < 0 || size > std::numeric_limits<std::int32_t>::max())
        throw ManagedError("OutOfMemoryException", "Array dimensions exceeded supported range.");
    return static_cast<std::size_t>(size);
}

std::int32_t ManagedCollection::index_of(const ManagedValue& value, std::size_t begin,
                                         std::size_t end) const {
    for (std::size_t i = begin; i < end && i < items.size(); ++i)
        if (elements_equal(items[i], value))
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t ManagedCollection::count_of(const ManagedValue& value) const {
    return static_cast<std::int32_t>(std::count_if(
        items.begin(), items.end(), [&](const ManagedValue& e) { return elements_equal(e, value); }));
}

void ManagedCollection::sort(bool descending) {
    require_writable();
    // Compare a copy, so that a comparison that throws leaves the collection as it was.
    std::vector<ManagedValue> sorted = items;
    if (descending)
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ManagedValue& a, const ManagedValue& b) { return element_less(b, a); });
    else
        std::stable_sort(sorted.begin(), sorted.end(), element_less);
    items = std::move(sorted);
}

std::shared_ptr<ManagedCollection> collection_of(ClrHandle handle) {
    return unwrap<ManagedCollection>(handle);
}

} // namespace pexalo::standin
