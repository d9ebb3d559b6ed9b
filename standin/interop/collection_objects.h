// The non-generic managed collections of the stand-in: array lists, object arrays, collection bases, plain
// lists and read-only collections, all one class over a vector of elements. What a kind may do (grow,
// change elements) is fixed by its flags, as the managed classes fix it.
#pragma once

#include "standin/interop/collection_values.h"

namespace pexalo::standin {

// The managed collection interfaces and classes.
struct CollectionTypes {
    const TypeInfo& enumerable; // System.Collections.IEnumerable
    const TypeInfo& collection; // System.Collections.ICollection
    const TypeInfo& list;       // System.Collections.IList
    const TypeInfo& array_list; // System.Collections.ArrayList
    const TypeInfo& array;      // System.Array
    const TypeInfo& object_array;
    const TypeInfo& collection_base;
    const TypeInfo& read_only_collection_base;
    // Concrete classes of the two abstract bases and a plain list class, for objects of those kinds.
    const TypeInfo& sample_collection;
    const TypeInfo& sample_read_only_collection;
    const TypeInfo& object_list;
};
const CollectionTypes& collection_types();

class ManagedCollection : public Object {
public:
    enum class Shape { Growable, FixedSize, ReadOnly };

    ManagedCollection(const TypeInfo& type, Shape shape, std::vector<ManagedValue> items = {})
        : m_type(type), m_shape(shape), items(std::move(items)) {}
    const TypeInfo& type() const override { return m_type; }
    Shape shape() const { return m_shape; }

    // Throw NotSupportedException when the shape forbids the change.
    void require_growable() const;
    void require_writable() const;

    // The element count as the managed side reports it (fits in 32 bits).
    std::int32_t count() const { return static_cast<std::int32_t>(items.size()); }
    // Throws ArgumentOutOfRangeException unless 0 <= index < count.
    std::size_t checked_index(std::int64_t index) const;
    // The number of elements after growing by `extra`, refused beyond the 32-bit range.
    std::size_t grown_size(std::int64_t extra) const;

    std::int32_t index_of(const ManagedValue& value, std::size_t begin, std::size_t end) const;
    std::int32_t count_of(const ManagedValue& value) const;
    void sort(bool descending);

private:
    const TypeInfo& m_type;
    Shape m_shape;

public:
    std::vector<ManagedValue> items;
};

// The managed collection behind a handle; InvalidCastException for any other object.
std::shared_ptr<ManagedCollection> collection_of(ClrHandle handle);

} // namespace pexalo::standin
