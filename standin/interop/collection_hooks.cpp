// Entry points of the support types of the non-generic collections: Pexalo.WrpGen.Interop.SiApiCntCollection,
// SiApiCntList, SiApiArrayList, SiApiArray, SiApiCollectionBase and SiApiReadOnlyCollectionBase.
//
// Positions follow the Python list rules where the extension passes them as the caller gave them
// (insertion, pop, index search), so that a managed list answers as a Python list would.
#include "bridge/abi/builtin_tables.h"
#include "bridge/abi/collection_tables.h"
#include "standin/interop/builtin_support.h"
#include "standin/interop/collection_objects.h"
#include "standin/runtime/guarded_entry.h"
#include "standin/runtime/handles.h"

#include <algorithm>

namespace pexalo::standin {
namespace {

using interop::add_class_builtins;
using interop::add_interface_builtins;

using py::PyObj;
using List = std::shared_ptr<ManagedCollection>;

// Result codes of the entry points. The bodies below return the first three themselves, while
// kFailed is only handed to the registrations as the fallback result.
constexpr std::int32_t kOk = 0, kEmpty = 1, kOutOfRange = 2, kFailed = -1;

// A negative index is out of range here and is not counted from the end. The size is cast to
// signed because comparing against an unsigned size would turn -1 into a huge number.
bool in_range(const ManagedCollection& list, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(list.items.size());
}

// A Python-style position: negative counts from the end, then clamped to 0..size.
std::size_t clamp_position(const ManagedCollection& list, std::int64_t position) {
    // With 5 elements, -2 becomes 3, -9 becomes 0 and 8 becomes 5. The result may equal the size,
    // which is a valid place to insert or to end a search but not an element to read.
    auto size = static_cast<std::int64_t>(list.items.size());
    if (position < 0)
        position = std::max<std::int64_t>(0, position + size);
    return static_cast<std::size_t>(std::min(position, size));
}

// The elements of another managed collection given whole, or null when it is something else.
List other_collection(const VariantArg* source) {
    // Only the two handle kinds are looked up as objects. Callers take null as a sign that the
    // source has to be handled some other way, and report it as 0.
    if (source == nullptr || source->value == nullptr ||
        (source->kind != VariantHandleRef && source->kind != VariantHandleStc))
        return nullptr;
    return std::dynamic_pointer_cast<ManagedCollection>(checked_object(source->value));
}

// ---- reading -------------------------------------------------------------------------------------

std::int32_t sq_length(ClrHandle h) {
    return collection_of(h)->count();
}

std::int32_t sq_contains(ClrHandle h, VariantArg* v) {
    List list = collection_of(h);
    // index_of gives a negative number when nothing matches, so a match at index 0 still counts as
    // found.
    return std::int32_t(list->index_of(read_element(*v), 0, list->items.size()) >= 0);
}

std::int32_t count_of(ClrHandle h, VariantArg* v) {
    return collection_of(h)->count_of(read_element(*v));
}

std::int32_t get_item(ClrHandle h, std::int32_t i, PyObj** out) {
    List list = collection_of(h);
    // A bad index is reported by the code alone, and *out is not written.
    if (!in_range(*list, i))
        return kOutOfRange;
    *out = write_element(list->items[static_cast<std::size_t>(i)]);
    return kOk;
}

PyObj* get_item_nocheck(ClrHandle h, std::int32_t i) {
    List list = collection_of(h);
    // The result has no room for a range code, so the index goes through checked_index, in
    // contrast to the name, and a bad one cannot reach the vector.
    return write_element(list->items[list->checked_index(i)]);
}

std::int32_t index_by(ClrHandle h, std::int32_t has_start, std::int32_t start, std::int32_t has_stop,
                      std::int32_t stop, VariantArg* v) {
    List list = collection_of(h);
    // The flags tell an omitted bound from a given 0. With 5 elements, a start of -2 and no stop,
    // the search covers indices 3 and 4.
    std::size_t begin = has_start ? clamp_position(*list, start) : 0;
    std::size_t end = has_stop ? clamp_position(*list, stop) : list->items.size();
    return list->index_of(read_element(*v), begin, end);
}

// ---- writing in place ----------------------------------------------------------------------------

std::int32_t set_item(ClrHandle h, std::int32_t i, VariantArg* v) {
    List list = collection_of(h);
    // Whether the list may be written is settled before the index, so a read-only list is refused
    // even when the index is out of range as well.
    list->require_writable();
    if (!in_range(*list, i))
        return kOutOfRange;
    list->items[static_cast<std::size_t>(i)] = read_element(*v);
    return kOk;
}

std::int32_t set_item_nocheck(ClrHandle h, std::int32_t i, VariantArg* v) {
    List list = collection_of(h);
    list->require_writable();
    // Like the unchecked read, this still passes the index through checked_index before it stores.
    list->items[list->checked_index(i)] = read_element(*v);
    return kOk;
}

std::int32_t set_items(ClrHandle h, VariantArg* source, std::int32_t start, std::int32_t count,
                       std::int32_t step) {
    List list = collection_of(h);
    List other = other_collection(source);
    // A source that is no managed collection, or whose size differs from the number of slots,
    // gives 0 with nothing changed. 1 means that the elements were stored.
    if (!other || other->count() != count)
        return 0;
    list->require_writable();
    // Without the copy, storing [a, b, c] into itself with start 2 and step -1 would overwrite c
    // before it is read and give [a, b, a] instead of [c, b, a].
    std::vector<ManagedValue> values = other->items; // the source may be the list itself
    // Element k goes to start + k * step, worked out in 64 bits so that the product cannot wrap
    // before checked_index sees it.
    for (std::int32_t k = 0; k < count; ++k)
        list->items[list->checked_index(std::int64_t(start) + std::int64_t(k) * step)] =
            values[std::size_t(k)];
    return 1;
}

std::int32_t reverse(ClrHandle h) {
    List list = collection_of(h);
    list->require_writable();
    std::reverse(list->items.begin(), list->items.end());
    return kOk;
}

std::int32_t sort(ClrHandle h, std::int32_t descending) {
    collection_of(h)->sort(descending != 0);
    return kOk;
}

// ---- growing and shrinking -----------------------------------------------------------------------

std::int32_t add(ClrHandle h, VariantArg* v) {
    List list = collection_of(h);
    list->require_growable();
    // The returned size is not needed here: the call is made ahead of the insertion so that growth
    // it refuses leaves the list unchanged.
    list->grown_size(1);
    list->items.push_back(read_element(*v));
    // The result is the index of the new element, which is 0 for the first one added.
    return list->count() - 1;
}

std::int32_t insert(ClrHandle h, std::int32_t i, VariantArg* v) {
    List list = collection_of(h);
    list->require_growable();
    list->grown_size(1);
    // The value is converted before the list is touched, so a failed conversion inserts nothing.
    ManagedValue element = read_element(*v);
    list->items.insert(list->items.begin() + std::ptrdiff_t(clamp_position(*list, i)), std::move(element));
    return kOk;
}

std::int32_t remove(ClrHandle h, VariantArg* v) {
    List list = collection_of(h);
    list->require_growable();
    // Only the first match is removed. A missing value is no error here and gives 0.
    std::int32_t at = list->index_of(read_element(*v), 0, list->items.size());
    if (at < 0)
        return 0;
    list->items.erase(list->items.begin() + at);
    return 1;
}

std::int32_t remove_at(ClrHandle h, std::int32_t i) {
    List list = collection_of(h);
    list->require_growable();
    if (!in_range(*list, i))
        return kOutOfRange;
    // The range test above has to come first, since erasing at an iterator outside the vector is
    // undefined.
    list->items.erase(list->items.begin() + i);
    return kOk;
}

std::int32_t pop(ClrHandle h, std::int32_t given, std::int32_t i, PyObj** out) {
    List list = collection_of(h);
    list->require_growable();
    // An empty list has its own code, tested before the index, so that it is not reported as a bad
    // index.
    if (list->items.empty())
        return kEmpty;
    // Without a given index the last element is taken. With 3 elements, a given -1 becomes 2,
    // while -4 becomes -1 and is out of range: unlike an insertion, a pop does not clamp.
    std::int64_t index = given ? i : list->count() - 1;
    if (index < 0)
        index += list->count();
    if (!in_range(*list, index))
        return kOutOfRange;
    // The Python value is built before the erase, because the erase ends the element it is built
    // from. If building it throws, the element is still in the list.
    auto at = list->items.begin() + std::ptrdiff_t(index);
    *out = write_element(*at);
    list->items.erase(at);
    return kOk;
}

std::int32_t clear(ClrHandle h) {
    List list = collection_of(h);
    list->require_growable();
    list->items.clear();
    return kOk;
}

std::int32_t inplace_concat(ClrHandle h, VariantArg* other) {
    List list = collection_of(h);
    // The source is looked at before the list's own state, so a source of another kind gives 0
    // even when the list cannot grow.
    List source = other_collection(other);
    if (!source)
        return 0;
    list->require_growable();
    list->items.reserve(list->grown_size(source->count()));
    // Appending a list to itself goes through this copy, because the insertion must not read from
    // the vector that it is changing: [1, 2] becomes [1, 2, 1, 2].
    std::vector<ManagedValue> values = source->items; // the source may be the list itself
    list->items.insert(list->items.end(), values.begin(), values.end());
    return 1;
}

std::int32_t inplace_repeat(ClrHandle h, std::int32_t count) {
    List list = collection_of(h);
    list->require_growable();
    // A count of zero or less empties the list, as repeating a Python list does.
    if (count <= 0 || list->items.empty()) {
        list->items.clear();
        return kOk;
    }
    std::size_t size = list->items.size();
    // The list already holds one copy, so only count - 1 are added: 3 elements repeated 4 times
    // grow by 9 to 12. The product is taken in 64 bits because 100000 elements repeated 100000
    // times would not fit in 32.
    list->items.reserve(list->grown_size(std::int64_t(size) * (count - 1)));
    // size was taken before the loop, so each round appends the original elements and not the ones
    // already added. A count of 1 adds nothing.
    for (std::int32_t c = 1; c < count; ++c)
        list->items.insert(list->items.end(), list->items.begin(),
                           list->items.begin() + std::ptrdiff_t(size));
    return kOk;
}

// Removes `count` elements: at start, start + step, ... for a negative step, or, when `contiguous`,
// the range that begins at start.
void remove_items(ClrHandle h, std::int32_t start, std::int32_t count, std::int32_t step, bool contiguous) {
    List list = collection_of(h);
    list->require_growable();
    if (count <= 0)
        return;
    if (contiguous) {
        // Checking the first and last index covers the whole range. A start of 2 with a count of 3
        // checks 2 and 4, then erases 2, 3 and 4.
        list->checked_index(start);
        list->checked_index(std::int64_t(start) + count - 1);
        list->items.erase(list->items.begin() + start, list->items.begin() + start + count);
        return;
    }
    // A step of zero or more would break the descending order that the erasing loop below relies
    // on.
    if (step >= 0)
        throw ArgumentOutOfRange("the step of a removal must be negative (Parameter 'step')");
    // All positions are checked in a pass of their own, so that a bad one is found before anything
    // has been erased. For start 6, count 3 and step -2 they are 6, 4 and 2.
    for (std::int32_t k = 0; k < count; ++k)
        list->checked_index(std::int64_t(start) + std::int64_t(k) * step);
    for (std::int32_t k = 0; k < count; ++k) // highest index first, so earlier positions stay valid
        list->items.erase(list->items.begin() + (std::int64_t(start) + std::int64_t(k) * step));
}

std::int32_t list_remove_items(ClrHandle h, std::int32_t start, std::int32_t count, std::int32_t step) {
    remove_items(h, start, count, step, false);
    return kOk;
}

// Array lists take a contiguous range by its lowest index.
std::int32_t arrlist_remove_items(ClrHandle h, std::int32_t start, std::int32_t count, std::int32_t step) {
    // A step of -1 selects the contiguous form, where start is the lowest index. With any other
    // step, start is the highest index, as in list_remove_items.
    remove_items(h, start, count, step, step == -1);
    return kOk;
}

std::int32_t ensure_capacity(ClrHandle h, std::int32_t capacity) {
    List list = collection_of(h);
    list->items.reserve(list->grown_size(capacity));
    return kOk;
}

std::int32_t create_unsupported(void*) {
    not_supported("Pexalo.WrpGen.Interop.SiApiCollection", "CreateInstanceFromPy");
}

// ---- the builtin members of each support type ----------------------------------------------------

const TypeInfo& collection_type() {
    return collection_types().collection;
}
const TypeInfo& list_type() {
    return collection_types().list;
}
const TypeInfo& array_list_type() {
    return collection_types().array_list;
}
const TypeInfo& array_type() {
    return collection_types().object_array;
}
const TypeInfo& base_type() {
    return collection_types().collection_base;
}
const TypeInfo& ro_base_type() {
    return collection_types().read_only_collection_base;
}

// Creation from Python is not supported: one entry point, bound under the method of each source kind.
constexpr auto kCreate = guarded_entry<"CreateInstanceFromPy", &create_unsupported, kFailed>;

// Registers the same unsupported body under two method names. The second differs between the
// support types, so the caller passes it.
void add_creation(EntryPoints& e, const char* type, const char* second) {
    e.add<abi::CollCreateFn>(type, "CreateInstanceFromPyList", kCreate);
    e.add<abi::CollCreateFn>(type, second, kCreate);
}

// Stores without a range check are recorded as SqSetItemNoCheck under either spelling of their method.
constexpr auto kSetItemNoCheck = guarded_entry<"SqSetItemNoCheck", &set_item_nocheck, kFailed>;

// The list protocol, shared by lists and array lists (which differ in range removal and their extras).
void add_list_protocol(EntryPoints& e, const char* type, const char* nocheck_store,
                       abi::CollRemoveItemsFn removal) {
    // The text argument is the method's name in the table, and the last one is the result for a
    // failed call. Remove, SqContains and CountOf use 0 there, which is also their answer for a
    // value not found.
    add_entry<abi::CollGetItemFn, "SqGetItem", &get_item, kFailed>(e, type);
    add_entry<abi::CollGetItemNoCheckFn, "SqGetItemNoCheck", &get_item_nocheck, kNoStr>(e, type);
    add_entry<abi::CollSetItemFn, "SqSetItem", &set_item, kFailed>(e, type);
    e.add<abi::CollSetItemFn>(type, nocheck_store, kSetItemNoCheck);
    add_entry<abi::CollValueFn, "Add", &add, kFailed>(e, type);
    add_entry<abi::CollSetItemFn, "Insert", &insert, kFailed>(e, type);
    add_entry<abi::CollValueFn, "Remove", &remove, 0>(e, type);
    add_entry<abi::CollIntFn, "RemoveAt", &remove_at, kFailed>(e, type);
    add_entry<abi::CollPopFn, "Pop", &pop, kFailed>(e, type);
    add_entry<abi::CollActionFn, "Clear", &clear, kFailed>(e, type);
    add_entry<abi::CollValueFn, "SqInplaceConcat", &inplace_concat, kFailed>(e, type);
    add_entry<abi::CollIntFn, "SqInplaceRepeat", &inplace_repeat, kFailed>(e, type);
    add_entry<abi::CollSetItemsFn, "MpSetItems", &set_items, kFailed>(e, type);
    // The removal function arrives already guarded, so it is added directly and not wrapped by
    // add_entry. The same holds for the store without a range code.
    e.add<abi::CollRemoveItemsFn>(type, "MpRemoveItems", removal);
    add_entry<abi::CollActionFn, "Reverse", &reverse, kFailed>(e, type);
    add_entry<abi::CollIntFn, "Sort", &sort, kFailed>(e, type);
    add_entry<abi::CollIndexByFn, "IndexBy", &index_by, kFailed>(e, type);
    add_entry<abi::CollValueFn, "SqContains", &sq_contains, 0>(e, type);
    add_entry<abi::CollValueFn, "CountOf", &count_of, 0>(e, type);
    add_creation(e, type, "CreateInstanceFromPySequence");
}

// What the non-generic collection kinds serve: the collections of this runtime, not every object whose type
// is assignable (a typed array, whose members are the generic kinds').
constexpr interop::Serves serves = interop::serves_as<ManagedCollection>;

// Fills the table one support type at a time. The plain collection gets only members that read,
// apart from the creation and builtin ones.
const EntryPoints::Registrar registrar{[](EntryPoints& e) {
    const char* c = abi::CollectionSupportType;
    add_entry<abi::CollLengthFn, "SqLength", &sq_length, kFailed>(e, c);
    add_entry<abi::CollValueFn, "SqContains", &sq_contains, 0>(e, c);
    add_entry<abi::CollValueFn, "CountOf", &count_of, 0>(e, c);
    add_creation(e, c, "CreateInstanceFromPyIterable");
    add_interface_builtins<collection_type, serves>(e, c);

    add_list_protocol(e, abi::ListSupportType, "SqSetItemNoCheck",
                      guarded_entry<"MpRemoveItems", &list_remove_items, kFailed>);
    add_interface_builtins<list_type, serves>(e, abi::ListSupportType);

    const char* al = abi::ArrayListSupportType;
    // The method name is a key of the table, so this spelling is kept for array lists and arrays,
    // while plain lists use the other one.
    add_list_protocol(e, al, "SqSetItemNoChek",
                      guarded_entry<"MpRemoveItems", &arrlist_remove_items, kFailed>);
    add_entry<abi::CollLengthFn, "SqLength", &sq_length, kFailed>(e, al);
    add_entry<abi::CollIntFn, "EnsureCapacity", &ensure_capacity, kFailed>(e, al);
    add_class_builtins<array_list_type, serves>(e, al);

    // Arrays get the members that read, replace or reorder elements, but none that change their
    // number, such as Add, Pop or MpRemoveItems.
    const char* a = abi::ArraySupportType;
    add_entry<abi::CollLengthFn, "SqLength", &sq_length, kFailed>(e, a);
    add_entry<abi::CollValueFn, "SqContains", &sq_contains, 0>(e, a);
    add_entry<abi::CollGetItemFn, "SqGetItem", &get_item, kFailed>(e, a);
    add_entry<abi::CollGetItemNoCheckFn, "SqGetItemNoCheck", &get_item_nocheck, kNoStr>(e, a);
    add_entry<abi::CollSetItemFn, "SqSetItem", &set_item, kFailed>(e, a);
    e.add<abi::CollSetItemFn>(a, "SqSetItemNoChek", kSetItemNoCheck);
    add_entry<abi::CollSetItemsFn, "MpSetItems", &set_items, kFailed>(e, a);
    add_entry<abi::CollActionFn, "Reverse", &reverse, kFailed>(e, a);
    add_entry<abi::CollIntFn, "Sort", &sort, kFailed>(e, a);
    add_entry<abi::CollIndexByFn, "IndexBy", &index_by, kFailed>(e, a);
    add_entry<abi::CollValueFn, "CountOf", &count_of, 0>(e, a);
    add_creation(e, a, "CreateInstanceFromPySequence");
    add_class_builtins<array_type, serves>(e, a);

    // The two base kinds register only creation and the builtin members, with no element access of
    // their own.
    add_creation(e, abi::CollectionBaseSupportType, "CreateInstanceFromPySequence");
    add_class_builtins<base_type, serves>(e, abi::CollectionBaseSupportType);
    add_creation(e, abi::ReadOnlyCollectionBaseSupportType, "CreateInstanceFromPySequence");
    add_class_builtins<ro_base_type, serves>(e, abi::ReadOnlyCollectionBaseSupportType);
}};

} // namespace
} // namespace pexalo::standin
