/*
 * Binds the object host's managed entry points while constructing its single instance, so the
 * first get_instance call does all the work. A constructor cannot return a failure, so
 * set_method_ptr leaves it in a flag and a message.
 */
#include "bridge/interop/object_host.h"

#include "bridge/interop/exchange_host.h"
#include "bridge/interop/missing_method.h"
#include "host/host_environment.h"

namespace {

template <class Fn> void** slot_of(Fn& fn) {
    return reinterpret_cast<void**>(&fn);
}

} // namespace

ObjectHost* ObjectHost::get_instance() {
    static ObjectHost instance;
    return &instance;
}

// The assembly name is copied once, so ExchangeHost::initialize must have run before. The chain
// below ends at the first failure, and its result is dropped because the flag already holds it.
ObjectHost::ObjectHost() : m_assembly(ExchangeHost::get_instance()->get_assembly_name()) {
    const HostEnvironment& host =
        *HostEnvironment::instance(nullptr, false, nullptr, nullptr, nullptr, nullptr);
    (void)(set_method_ptr(host, "ToStringOfObj", slot_of(m_to_string_of_obj)) &&
           set_method_ptr(host, "ToStringOfStc", slot_of(m_to_string_of_stc)) &&
           set_method_ptr(host, "GetHashOfObj", slot_of(m_get_hash_code_of_obj)) &&
           set_method_ptr(host, "GetHashOfStc", slot_of(m_get_hash_code_of_stc)) &&
           set_method_ptr(host, "IsEqualsOfObj", slot_of(m_equals_of_obj)) &&
           set_method_ptr(host, "IsEqualsOfStc", slot_of(m_equals_of_stc)) &&
           set_method_ptr(host, "IsTypeOf", slot_of(m_is_type_of)) &&
           set_method_ptr(host, "GetTypeName", slot_of(m_get_type_name)) &&
           set_method_ptr(host, "GetObjType", slot_of(m_get_obj_type)) &&
           set_method_ptr(host, "GetStcType", slot_of(m_get_stc_type)) &&
           set_method_ptr(host, "Dispose", slot_of(m_dispose)));
}

bool ObjectHost::set_method_ptr(const HostEnvironment& host, const char* name, void** slot) {
    int code = host.try_create_delegate(m_assembly, pexalo::abi::ObjectHostType, name, slot);
    if (code == 0)
        return true;
    m_error = missing_method_error_message(m_assembly, pexalo::abi::ObjectHostType, name, code);
    // Stays set for the life of the process, as the static instance is never rebuilt.
    m_not_valid = true;
    return false;
}
