// The generic managed collections: one class template over the element traits, for arrays (fixed length),
// lists and collections (growable), and their enumerators. The managed types are named as the runtime names
// its generic instantiations ("System.Collections.Generic.List`1[System.String]").
#pragma once

#include "standin/interop/generic/elements.h"
#include "standin/runtime/object.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::generic {

// The managed types of one element type.
struct GenericTypes {
    const TypeInfo& enumerable;       // IEnumerable`1[T]
    const TypeInfo& enumerator;       // IEnumerator`1[T]
    const TypeInfo& collection;       // ICollection`1[T]
    const TypeInfo& list;             // IList`1[T]
    const TypeInfo& array;            // T[]
    const TypeInfo& list_class;       // List`1[T]
    const TypeInfo& collection_class; // Collection`1[T]
    const TypeInfo& enumerator_class; // List`1+Enumerator[T]
};
// Defined once per element name ("System.String", "System.Single" ...).
const GenericTypes& generic_types(const std::string& element);

// An array keeps its size; a read-only collection (the keys or values of a dictionary) refuses every edit.
enum class Shape { Array, List, ReadOnly };

// Throws ArgumentOutOfRangeException unless 0 <= index < size.
void check_index(std::int64_t index, std::size_t size);
// InvalidOperationException: the collection changed under an enumerator.
[[noreturn]] void refuse_modified();
// NotSupportedException for growing or shrinking an array.
[[noreturn]] void refuse_fixed_size();
// NotSupportedException for any edit of a read-only collection.
[[noreturn]] void refuse_read_only();

// What the generic enumerable support type enumerates: any managed object that yields elements of one form
// by index. The generic collections below are such sources; behaviour classes whose managed types are
// enumerables of T (node lists, length lists ...) implement it to be iterable from Python.
template <class F> class TypedSource {
public:
    virtual ~TypedSource() = default;
    virtual std::size_t source_size() const = 0;
    virtual typename Managed<F>::Value source_element(std::size_t index) const = 0;
    // The element at `index` into `out`, or false past the end: what an enumerator takes at each step, in
    // one call, for the sources whose size costs a pass of its own (a live collection whose members are not
    // yet known).
    virtual bool source_at(std::size_t index, typename Managed<F>::Value& out) const {
        if (index >= source_size())
            return false;
        out = source_element(index);
        return true;
    }
    // Changes whenever the elements change, so that an enumerator can refuse to go on.
    virtual std::uint64_t source_version() const = 0;
    // An enumerator over the source begins or ends: a source that lists its elements only for the walks in
    // progress (to tell later whether they changed) can watch for changes just while there are any.
    virtual void walk_begins() const {}
    virtual void walk_ends() const {}
    // True for a source that keeps its own writes pending and reads them itself (the SVG value lists), so
    // that a walk through it, editing its items, leaves them pending: each step is then O(1), not a write.
    virtual bool reads_pending_writes() const { return false; }
};

template <class F> class TypedCollection : public Object, public TypedSource<F> {
public:
    using Traits = Managed<F>;
    using Value = typename Traits::Value;

    TypedCollection(const TypeInfo& type, Shape shape, std::vector<Value> items = {})
        : m_type(type), m_shape(shape), m_items(std::move(items)) {}
    const TypeInfo& type() const override { return m_type; }

    std::int32_t count() const { return static_cast<std::int32_t>(m_items.size()); }
    const std::vector<Value>& items() const { return m_items; }
    const Value& at(std::int64_t index) const {
        check_index(index, m_items.size());
        return m_items[static_cast<std::size_t>(index)];
    }
    void set(std::int64_t index, Value value) {
        if (m_shape == Shape::ReadOnly)
            refuse_read_only();
        check_index(index, m_items.size());
        m_items[static_cast<std::size_t>(index)] = std::move(value);
        ++m_version;
    }
    // Growing and shrinking: refused for arrays.
    std::vector<Value>& resizable() {
        if (m_shape == Shape::Array)
            refuse_fixed_size();
        if (m_shape == Shape::ReadOnly)
            refuse_read_only();
        ++m_version;
        return m_items;
    }
    std::vector<Value>& in_place() {
        if (m_shape == Shape::ReadOnly)
            refuse_read_only();
        ++m_version;
        return m_items;
    }
    std::uint64_t version() const { return m_version; }

    std::size_t source_size() const override { return m_items.size(); }
    Value source_element(std::size_t index) const override { return m_items[index]; }
    std::uint64_t source_version() const override { return m_version; }

    std::int32_t index_of(const Value& value, std::size_t begin, std::size_t end) const {
        for (std::size_t i = begin; i < end && i < m_items.size(); ++i)
            if (Traits::equal(m_items[i], value))
                return static_cast<std::int32_t>(i);
        return -1;
    }
    std::int32_t count_of(const Value& value) const {
        return static_cast<std::int32_t>(std::count_if(
            m_items.begin(), m_items.end(), [&](const Value& v) { return Traits::equal(v, value); }));
    }
    void sort(bool descending) {
        std::vector<Value>& items = in_place();
        std::stable_sort(items.begin(), items.end(), Traits::less);
        if (descending)
            std::reverse(items.begin(), items.end());
    }

private:
    const TypeInfo& m_type;
    Shape m_shape;
    std::vector<Value> m_items;
    std::uint64_t m_version = 0;
};

// Steps through a source; refuses to go on once the source changed, as managed enumerators do.
template <class F> class TypedEnumerator : public Object {
public:
    using Value = typename Managed<F>::Value;

    TypedEnumerator(const TypeInfo& type, std::shared_ptr<const TypedSource<F>> source)
        : m_type(type), m_source(std::move(source)),
          m_source_object(dynamic_cast<const Object*>(m_source.get())), m_version(begin_walk(*m_source)) {}
    ~TypedEnumerator() override { m_source->walk_ends(); }
    TypedEnumerator(const TypedEnumerator&) = delete;
    TypedEnumerator& operator=(const TypedEnumerator&) = delete;
    const TypeInfo& type() const override { return m_type; }
    // A walk refuses its next step once its source is disposed (a list of a disposed document).
    const Object* disposal_root() const override { return m_source_object; }
    // A walk keeps what its source keeps (a list keeps the tree of its root), since the source's own
    // handle may go first: a loop over a list it holds no other reference to.
    std::shared_ptr<Object> keepalive() const override {
        return m_source_object != nullptr ? m_source_object->keepalive() : nullptr;
    }

    const TypedSource<F>& source() const { return *m_source; }
    // The next element, or false at the end.
    bool next(Value& out) {
        if (m_source->source_version() != m_version)
            refuse_modified();
        if (!m_source->source_at(m_next, out))
            return false;
        ++m_next;
        return true;
    }

private:
    static std::uint64_t begin_walk(const TypedSource<F>& source) {
        source.walk_begins();
        try {
            return source.source_version();
        } catch (...) {
            source.walk_ends();
            throw;
        }
    }

    const TypeInfo& m_type;
    std::shared_ptr<const TypedSource<F>> m_source;
    const Object* m_source_object; // the source as a managed object, null for one that is not
    std::uint64_t m_version;
    std::size_t m_next = 0;
};

} // namespace pexalo::standin::generic
