// The argument side: recognising wrapper objects and taking the handle they hold. Nothing here raises.
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/objects/clr_object.h"

#include <pthread.h>

#include <utility>
#include <vector>

bool fn_is_this_module_clr_instance(PyObject* obj, int* kind) {
    destructor dealloc = Py_TYPE(obj)->tp_dealloc;
    if (dealloc == wrapClrObject_tp_dealloc) {
        *kind = 0;
        return true;
    }
    if (dealloc == wrapClrStruct_tp_dealloc) {
        *kind = 1;
        return true;
    }
    return false;
}

int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, void** handle) {
    if (obj == nullptr || obj == Py_None || !fn_is_refobj_has_host_markattr(obj))
        return 0;
    *handle = reinterpret_cast<PyClrObject*>(obj)->handle;
    return 1;
}

int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out) {
    int kind = 0;
    if (obj == nullptr || obj == Py_None || !fn_is_instance_has_host_markattr(obj, &kind))
        return 0;
    out->kind = kind;
    out->value = reinterpret_cast<PyClrObject*>(obj)->handle;
    return 1;
}

int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out) {
    if (obj == Py_None) {
        out->value = nullptr;
        return 1;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(obj, out);
}

bool pexalo::ArgumentHandles::refuse_released() {
    PyErr_SetString(PyExc_RuntimeError,
                    "an object given to this call was re-initialised while its arguments were converted");
    return false;
}

namespace {

// The handles let go of while calls converted, each with whether it is a value type's.
std::vector<std::pair<ClrHandle, bool>>& waiting_handles() {
    static auto* waiting = new std::vector<std::pair<ClrHandle, bool>>; // never destroyed: freed at exit
    return *waiting;
}

void free_now(ClrHandle handle, bool value) {
    ExchangeHost* host = ExchangeHost::get_instance();
    value ? host->free_struct(handle) : host->free_instance(handle);
}

// A child process forked while other threads converted has those threads no more: the calls that go on
// converting in it are the forking thread's own, and handles let go of there are freed when they end.
void forked_child() {
    pexalo::converting_calls = pexalo::converting_here;
}
[[maybe_unused]] const int follows_forks = pthread_atfork(nullptr, nullptr, forked_child);

} // namespace

void pexalo::release_wrapper_handle(ClrHandle handle, bool value) {
    if (converting_calls == 0) [[likely]] {
        free_now(handle, value);
        return;
    }
    waiting_handles().emplace_back(handle, value);
    handles_waiting = true;
}

void pexalo::free_waiting_handles() {
    // Freeing may run Python (a managed object letting go of what it held), which may make calls of its own:
    // each handle leaves the list before it is freed, and a call that begins converting stops the rest.
    PendingError pending = PendingError::fetch();
    std::vector<std::pair<ClrHandle, bool>>& waiting = waiting_handles();
    while (!waiting.empty() && converting_calls == 0) {
        auto [handle, value] = waiting.back();
        waiting.pop_back();
        free_now(handle, value);
        if (PyErr_Occurred())
            PyErr_WriteUnraisable(nullptr);
    }
    handles_waiting = !waiting.empty();
    if (!pending.empty())
        pending.restore();
}
