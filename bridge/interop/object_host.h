// The object host: text form, hash, equality, runtime type and disposal of wrapped objects and structs.
// Bound on first use, during the start-up.
#pragma once

#include "bridge/abi/interop_hosts.h"
#include "bridge/interop/delegate_call.h"
#include "bridge/py_compat.h"

#include <string>

// Used only by reference, so the full definition is not needed here.
class HostEnvironment;

// One shared object that binds itself when first requested and afterwards only forwards calls.
// Methods come in pairs, `_obj` and `_stc`, each with its own slot; the caller must pick the one
// that matches the handle, as nothing here checks it.
class ObjectHost {
public:
    // The first call binds the slots and needs the assembly name already set in ExchangeHost.
    // Later calls return the same object without a retry.
    static ObjectHost* get_instance();

    // Worth testing right after the first get_instance, which has no other way to report a failed
    // binding.
    [[nodiscard]] bool is_not_valid() const { return m_not_valid; }
    // Holds the message of the one binding that failed, as the attempts stop there; empty on
    // success.
    const std::string& error_msg() const { return m_error; }

    // Each forwards to its managed entry point; an unbound one answers as a failure with nothing pending
    // (zero / false), which only happens when the start-up failed.
    [[nodiscard]] int to_string_of_obj(void* handle, PyObject** out) const {
        return call_delegate(m_to_string_of_obj, handle, out);
    }
    [[nodiscard]] int to_string_of_stc(void* handle, PyObject** out) const {
        return call_delegate(m_to_string_of_stc, handle, out);
    }
    [[nodiscard]] int get_hash_code_of_obj(void* handle) const {
        return call_delegate(m_get_hash_code_of_obj, handle);
    }
    [[nodiscard]] int get_hash_code_of_stc(void* handle) const {
        return call_delegate(m_get_hash_code_of_stc, handle);
    }
    // False can mean unequal or unbound; only is_not_valid tells the two apart.
    [[nodiscard]] bool equals_of_obj(void* handle, VariantArg* other) const {
        return call_delegate(m_equals_of_obj, handle, other);
    }
    [[nodiscard]] bool equals_of_stc(void* handle, VariantArg* other) const {
        return call_delegate(m_equals_of_stc, handle, other);
    }
    void is_type_of(void* handle, VariantArg* type) const { call_delegate(m_is_type_of, handle, type); }
    // With an unbound slot `out` is not written at all, so the caller should give it a known value
    // beforehand.
    void get_type_name(VariantArg* value, void** out) const { call_delegate(m_get_type_name, value, out); }
    [[nodiscard]] int get_obj_type(void* handle, void** out) const {
        return call_delegate(m_get_obj_type, handle, out);
    }
    [[nodiscard]] int get_stc_type(void* handle, void** out) const {
        return call_delegate(m_get_stc_type, handle, out);
    }
    void dispose(void* handle) const { call_delegate(m_dispose, handle); }

    ObjectHost(const ObjectHost&) = delete;
    ObjectHost& operator=(const ObjectHost&) = delete;

private:
    // Private, so that get_instance stays the only way to create the object and the binding runs
    // once.
    ObjectHost();
    [[nodiscard]] bool set_method_ptr(const HostEnvironment& host, const char* name, void** slot);

    // The slots are null before the constructor body runs, so those after a failed binding remain
    // null and call_delegate skips them.
    pexalo::abi::OhToString m_to_string_of_obj = nullptr;
    pexalo::abi::OhToString m_to_string_of_stc = nullptr;
    pexalo::abi::OhGetHashCode m_get_hash_code_of_obj = nullptr;
    pexalo::abi::OhGetHashCode m_get_hash_code_of_stc = nullptr;
    pexalo::abi::OhEquals m_equals_of_obj = nullptr;
    pexalo::abi::OhEquals m_equals_of_stc = nullptr;
    pexalo::abi::OhIsTypeOf m_is_type_of = nullptr;
    pexalo::abi::OhGetTypeName m_get_type_name = nullptr;
    pexalo::abi::OhGetType m_get_obj_type = nullptr;
    pexalo::abi::OhGetType m_get_stc_type = nullptr;
    pexalo::abi::OhDispose m_dispose = nullptr;
    // Borrowed from ExchangeHost, which itself keeps only a pointer to the text.
    const char* m_assembly = nullptr;
    // Starts false and turns true at the first failed binding.
    bool m_not_valid = false;
    std::string m_error;
};
