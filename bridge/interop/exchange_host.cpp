/*
 * Binds the exchange host's managed entry points to the function-pointer members of a single
 * process-wide object. initialize stores the assembly name, then fetches one delegate after
 * another through set_method_ptr, which records the message of a failure. It must run before
 * ObjectHost is first used, as that class copies the assembly name from here.
 */
#include "bridge/interop/exchange_host.h"

#include "bridge/interop/missing_method.h"
#include "host/host_environment.h"

namespace {

// Lets the host write an untyped address straight into a typed function-pointer member.
template <class Fn> void** slot_of(Fn& fn) {
    return reinterpret_cast<void**>(&fn);
}

} // namespace

ExchangeHost* ExchangeHost::get_instance() {
    static ExchangeHost instance;
    return &instance;
}

bool ExchangeHost::set_method_ptr(const HostEnvironment& host, const char* name, void** slot) {
    // Zero is the only success code; any other goes into the message.
    int code = host.try_create_delegate(m_assembly, pexalo::abi::ExchangeHostType, name, slot);
    if (code == 0)
        return true;
    m_error = missing_method_error_message(m_assembly, pexalo::abi::ExchangeHostType, name, code);
    return false;
}

bool ExchangeHost::initialize(const char* assembly) {
    m_assembly = assembly;
    // The pointer is dereferenced at once, so the host environment must exist by now.
    const HostEnvironment& host =
        *HostEnvironment::instance(nullptr, false, nullptr, nullptr, nullptr, nullptr);
    // The chain stops at the first failure: earlier slots stay bound, later ones stay null.
    return set_method_ptr(host, "GetTypeName", slot_of(m_get_type_name)) &&
           set_method_ptr(host, "SetExceptionCallback", slot_of(m_set_exception_callback)) &&
           set_method_ptr(host, "SetCatchAndClearErrorCallback",
                          slot_of(m_set_catch_and_clear_error_callback)) &&
           set_method_ptr(host, "SetU16StrBuilderCallback", slot_of(m_set_u16_bytes_builder_callback)) &&
           set_method_ptr(host, "SetPyUnraisableStrBuilderCallback",
                          slot_of(m_set_py_unraisable_str_builder)) &&
           set_method_ptr(host, "SetPyStrBuilderCallback", slot_of(m_set_py_str_builder_callback)) &&
           set_method_ptr(host, "SetPyBytesBuilderCallback", slot_of(m_set_py_bytes_builder_callback)) &&
           set_method_ptr(host, "SetPyObjApiCallbacks", slot_of(m_set_py_obj_api_callbacks)) &&
           set_method_ptr(host, "SetPyStaticCallbacks", slot_of(m_set_py_static_callbacks)) &&
           set_method_ptr(host, "SetPyGenericCallbacks", slot_of(m_set_py_generic_callbacks)) &&
           set_method_ptr(host, "FreePendingArgs", slot_of(m_free_pending_args)) &&
           set_method_ptr(host, "FreeInstance", slot_of(m_free_instance)) &&
           set_method_ptr(host, "FreeInstance", slot_of(m_free_struct)) &&
           set_method_ptr(host, "InitServices", slot_of(m_init_services)) &&
           set_method_ptr(host, "BoxStcTarget", slot_of(m_box_stc_target));
}
