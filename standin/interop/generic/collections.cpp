#include "standin/interop/collection_objects.h"
#include "standin/interop/generic/support.h"

#include <map>
#include <mutex>

namespace pexalo::standin::generic {

namespace {

std::string of(const char* generic, const std::string& element) {
    return std::string(generic) + "[" + element + "]";
}

GenericTypes make_types(const std::string& element) {
    TypeGraph& graph = TypeGraph::instance();
    const CollectionTypes& untyped = collection_types();
    const TypeInfo& enumerable = graph.define_interface(
        of("System.Collections.Generic.IEnumerable`1", element), {&untyped.enumerable});
    const TypeInfo& enumerator =
        graph.define_interface(of("System.Collections.Generic.IEnumerator`1", element),
                               {&interop::idisposable_type(), &interop::ienumerator_type()});
    const TypeInfo& collection =
        graph.define_interface(of("System.Collections.Generic.ICollection`1", element), {&enumerable});
    const TypeInfo& list =
        graph.define_interface(of("System.Collections.Generic.IList`1", element), {&collection, &enumerable});
    const TypeInfo& array =
        graph.define_class(element + "[]", &untyped.array,
                           {&list, &collection, &enumerable, &untyped.list, &untyped.collection});
    const TypeInfo& list_class =
        graph.define_class(of("System.Collections.Generic.List`1", element), &graph.object_type(),
                           {&list, &collection, &enumerable, &untyped.list, &untyped.collection});
    const TypeInfo& collection_class =
        graph.define_class(of("System.Collections.ObjectModel.Collection`1", element), &graph.object_type(),
                           {&list, &collection, &enumerable, &untyped.list, &untyped.collection});
    const TypeInfo& enumerator_class =
        graph.define_value(of("System.Collections.Generic.List`1+Enumerator", element), {&enumerator});
    return GenericTypes{enumerable, enumerator, collection,       list,
                        array,      list_class, collection_class, enumerator_class};
}

} // namespace

const GenericTypes& generic_types(const std::string& element) {
    static std::mutex lock;
    static std::map<std::string, GenericTypes> made;
    std::lock_guard<std::mutex> guard(lock);
    auto found = made.find(element);
    if (found == made.end())
        found = made.emplace(element, make_types(element)).first;
    return found->second;
}

void check_index(std::int64_t index, std::size_t size) {
    if (index < 0 || index >= static_cast<std::int64_t>(size))
        throw ArgumentOutOfRange("Index was out of range. Must be non-negative and less than the size of the "
                                 "collection. (Parameter 'index')");
}

void refuse_modified() {
    throw InvalidOperation("Collection was modified; enumeration operation may not execute.");
}

void refuse_fixed_size() {
    throw NotSupported("Collection was of a fixed size.");
}

void refuse_read_only() {
    throw NotSupported("Collection is read-only.");
}

void refuse_order() {
    throw InvalidOperation("Failed to compare two elements in the array.");
}

std::size_t clamp_position(std::size_t size, std::int64_t position) {
    auto n = static_cast<std::int64_t>(size);
    if (position < 0)
        position = std::max<std::int64_t>(0, position + n);
    return static_cast<std::size_t>(std::min(position, n));
}

std::string support_name(const char* stem, const char* hash) {
    return std::string(stem) + "_" + hash;
}

} // namespace pexalo::standin::generic
