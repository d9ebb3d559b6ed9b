// Entry points of mutation observers, their options and their records.
#include "standin/dom/hooks.h"
#include "standin/dom/lists.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/mutations/mutations.h"
#include "standin_api/svg.dom.mutations/MutationObserver.h"
#include "standin_api/svg.dom.mutations/MutationObserverInit.h"
#include "standin_api/svg.dom.mutations/MutationRecord.h"

using namespace pexalo::standin;
using namespace pexalo::standin::mutations;
namespace hook = pexalo::hooks::svg_dom_mutations;
using dom::hooks::handle;
using dom::hooks::opt_str;

namespace {

using Strings = generic::TypedCollection<pexalo::abi::generic::StringForm>;
using Handles = generic::TypedCollection<pexalo::abi::generic::HandleForm>;
using Objects = generic::TypedCollection<pexalo::abi::generic::ObjectForm>;

Held<ObserverInit> init(ClrHandle h) {
    return unwrap<ObserverInit>(h);
}
Held<Record> record(ClrHandle h) {
    return unwrap<Record>(h);
}

// The type key is read first because the collection is moved into make_handle, which would leave
// nothing to ask afterwards.
template <class C> void hand_out(PyCollectionArg* out, std::shared_ptr<C> collection) {
    const std::int64_t key = collection->type().key;
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(std::move(collection)), key};
}

// None leaves the filter out; a list, an empty one too, gives it, as a list of the options' own.
std::shared_ptr<ObserverInit::NameList> filter_arg(const VariantArg* arg) {
    // Null and empty differ in observe(): any filter present turns attributes on when that option
    // was left out, and an empty one then lets no attribute through.
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    std::vector<ObserverInit::NameList::Value> names;
    for (std::string& name : generic::read_texts(*arg, generic::Parameter::Array, "value"))
        names.emplace_back(to_u16(name));
    return std::make_shared<ObserverInit::NameList>(generic::generic_types("System.String").list_class,
                                                    generic::Shape::List, std::move(names));
}

// An option left out reads as false.
bool option(bool value) {
    // The overload for plain bool fields lets one PEXALO_OPTION getter serve both kinds of field.
    return value;
}
// The getter hides a difference that observe() still sees: attributes left out can be implied by
// attribute_old_value or a filter, while attributes set to false cannot.
bool option(const std::optional<bool>& value) {
    return value.value_or(false);
}

// Each call makes a new list object, so reading the same property twice gives two distinct lists.
ClrHandle node_list(const Record& record, const std::vector<std::shared_ptr<dom::Node>>& nodes) {
    return make_handle(std::make_shared<dom::StaticNodeList>(record.target, nodes));
}

std::string key_arg(const PyStringArg* a) {
    return py::read_string(*a, "key");
}

} // namespace

void hook::MutationObserver_call_000_Observe(ClrHandle self, ClrHandle target) {
    unwrap<Observer>(self)->observe(dom::hooks::node_arg(target, "target"), ObserverInit());
}
void hook::MutationObserver_call_001_Observe(ClrHandle self, ClrHandle a1, ClrHandle options) {
    std::shared_ptr<Observer> observer = unwrap<Observer>(self);
    std::shared_ptr<dom::Node> target = dom::hooks::node_arg(a1, "target");
    // Null options act like the overload without options. The conditional yields a temporary copy,
    // and observe() keeps its own reading of it, so later edits to the options object do not
    // change the registration.
    observer->observe(target, options == nullptr ? ObserverInit() : *init(options));
}
void hook::MutationObserver_call_000_Disconnect(ClrHandle self) {
    // Records still queued are dropped as well; a caller that wants them has to take them before
    // disconnecting.
    unwrap<Observer>(self)->disconnect();
}
void hook::MutationObserver_call_000_TakeRecords(ClrHandle self, PyCollectionArg* result) {
    std::vector<Handles::Value> items;
    // take_records() empties the observer's queue and returns it by value, so the loop owns the
    // records after the temporary from unwrap is gone. A second call with no change in between
    // gives an empty list.
    for (std::shared_ptr<Record>& r : unwrap<Observer>(self)->take_records())
        items.push_back(std::move(r));
    hand_out(result, std::make_shared<Handles>(
                         generic::generic_types("Pexalo.Svg.Dom.Mutations.MutationRecord").list_class,
                         generic::Shape::List, std::move(items)));
}

ClrHandle hook::MutationObserverInit_ctor_000_MutationObserverInit() {
    return make_handle(std::make_shared<ObserverInit>());
}
void hook::MutationObserverInit_call_000_Clear(ClrHandle self) {
    init(self)->clear();
}
bool hook::MutationObserverInit_call_000_ContainsKey(ClrHandle self, const PyStringArg* key) {
    // Tests the pointer to the entry's value, not the value, so a key stored with a null value
    // counts as present.
    return init(self)->find(key_arg(key)) != nullptr;
}
// Pairs go to the entry list, which observe() does not read: adding a key named childList does not
// switch the ChildList option on. A key already present makes add() throw ArgumentError.
void hook::MutationObserverInit_call_000_Add(ClrHandle a0, const PyStringArg* a1, const VariantArg* value) {
    std::shared_ptr<ObserverInit> self = init(a0);
    std::string key = key_arg(a1);
    self->add(key, value == nullptr ? nullptr : read_element(*value));
}
bool hook::MutationObserverInit_call_000_Remove(ClrHandle self, const PyStringArg* key) {
    return init(self)->remove(key_arg(key));
}
bool hook::MutationObserverInit_call_000_TryGetValue(ClrHandle self, const PyStringArg* key,
                                                     const VariantArg*, _object** value_out) {
    // The pointer leads into the entries, so it must be used before they change. A missing key and
    // a key with a null value write the same output; only the returned bool tells them apart.
    const ManagedValue* value = init(self)->find(key_arg(key));
    *value_out = write_element(value != nullptr ? *value : nullptr);
    return value != nullptr;
}

// Name has to match the suffix of the declared hooks, and field a member of ObserverInit that
// option() accepts.
#define PEXALO_OPTION(Name, field)                                                                           \
    bool hook::MutationObserverInit_get_##Name(ClrHandle self) {                                             \
        return option(init(self)->field);                                                                    \
    }                                                                                                        \
    void hook::MutationObserverInit_set_##Name(ClrHandle self, bool value) {                                 \
        init(self)->field = value;                                                                           \
    }
// Setting an optional field to false still counts as giving it: AttributeOldValue set to false
// makes observe() turn attributes on if Attributes was left out.
PEXALO_OPTION(ChildList, child_list)
PEXALO_OPTION(Attributes, attributes)
PEXALO_OPTION(CharacterData, character_data)
PEXALO_OPTION(Subtree, subtree)
PEXALO_OPTION(AttributeOldValue, attribute_old_value)
PEXALO_OPTION(CharacterDataOldValue, character_data_old_value)
#undef PEXALO_OPTION

// The filter itself, which an observe() reads as it then stands; None when it was left out.
void hook::MutationObserverInit_get_AttributeFilter(ClrHandle self, PyCollectionArg* result) {
    std::shared_ptr<ObserverInit::NameList> filter = init(self)->attribute_filter;
    // Returns early because hand_out asks the collection for its type and so needs one that is not
    // null.
    if (!filter) {
        *result = PyCollectionArg{CollectionArgClrRef, nullptr, 0};
        return;
    }
    // Only the local shared_ptr is moved from; the options keep theirs, and both refer to the same
    // list.
    hand_out(result, std::move(filter));
}
void hook::MutationObserverInit_set_AttributeFilter(ClrHandle a0, const VariantArg* value) {
    std::shared_ptr<ObserverInit> self = init(a0);
    // The list is replaced, not refilled, so one handed out earlier by the getter is no longer the
    // filter. If reading the argument throws, the old filter stays.
    self->attribute_filter = filter_arg(value);
}
std::int32_t hook::MutationObserverInit_get_Count(ClrHandle self) {
    // Counts the added pairs; the named options and the filter are not among them.
    return static_cast<std::int32_t>(init(self)->entries().size());
}
bool hook::MutationObserverInit_get_IsReadOnly(ClrHandle self) {
    // Tests only whether the unwrapped pointer is empty, so a live options object gives false.
    return !init(self);
}
// The keys and values are copies, read-only as a dictionary's own are: an edit through them is refused
// rather than lost.
void hook::MutationObserverInit_get_Keys(ClrHandle self, PyCollectionArg* result) {
    std::vector<Strings::Value> items;
    for (const auto& e : init(self)->entries())
        items.emplace_back(to_u16(e.first));
    hand_out(result, std::make_shared<Strings>(generic::generic_types("System.String").collection_class,
                                               generic::Shape::ReadOnly, std::move(items)));
}
void hook::MutationObserverInit_get_Values(ClrHandle self, PyCollectionArg* result) {
    // Walks the same entries as the keys do, so without an edit in between, the value at an index
    // belongs to the key at that index.
    std::vector<Objects::Value> items;
    for (const auto& e : init(self)->entries())
        items.push_back(e.second);
    hand_out(result, std::make_shared<Objects>(generic::generic_types("System.Object").collection_class,
                                               generic::Shape::ReadOnly, std::move(items)));
}

_object* hook::MutationRecord_get_Type(ClrHandle self) {
    // Observer::changed() sets this to attributes, characterData or childList.
    return py::make_str(record(self)->kind);
}
ClrHandle hook::MutationRecord_get_Target(ClrHandle self) {
    return handle(record(self)->target);
}
ClrHandle hook::MutationRecord_get_AddedNodes(ClrHandle self) {
    // One held record serves both arguments, since node_list takes references into it. Only
    // childList records have nodes here; other kinds give an empty list.
    std::shared_ptr<Record> r = record(self);
    return node_list(*r, r->added);
}
ClrHandle hook::MutationRecord_get_RemovedNodes(ClrHandle self) {
    std::shared_ptr<Record> r = record(self);
    return node_list(*r, r->removed);
}
ClrHandle hook::MutationRecord_get_PreviousSibling(ClrHandle self) {
    // Set only for childList records, and then only if the mutation named such a sibling.
    return handle(record(self)->previous_sibling);
}
ClrHandle hook::MutationRecord_get_NextSibling(ClrHandle self) {
    return handle(record(self)->next_sibling);
}
_object* hook::MutationRecord_get_AttributeName(ClrHandle self) {
    return opt_str(record(self)->attribute_name);
}
_object* hook::MutationRecord_get_AttributeNamespace(ClrHandle self) {
    // Left unset when the attribute's namespace is empty, so an attribute in no namespace reads
    // like a record that has no attribute.
    return opt_str(record(self)->attribute_namespace);
}
_object* hook::MutationRecord_get_OldValue(ClrHandle self) {
    // Present only if an interested registration asked for old values and the mutation carried
    // one.
    return opt_str(record(self)->old_value);
}
