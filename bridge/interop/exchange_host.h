// The exchange host: hands the Python callbacks to managed code, starts its services, frees handles, names
// runtime types and boxes value handles. Bound once, at start-up.
#pragma once

#include "bridge/abi/interop_hosts.h"
#include "bridge/interop/delegate_call.h"

#include <string>

// A forward declaration is enough, as the class is only taken by reference here.
class HostEnvironment;

// One shared object whose slots start null and are filled by initialize. The forwarding methods go
// through call_delegate, so calling one whose slot is still null does nothing and gives null where
// a result is expected.
class ExchangeHost {
public:
    // Creates the object on first use without binding anything; initialize is a separate step
    // because it can fail and needs the assembly name.
    static ExchangeHost* get_instance();

    // Binds the 15 entry points in `assembly` (a text that lives as long as the process); false at the first
    // that fails, with the binding message kept.
    [[nodiscard]] bool initialize(const char* assembly);
    // Null until initialize has run. ObjectHost reads it once, in its constructor.
    const char* get_assembly_name() const { return m_assembly; }
    // Empty unless a binding failed; a later success does not clear it.
    const std::string& error_msg() const { return m_error; }

    // Null when the slot is unbound, so the result needs a test before use.
    std::u16string* get_type_name(void* handle) const { return call_delegate(m_get_type_name, handle); }
    void set_exception_callback(void* cb) const { call_delegate(m_set_exception_callback, cb); }
    void set_catch_and_clear_error_callback(void* cb) const {
        call_delegate(m_set_catch_and_clear_error_callback, cb);
    }
    void set_u16_bytes_builder_callback(void* cb) const {
        call_delegate(m_set_u16_bytes_builder_callback, cb);
    }
    void set_py_str_builder_callback(void* cb) const { call_delegate(m_set_py_str_builder_callback, cb); }
    void set_py_unraisable_str_builder(void* cb) const { call_delegate(m_set_py_unraisable_str_builder, cb); }
    void set_py_bytes_builder_callback(void* cb) const { call_delegate(m_set_py_bytes_builder_callback, cb); }
    // Takes one flat table of pointers, whereas the two setters below take a table of such tables.
    void set_py_obj_api_callbacks(void** table) const { call_delegate(m_set_py_obj_api_callbacks, table); }
    void set_py_static_callbacks(void*** tables) const { call_delegate(m_set_py_static_callbacks, tables); }
    void set_py_generic_callbacks(void*** tables) const { call_delegate(m_set_py_generic_callbacks, tables); }
    // `args` and `count` go to managed code unchanged, so `count` must match the array.
    void free_pending_args(VariantArg* args, int count) const {
        call_delegate(m_free_pending_args, args, count);
    }
    void free_instance(void* handle) const { call_delegate(m_free_instance, handle); }
    void free_struct(void* handle) const { call_delegate(m_free_struct, handle); }
    void init_services() const { call_delegate(m_init_services); }
    // An unbound slot gives null here.
    void* box_stc_target(void* handle) const { return call_delegate(m_box_stc_target, handle); }

    // Copying is barred so that the bindings exist in one place only.
    ExchangeHost(const ExchangeHost&) = delete;
    ExchangeHost& operator=(const ExchangeHost&) = delete;

private:
    ExchangeHost() = default;
    // Fills one slot; on failure it stores the message in `m_error` and returns false.
    [[nodiscard]] bool set_method_ptr(const HostEnvironment& host, const char* name, void** slot);

    // Null marks a slot as unbound, which is what call_delegate tests. The initializers therefore
    // matter: without them an unbound slot would hold garbage and be called.
    pexalo::abi::XhGetTypeName m_get_type_name = nullptr;
    pexalo::abi::XhSetCallback m_set_exception_callback = nullptr;
    pexalo::abi::XhSetCallback m_set_catch_and_clear_error_callback = nullptr;
    pexalo::abi::XhSetCallback m_set_u16_bytes_builder_callback = nullptr;
    pexalo::abi::XhSetCallback m_set_py_str_builder_callback = nullptr;
    pexalo::abi::XhSetCallback m_set_py_unraisable_str_builder = nullptr;
    pexalo::abi::XhSetCallback m_set_py_bytes_builder_callback = nullptr;
    pexalo::abi::XhSetTable m_set_py_obj_api_callbacks = nullptr;
    pexalo::abi::XhSetTables m_set_py_static_callbacks = nullptr;
    pexalo::abi::XhSetTables m_set_py_generic_callbacks = nullptr;
    pexalo::abi::XhFreePendingArgs m_free_pending_args = nullptr;
    pexalo::abi::XhFreeInstance m_free_instance = nullptr;
    pexalo::abi::XhFreeInstance m_free_struct = nullptr;
    pexalo::abi::XhInitServices m_init_services = nullptr;
    pexalo::abi::XhBoxStcTarget m_box_stc_target = nullptr;
    // Only the pointer is kept, not a copy of the text.
    const char* m_assembly = nullptr;
    std::string m_error;
};
