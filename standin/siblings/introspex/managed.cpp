#include "standin/siblings/introspex/managed.h"

#include "bridge/abi/interop_hosts.h"

#include <dlfcn.h>

namespace pexalo::introspex {
namespace {

using abi::ExchangeHostType;
using abi::InteropAssembly;
using abi::ObjectHostType;

// The wrapper library's binding entry.
using CreateDelegate = int (*)(const char* assembly, const char* type, const char* method, void** out);

// Binds `method` of `type` into `*slot` once; a failure raises TypeError and is tried again next time.
template <class Fn> bool bind(const char* type, const char* method, Fn* slot) {
    if (*slot != nullptr) {
        return true;
    }
    auto create = reinterpret_cast<CreateDelegate>(dlsym(RTLD_DEFAULT, "coreclr_wrap_create_delegate"));
    if (create == nullptr) {
        PyErr_Format(PyExc_RuntimeError,
                     "pexalo.introspex: the managed runtime is not loaded, so '%s' of '%s' "
                     "cannot be bound",
                     method, type);
        return false;
    }
    void* pointer = nullptr;
    int code = create(InteropAssembly, type, method, &pointer);
    if (code != 0 || pointer == nullptr) {
        PyErr_Format(
            PyExc_TypeError,
            "While initializing the host for the '%s (Assembly=%s)' type, an error occurred - Method "
            "'%s' not found (error=%d)",
            type, InteropAssembly, method, code);
        return false;
    }
    *slot = reinterpret_cast<Fn>(pointer);
    return true;
}

abi::XhFreeInstance free_instance = nullptr;
abi::OhToString to_string_of_obj = nullptr;
abi::OhGetHashCode get_hash_of_obj = nullptr;
abi::OhEquals is_equals_of_obj = nullptr;

} // namespace

bool free_handle(void* handle) {
    if (!bind(ExchangeHostType, "FreeInstance", &free_instance)) {
        return false;
    }
    free_instance(handle);
    return !PyErr_Occurred();
}

PyObject* text_of(void* handle, bool* has_text) {
    *has_text = false;
    if (!bind(ObjectHostType, "ToStringOfObj", &to_string_of_obj)) {
        return nullptr;
    }
    PyObject* text = nullptr;
    int status = to_string_of_obj(handle, &text);
    if (status == 1 && text != nullptr) {
        *has_text = true;
        return text;
    }
    Py_XDECREF(text);
    return nullptr;
}

bool hash_code_of(void* handle, int* out) {
    if (!bind(ObjectHostType, "GetHashOfObj", &get_hash_of_obj)) {
        return false;
    }
    *out = get_hash_of_obj(handle);
    return !PyErr_Occurred();
}

int equals(void* handle, void* other) {
    if (!bind(ObjectHostType, "IsEqualsOfObj", &is_equals_of_obj)) {
        return -1;
    }
    VariantArg arg{VariantHandleRef, other};
    bool equal = is_equals_of_obj(handle, &arg);
    return PyErr_Occurred() ? -1 : equal;
}

} // namespace pexalo::introspex
