// Entry points of the managed types Pexalo.WrpGen.Interop.ExchangeHost and Pexalo.WrpGen.Interop.ObjectHost.
#include "bridge/abi/interop_hosts.h"
#include "standin/runtime/guarded_entry.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/python.h"
#include "standin/runtime/type_object.h"

namespace pexalo::standin {

namespace {

using py::PyObj;

// ---- ExchangeHost ----------------------------------------------------------------------------------

std::u16string* get_type_name(ClrHandle handle) {
    return py::make_u16(to_u16(checked_object(handle, true)->type().full_name));
}

template <auto Member, class T> void store(T value) {
    py::callbacks().*Member = value;
}

void set_exception_callback(void* cb) {
    store<&py::Callbacks::exception>(reinterpret_cast<abi::ExceptionCallback>(cb));
}
void set_catch_and_clear(void* cb) {
    store<&py::Callbacks::catch_and_clear>(reinterpret_cast<abi::CatchAndClearErrorCallback>(cb));
}
void set_u16_builder(void* cb) {
    store<&py::Callbacks::u16_buffer>(reinterpret_cast<abi::U16BufferBuilder>(cb));
}
void set_str_builder(void* cb) {
    store<&py::Callbacks::string>(reinterpret_cast<abi::PyStringBuilder>(cb));
}
void set_unraisable_builder(void* cb) {
    store<&py::Callbacks::unraisable_string>(reinterpret_cast<abi::PyStringBuilder>(cb));
}
void set_bytes_builder(void* cb) {
    store<&py::Callbacks::bytes>(reinterpret_cast<abi::PyBytesBuilder>(cb));
}
void set_obj_api(void** table) {
    py::callbacks().object_api = table;
}
void set_static_tables(void*** tables) {
    py::callbacks().static_tables = tables;
}
void set_generic_tables(void*** tables) {
    py::callbacks().generic_tables = tables;
}

// Argument records own nothing in this runtime, so there is nothing pending to free.
void free_pending_args(VariantArg*, int) {}

// Freeing a handle reads nothing of a document, so a deferred write stays pending.
void free_instance(ClrHandle handle) {
    free_handle(handle);
}

void init_services() {
    py::callbacks().services_ready = true;
}

// A reference handle for a value object. Value objects of this runtime are not changed through their handles,
// so the boxed copy may share the object.
ClrHandle box_stc_target(ClrHandle handle) {
    std::shared_ptr<Object> object = checked_object(handle);
    if (!object->type().value_type)
        throw InvalidCast("BoxStcTarget expects a value object, got '" + object->type().full_name + "'");
    return make_handle(object);
}

// ---- ObjectHost ------------------------------------------------------------------------------------

// The object behind a handle of the expected kind (reference or value).
std::shared_ptr<Object> object_of_kind(ClrHandle handle, bool value_kind) {
    std::shared_ptr<Object> object = checked_object(handle, true);
    if (object->by_reference() == value_kind)
        throw InvalidCast(std::string("expected a ") + (value_kind ? "value" : "reference") +
                          " object, got '" + object->type().full_name + "'");
    return object;
}

template <bool Value> int to_string_of(ClrHandle handle, PyObj** out) {
    if (out == nullptr)
        throw_null("out");
    *out = py::make_str(object_of_kind(handle, Value)->to_string());
    return 1;
}

template <bool Value> int hash_of(ClrHandle handle) {
    return object_of_kind(handle, Value)->hash_code();
}

template <bool Value> bool equals_of(ClrHandle handle, VariantArg* other) {
    std::shared_ptr<Object> self = object_of_kind(handle, Value);
    if (other == nullptr || other->value == nullptr)
        return false;
    if (other->kind != VariantHandleRef && other->kind != VariantHandleStc)
        return false;
    return self->equals(*checked_object(other->value, true));
}

void is_type_of(ClrHandle, VariantArg*) {
    not_supported("Pexalo.WrpGen.Interop.ObjectHost", "IsTypeOf");
}

void object_type_name(VariantArg*, void**) {
    not_supported("Pexalo.WrpGen.Interop.ObjectHost", "GetTypeName");
}

template <bool Value> int type_of(ClrHandle handle, ClrHandle* out) {
    if (out == nullptr)
        throw_null("out");
    *out = make_handle(std::make_shared<TypeObject>(object_of_kind(handle, Value)->type()));
    return 1;
}

void dispose(ClrHandle handle) {
    const std::shared_ptr<Object> object = checked_object(handle, true);
    if (object->disposes_by_handle())
        end_handle(handle);
    else
        object->dispose_when_unused();
}

const EntryPoints::Registrar registrar{[](EntryPoints& e) {
    const char* x = abi::ExchangeHostType;
    add_entry<abi::XhGetTypeName, "ExchangeHost.GetTypeName", &get_type_name, nullptr>(e, x);
    e.add<abi::XhSetCallback>(x, "SetExceptionCallback", &set_exception_callback);
    e.add<abi::XhSetCallback>(x, "SetCatchAndClearErrorCallback", &set_catch_and_clear);
    e.add<abi::XhSetCallback>(x, "SetU16StrBuilderCallback", &set_u16_builder);
    e.add<abi::XhSetCallback>(x, "SetPyUnraisableStrBuilderCallback", &set_unraisable_builder);
    e.add<abi::XhSetCallback>(x, "SetPyStrBuilderCallback", &set_str_builder);
    e.add<abi::XhSetCallback>(x, "SetPyBytesBuilderCallback", &set_bytes_builder);
    e.add<abi::XhSetTable>(x, "SetPyObjApiCallbacks", &set_obj_api);
    e.add<abi::XhSetTables>(x, "SetPyStaticCallbacks", &set_static_tables);
    e.add<abi::XhSetTables>(x, "SetPyGenericCallbacks", &set_generic_tables);
    e.add<abi::XhFreePendingArgs>(x, "FreePendingArgs", &free_pending_args);
    add_entry_keeping_deferred<abi::XhFreeInstance, "ExchangeHost.FreeInstance", &free_instance>(e, x);
    add_entry<abi::XhInitServices, "ExchangeHost.InitServices", &init_services>(e, x);
    add_entry<abi::XhBoxStcTarget, "ExchangeHost.BoxStcTarget", &box_stc_target, nullptr>(e, x);

    const char* o = abi::ObjectHostType;
    add_entry<abi::OhToString, "ObjectHost.ToStringOfObj", &to_string_of<false>, 0>(e, o);
    add_entry<abi::OhToString, "ObjectHost.ToStringOfStc", &to_string_of<true>, 0>(e, o);
    add_entry<abi::OhGetHashCode, "ObjectHost.GetHashOfObj", &hash_of<false>, 0>(e, o);
    add_entry<abi::OhGetHashCode, "ObjectHost.GetHashOfStc", &hash_of<true>, 0>(e, o);
    add_entry<abi::OhEquals, "ObjectHost.IsEqualsOfObj", &equals_of<false>, false>(e, o);
    add_entry<abi::OhEquals, "ObjectHost.IsEqualsOfStc", &equals_of<true>, false>(e, o);
    add_entry<abi::OhIsTypeOf, "ObjectHost.IsTypeOf", &is_type_of>(e, o);
    add_entry<abi::OhGetTypeName, "ObjectHost.GetTypeName", &object_type_name>(e, o);
    add_entry<abi::OhGetType, "ObjectHost.GetObjType", &type_of<false>, 0>(e, o);
    add_entry<abi::OhGetType, "ObjectHost.GetStcType", &type_of<true>, 0>(e, o);
    add_entry<abi::OhDispose, "ObjectHost.Dispose", &dispose>(e, o);
}};

} // namespace
} // namespace pexalo::standin
