// Entry points of the support types of disposables, enumerables and enumerators.
#include "standin/interop/builtin_support.h"
#include "standin/interop/collection_enumeration.h"
#include "standin/interop/collection_objects.h"
#include "standin/interop/enumerables.h"
#include "standin/runtime/guarded_entry.h"
#include "standin/runtime/handles.h"

namespace pexalo::standin::interop {
namespace {

constexpr const char* kDisposable = "Pexalo.WrpGen.Interop.SiApiDisposable";
constexpr const char* kEnumerable = "Pexalo.WrpGen.Interop.SiApiEnumerable";
constexpr const char* kEnumerator = "Pexalo.WrpGen.Interop.SiApiEnumerator";

int32_t get_enumerator(void* handle, PyObjectOutArg* out) {
    if (out == nullptr)
        throw_null("out");
    // The non-generic collections hand out a snapshot of their elements.
    std::shared_ptr<const ObjectList> collection = collection_snapshot(handle);
    auto enumerator =
        std::make_shared<ObjectListEnumerator>(collection ? collection : unwrap<ObjectList>(handle));
    out->type_key = enumerator->type().key;
    out->handle = make_handle(std::move(enumerator));
    return 0;
}

int32_t create_instance_from_py_iterable(void*) {
    not_supported("Pexalo.WrpGen.Interop.SiApiEnumerable", "CreateInstanceFromPyIterable");
}

int32_t move_next(void* handle, py::PyObj** item) {
    if (item == nullptr)
        throw_null("item");
    const Element* element = unwrap<ObjectListEnumerator>(handle)->next();
    if (element == nullptr)
        return 1;
    *item = element_to_python(*element);
    return 0;
}

// What get_enumerator walks: the non-generic collections, their snapshots and the enumerable objects.
bool serves_enumeration(const Object& object) {
    return serves_as<ObjectList>(object) || serves_as<ManagedCollection>(object) ||
           serves_as<Enumerable>(object);
}

const EntryPoints::Registrar registrar{[](EntryPoints& e) {
    add_interface_builtins<idisposable_type>(e, kDisposable);
    add_entry<abi::EnumerableGetEnumeratorFn, "SiApiEnumerable.GetEnumerator", &get_enumerator, -1>(
        e, kEnumerable);
    add_entry<abi::EnumerableCreateFromPyIterableFn, "SiApiEnumerable.CreateInstanceFromPyIterable",
              &create_instance_from_py_iterable, -1>(e, kEnumerable);
    add_interface_builtins<ienumerable_type, serves_enumeration>(e, kEnumerable);
    add_entry<abi::EnumeratorMoveNextFn, "SiApiEnumerator.MoveNext", &move_next, -1>(e, kEnumerator);
    add_interface_builtins<ienumerator_type, serves_as<ObjectListEnumerator>>(e, kEnumerator);
}};

} // namespace
} // namespace pexalo::standin::interop
