// The argument side: recognising wrapper objects and taking the handle they hold. Nothing here raises.
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/objects/clr_object.h"

#include <pthread.h>

#include <deque>
#include <utility>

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

// At most this many handles wait: past it the longest waiting is freed at once. A conversion that never ends
// (one blocked in Python) keeps no more objects alive than these; a handle freed early that such a call
// reads later is stale to the runtime rather than another object (see the stand-in's handles).
constexpr std::size_t kMaxWaitingHandles = 256;

// A handle let go of while calls converted, with whether it is a value type's.
using Waiting = std::deque<std::pair<ClrHandle, bool>>;
// Let go of in the epoch before the current one, and in this one.
struct WaitingHandles {
    Waiting before, now;
};
WaitingHandles& waiting_handles() {
    static auto* waiting = new WaitingHandles; // never destroyed: freed at exit
    return *waiting;
}

void free_now(ClrHandle handle, bool value) {
    ExchangeHost* host = ExchangeHost::get_instance();
    value ? host->free_struct(handle) : host->free_instance(handle);
}

// Frees each in turn. Freeing may run Python (a managed object letting go of what it held), which may make
// calls and let go of handles of its own: those join the current epoch's, and none of them is one of these.
void free_all(Waiting handles) {
    for (const auto& [handle, value] : handles) {
        free_now(handle, value);
        if (PyErr_Occurred())
            PyErr_WriteUnraisable(nullptr);
    }
}

// A child process forked while other threads converted has those threads no more: the calls that go on
// converting in it are the forking thread's own, and handles let go of there are freed when they end.
void forked_child() {
    pexalo::converting = pexalo::converting_here;
}
[[maybe_unused]] const int follows_forks = pthread_atfork(nullptr, nullptr, forked_child);

} // namespace

void pexalo::release_wrapper_handle(ClrHandle handle, bool value) {
    if (converting == 0) [[likely]] {
        free_now(handle, value);
        return;
    }
    WaitingHandles& waiting = waiting_handles();
    waiting.now.emplace_back(handle, value);
    handles_waiting = true;
    if (waiting.before.size() + waiting.now.size() > kMaxWaitingHandles) {
        Waiting& oldest = waiting.before.empty() ? waiting.now : waiting.before;
        auto [first, first_value] = oldest.front();
        oldest.pop_front();
        PendingError pending = PendingError::fetch();
        free_now(first, first_value);
        if (PyErr_Occurred())
            PyErr_WriteUnraisable(nullptr);
        if (!pending.empty())
            pending.restore();
    }
}

void pexalo::free_waiting_handles() {
    // No conversion of the epoch before is left: the handles let go of before it began were read by none
    // that goes on, and those of this epoch too once none converts.
    PendingError pending = PendingError::fetch();
    WaitingHandles& waiting = waiting_handles();
    Waiting ready = std::exchange(waiting.before, Waiting());
    Waiting now = std::exchange(waiting.now, Waiting());
    if (converting == 0)
        ready.insert(ready.end(), now.begin(), now.end());
    else
        waiting.before = std::move(now);
    ++conversion_epoch;
    free_all(std::move(ready));
    handles_waiting = !waiting.before.empty() || !waiting.now.empty();
    if (!pending.empty())
        pending.restore();
}
