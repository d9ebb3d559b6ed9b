// Handles: what the extension holds for a managed object. A handle names a small box holding a shared
// owner of the object; FreeInstance frees the box, and the object lives on while anything else holds it.
//
// Every entry point runs on a thread that holds the interpreter lock, so the boxes and the counts of use
// need no lock of their own. The one thread that runs here without it, one that the finishing interpreter
// ends, touches none of them as it unwinds (see ~CallScope).
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pexalo::standin {

// A new handle for `object` (null for a null object).
ClrHandle make_handle(std::shared_ptr<Object> object);
// An object result of an interface or base-class type: a new handle for `object` and the key of its
// runtime type (a null handle and 0 for a null object).
PyObjectOutArg object_out(std::shared_ptr<Object> object);
// A new handle for the object of the live handle `source` (a cast of it), ended when that one is.
ClrHandle same_reference(ClrHandle source);
// Ends a live handle, and the casts made of it, for an object that disposes by handle.
void end_handle(ClrHandle handle);
// Frees the box of a handle; a null handle is ignored.
void free_handle(ClrHandle handle);
// The number of handles not yet freed.
std::int64_t live_handle_count();

// The object behind a handle, without checks; null for a null handle.
Object* peek(ClrHandle handle);

// The object behind a handle, checked: null (NullReferenceException), stale or not a handle
// (InvalidOperationException), disposed (ObjectDisposedException, unless `allow_disposed`). Inside a call it
// is held by the call's scope until the call ends (see CallScope), so the reference stays good for the
// call whatever Python does meanwhile; outside a call, only while its handle lives.
Object& held_object(ClrHandle handle, bool allow_disposed = false);
// The same as a shared owner, for behaviour that keeps the object.
std::shared_ptr<Object> checked_object(ClrHandle handle, bool allow_disposed = false);

namespace detail {

// What the calls in progress on one thread hold (see CallScope). The objects are held by plain pointers,
// so that a call costs no reference counting: each came from a live handle, and a handle freed meanwhile
// hands its object to the scopes (see free_handle).
struct CallUses {
    std::vector<Object*> held;
    std::vector<std::shared_ptr<Object>> due; // disposals waiting for a scope to end
    int depth = 0;
};

// Reached on every call, so kept cheap to reach: a plain pointer (a thread-local object with a constructor
// is reached through a function that checks it was made), of the initial-exec model, which spares the
// look-up that a library loaded at run time otherwise makes on each access. Made on a thread's first call
// and never freed: a thread that ends with calls in progress (see ~CallScope) leaves it.
extern thread_local CallUses* t_call_uses __attribute__((tls_model("initial-exec")));
CallUses& first_call_uses();

// The calls in progress on every thread. A box freed while any is in progress is kept out of use until every
// call that was in progress then has ended, or until a great many boxes wait (see free_handle): a member may
// run Python (read a sequence, call a listener) before it reads a handle argument, and that Python, or
// another thread while it lets the interpreter lock go, may free the handle and make a new object. The handle
// must then be stale when it is read, not name the new object; its generation keeps it so once its box is
// taken again. Counted for all threads, since the boxes are shared; calls run under the interpreter lock, so
// plain counts.
//
// Calls are counted by the epoch they began in, of which at most two have calls in progress: the current
// one and the one before. Once none of the one before is left, the epoch moves on, and the boxes freed two
// epochs back go back into use, since every call that began before they were freed has ended. So boxes come
// back under a steady stream of overlapping calls on several threads, none of which ever sees all calls end.
struct Calls {
    int in_progress = 0;
    int by_epoch[2] = {0, 0}; // by the parity of the epoch a call began in
    unsigned epoch = 0;
    bool freed_meanwhile = false; // some boxes wait for the calls to end
};
extern Calls g_calls __attribute__((visibility("hidden")));
// Moves to the next epoch, putting the boxes that no call in progress may read back into use; all of them
// when no call is in progress.
void next_epoch();

} // namespace detail

// The objects that the entry-point calls in progress on this thread use. Each call opens a scope, and
// held_object() holds every object it hands out, with what its handle keeps alive (a node's document), in
// the innermost scope until that call ends, counted as in use. So whatever the Python that a member calls
// does (let go of the object, dispose it, from this thread or another), the object stays whole under the
// member: it is freed, and a disposal asked for meanwhile runs, once no call uses it.
class CallScope {
public:
    CallScope() noexcept {
        detail::CallUses* uses = detail::t_call_uses;
        m_uses = uses != nullptr ? uses : &detail::first_call_uses();
        m_mark = m_uses->held.size();
        ++m_uses->depth;
        ++detail::g_calls.in_progress;
        m_epoch = detail::g_calls.epoch & 1;
        ++detail::g_calls.by_epoch[m_epoch];
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope();

    // Ends the scope of a call whose body returned: lets go of its objects and runs the disposals that
    // became due. False when one failed; its error has been reported to Python.
    bool end() {
        release();
        return m_uses->due.empty() || run_due(true);
    }
    // Ends the scope of a call whose body failed, from inside the handler of its exception. A disposal
    // that became due runs now, its error left out for the call's own, unless a Python error is set:
    // then it waits for the next scope on this thread to end, since no Python may run meanwhile.
    void end_failed();

    // Holds `object` in the innermost scope of this thread, if a call is in progress.
    [[gnu::always_inline]] static void hold(Object& object) {
        detail::CallUses* uses = detail::t_call_uses;
        if (uses == nullptr || uses->depth == 0)
            return;
        if (uses->held.size() == uses->held.capacity()) [[unlikely]]
            make_room(uses->held);
        uses->held.push_back(&object);
        ++object.m_uses;
    }
    // Whether a call is in progress on this thread.
    static bool in_call() {
        const detail::CallUses* uses = detail::t_call_uses;
        return uses != nullptr && uses->depth > 0;
    }

private:
    // Lets go of the scope's objects, from the top.
    void release() {
        m_open = false;
        detail::CallUses& uses = *m_uses;
        --uses.depth;
        detail::Calls& calls = detail::g_calls;
        --calls.in_progress;
        --calls.by_epoch[m_epoch];
        if (calls.freed_meanwhile && calls.by_epoch[(calls.epoch + 1) & 1] == 0) [[unlikely]]
            detail::next_epoch(); // no call of the epoch before is left
        while (uses.held.size() > m_mark) {
            Object* object = uses.held.back();
            uses.held.pop_back();
            if (--object->m_uses == 0 && (object->m_kept || object->m_dispose_due))
                last_use_ended(uses, *object);
        }
    }
    // What is left to do when the last call using `object` ends: it lost its last handle meanwhile, or its
    // disposal became due. One object at a time: letting go of it may run Python, whose calls open scopes
    // above this one and close them again before it returns.
    static void last_use_ended(detail::CallUses& uses, Object& object);
    static bool run_due(bool report);
    static void make_room(std::vector<Object*>& held);
    detail::CallUses* m_uses;
    std::size_t m_mark;
    unsigned m_epoch; // the parity of the epoch the call began in
    bool m_open = true;
};

// Releases what a call was about to return, when a disposal at its end failed instead.
inline void discard(ClrHandle handle) {
    free_handle(handle);
}
void discard(struct _object* object);
template <class T> void discard(const T&) {}

// An object that a call uses, as unwrap() gives it: a plain pointer, since the call's scope holds the object
// until the call ends (outside a call it holds a share itself). It becomes a std::shared_ptr where behaviour
// keeps the object, and can't be copied, so that no lambda or member keeps the pointer past the call.
template <class T> class Held {
public:
    Held(std::nullptr_t) noexcept {}
    Held(T* object, std::shared_ptr<Object> owner) noexcept : m_object(object), m_owner(std::move(owner)) {}
    Held(Held&&) noexcept = default;
    Held& operator=(Held&&) noexcept = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    friend bool operator==(const Held& held, std::nullptr_t) { return held.m_object == nullptr; }

    template <class U, class = std::enable_if_t<std::is_convertible_v<T*, U*>>>
    operator std::shared_ptr<U>() const {
        if (m_object == nullptr)
            return nullptr;
        return std::shared_ptr<U>(m_object->shared_from_this(), m_object);
    }

private:
    T* m_object = nullptr;
    std::shared_ptr<Object> m_owner;
};

[[noreturn]] void throw_invalid_cast(const Object& object);

// `object` as a T, or null. What a cast from each runtime type takes is kept, a type and an offset for each
// T, so that a run of objects of one type costs one dynamic cast: a complete object of a given type has its
// bases at fixed offsets.
template <class T> T* cast_to(Object& object) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, Object>) {
        return &object;
    } else {
        struct Last {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
        };
        static constinit Last last; // entry points only, under the interpreter lock
        const std::type_info* type = &typeid(object);
        char* at = reinterpret_cast<char*>(&object);
        if (type == last.type)
            return reinterpret_cast<T*>(at + last.offset);
        T* typed = dynamic_cast<T*>(&object);
        if (typed != nullptr)
            last = Last{type, reinterpret_cast<char*>(const_cast<std::remove_const_t<T>*>(typed)) - at};
        return typed;
    }
}

// The object behind a handle as a T, checked as held_object() does, and not of type T
// (InvalidCastException).
template <class T> Held<T> unwrap(ClrHandle handle, bool allow_disposed = false) {
    Object& object = held_object(handle, allow_disposed);
    T* typed = cast_to<T>(object);
    if (typed == nullptr)
        throw_invalid_cast(object);
    return Held<T>(typed, CallScope::in_call() ? nullptr : object.shared_from_this());
}

// A handle argument that may be null: nullptr for a null handle, else as unwrap().
template <class T> Held<T> unwrap_or_null(ClrHandle handle) {
    if (handle == nullptr)
        return nullptr;
    return unwrap<T>(handle);
}

} // namespace pexalo::standin
