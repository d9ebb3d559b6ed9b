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
using dom::hooks::handle;
using dom::hooks::opt_str;

namespace {

using Strings = generic::TypedCollection<pexalo::abi::generic::StringForm>;
using Handles = generic::TypedCollection<pexalo::abi::generic::HandleForm>;
using Objects = generic::TypedCollection<pexalo::abi::generic::ObjectForm>;

std::shared_ptr<ObserverInit> init(ClrHandle h) {
    return unwrap<ObserverInit>(h);
}
std::shared_ptr<Record> record(ClrHandle h) {
    return unwrap<Record>(h);
}

template <class C> void hand_out(PyCollectionArg* out, std::shared_ptr<C> collection) {
    const std::int64_t key = collection->type().key;
    *out = PyCollectionArg{CollectionArgClrRef, make_handle(std::move(collection)), key};
}

std::vector<std::string> strings_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return {};
    return generic::read_texts(*arg, generic::Parameter::Array, "value");
}

ClrHandle node_list(const std::vector<std::shared_ptr<dom::Node>>& nodes) {
    return make_handle(std::make_shared<dom::StaticNodeList>(nodes));
}

std::string key_arg(const PyStringArg* a) {
    return py::read_string(*a, "key");
}

} // namespace

extern "C" {

void pxs_7974088D_MutationObserver_call_000_Observe(ClrHandle a0, ClrHandle a1) {
    guarded("MutationObserver.Observe",
            [&] { unwrap<Observer>(a0)->observe(dom::hooks::node_arg(a1, "target"), ObserverInit()); });
}
void pxs_7974088D_MutationObserver_call_001_Observe(ClrHandle a0, ClrHandle a1, ClrHandle a2) {
    guarded("MutationObserver.Observe", [&] {
        std::shared_ptr<Observer> observer = unwrap<Observer>(a0);
        std::shared_ptr<dom::Node> target = dom::hooks::node_arg(a1, "target");
        observer->observe(target, a2 == nullptr ? ObserverInit() : *init(a2));
    });
}
void pxs_7974088D_MutationObserver_call_000_Disconnect(ClrHandle a0) {
    guarded("MutationObserver.Disconnect", [&] { unwrap<Observer>(a0)->disconnect(); });
}
void pxs_7974088D_MutationObserver_call_000_TakeRecords(ClrHandle a0, PyCollectionArg* a1) {
    guarded("MutationObserver.TakeRecords", [&] {
        std::vector<Handles::Value> items;
        for (std::shared_ptr<Record>& r : unwrap<Observer>(a0)->take_records())
            items.push_back(std::move(r));
        hand_out(a1, std::make_shared<Handles>(
                         generic::generic_types("Pexalo.Svg.Dom.Mutations.MutationRecord").list_class,
                         generic::Shape::List, std::move(items)));
    });
}

ClrHandle pxs_C30257C6_MutationObserverInit_ctor_000_MutationObserverInit() {
    return guarded("MutationObserverInit.ctor", ClrHandle{},
                   [&] { return make_handle(std::make_shared<ObserverInit>()); });
}
void pxs_C30257C6_MutationObserverInit_call_000_Clear(ClrHandle a0) {
    guarded("MutationObserverInit.Clear", [&] { init(a0)->clear(); });
}
bool pxs_C30257C6_MutationObserverInit_call_000_ContainsKey(ClrHandle a0, const PyStringArg* a1) {
    return guarded("MutationObserverInit.ContainsKey", false,
                   [&] { return init(a0)->find(key_arg(a1)) != nullptr; });
}
void pxs_C30257C6_MutationObserverInit_call_000_Add(ClrHandle a0, const PyStringArg* a1,
                                                    const VariantArg* a2) {
    guarded("MutationObserverInit.Add", [&] {
        std::shared_ptr<ObserverInit> self = init(a0);
        std::string key = key_arg(a1);
        self->add(key, a2 == nullptr ? nullptr : read_element(*a2));
    });
}
bool pxs_C30257C6_MutationObserverInit_call_000_Remove(ClrHandle a0, const PyStringArg* a1) {
    return guarded("MutationObserverInit.Remove", false, [&] { return init(a0)->remove(key_arg(a1)); });
}
bool pxs_C30257C6_MutationObserverInit_call_000_TryGetValue(ClrHandle a0, const PyStringArg* a1,
                                                            const VariantArg*, _object** a3) {
    return guarded("MutationObserverInit.TryGetValue", false, [&] {
        const ManagedValue* value = init(a0)->find(key_arg(a1));
        *a3 = write_element(value != nullptr ? *value : nullptr);
        return value != nullptr;
    });
}

#define PEXALO_OPTION(Name, field)                                                                           \
    bool pxs_C30257C6_MutationObserverInit_get_##Name(ClrHandle a0) {                                        \
        return guarded("MutationObserverInit." #Name, false, [&] { return init(a0)->field; });               \
    }                                                                                                        \
    void pxs_C30257C6_MutationObserverInit_set_##Name(ClrHandle a0, bool a1) {                               \
        guarded("MutationObserverInit." #Name, [&] { init(a0)->field = a1; });                               \
    }
PEXALO_OPTION(ChildList, child_list)
PEXALO_OPTION(Attributes, attributes)
PEXALO_OPTION(CharacterData, character_data)
PEXALO_OPTION(Subtree, subtree)
PEXALO_OPTION(AttributeOldValue, attribute_old_value)
PEXALO_OPTION(CharacterDataOldValue, character_data_old_value)
#undef PEXALO_OPTION

// The filter comes back as a copy: editing it changes nothing until it is set again.
void pxs_C30257C6_MutationObserverInit_get_AttributeFilter(ClrHandle a0, PyCollectionArg* a1) {
    guarded("MutationObserverInit.AttributeFilter", [&] {
        std::vector<Strings::Value> items;
        for (const std::string& name : init(a0)->attribute_filter)
            items.emplace_back(to_u16(name));
        hand_out(a1, std::make_shared<Strings>(generic::generic_types("System.String").list_class,
                                               generic::Shape::List, std::move(items)));
    });
}
void pxs_C30257C6_MutationObserverInit_set_AttributeFilter(ClrHandle a0, const VariantArg* a1) {
    guarded("MutationObserverInit.AttributeFilter", [&] {
        std::shared_ptr<ObserverInit> self = init(a0);
        self->attribute_filter = strings_arg(a1);
    });
}
std::int32_t pxs_C30257C6_MutationObserverInit_get_Count(ClrHandle a0) {
    return guarded("MutationObserverInit.Count", std::int32_t{},
                   [&] { return static_cast<std::int32_t>(init(a0)->entries().size()); });
}
bool pxs_C30257C6_MutationObserverInit_get_IsReadOnly(ClrHandle a0) {
    return guarded("MutationObserverInit.IsReadOnly", false, [&] { return !init(a0); });
}
void pxs_C30257C6_MutationObserverInit_get_Keys(ClrHandle a0, PyCollectionArg* a1) {
    guarded("MutationObserverInit.Keys", [&] {
        std::vector<Strings::Value> items;
        for (const auto& e : init(a0)->entries())
            items.emplace_back(to_u16(e.first));
        hand_out(a1, std::make_shared<Strings>(generic::generic_types("System.String").collection_class,
                                               generic::Shape::List, std::move(items)));
    });
}
void pxs_C30257C6_MutationObserverInit_get_Values(ClrHandle a0, PyCollectionArg* a1) {
    guarded("MutationObserverInit.Values", [&] {
        std::vector<Objects::Value> items;
        for (const auto& e : init(a0)->entries())
            items.push_back(e.second);
        hand_out(a1, std::make_shared<Objects>(generic::generic_types("System.Object").collection_class,
                                               generic::Shape::List, std::move(items)));
    });
}

_object* pxs_34B7C6B4_MutationRecord_get_Type(ClrHandle a0) {
    return guarded("MutationRecord.Type", kNoStr, [&] { return py::make_str(record(a0)->kind); });
}
ClrHandle pxs_34B7C6B4_MutationRecord_get_Target(ClrHandle a0) {
    return guarded("MutationRecord.Target", ClrHandle{}, [&] { return handle(record(a0)->target); });
}
ClrHandle pxs_34B7C6B4_MutationRecord_get_AddedNodes(ClrHandle a0) {
    return guarded("MutationRecord.AddedNodes", ClrHandle{}, [&] { return node_list(record(a0)->added); });
}
ClrHandle pxs_34B7C6B4_MutationRecord_get_RemovedNodes(ClrHandle a0) {
    return guarded("MutationRecord.RemovedNodes", ClrHandle{},
                   [&] { return node_list(record(a0)->removed); });
}
ClrHandle pxs_34B7C6B4_MutationRecord_get_PreviousSibling(ClrHandle a0) {
    return guarded("MutationRecord.PreviousSibling", ClrHandle{},
                   [&] { return handle(record(a0)->previous_sibling); });
}
ClrHandle pxs_34B7C6B4_MutationRecord_get_NextSibling(ClrHandle a0) {
    return guarded("MutationRecord.NextSibling", ClrHandle{},
                   [&] { return handle(record(a0)->next_sibling); });
}
_object* pxs_34B7C6B4_MutationRecord_get_AttributeName(ClrHandle a0) {
    return guarded("MutationRecord.AttributeName", kNoStr,
                   [&] { return opt_str(record(a0)->attribute_name); });
}
_object* pxs_34B7C6B4_MutationRecord_get_AttributeNamespace(ClrHandle a0) {
    return guarded("MutationRecord.AttributeNamespace", kNoStr,
                   [&] { return opt_str(record(a0)->attribute_namespace); });
}
_object* pxs_34B7C6B4_MutationRecord_get_OldValue(ClrHandle a0) {
    return guarded("MutationRecord.OldValue", kNoStr, [&] { return opt_str(record(a0)->old_value); });
}

} // extern "C"
