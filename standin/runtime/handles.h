// Handles: what the extension holds for a managed object. A handle points at a small box holding a shared
// owner of the object; FreeInstance frees the box, and the object lives on while anything else holds it.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin {

struct HandleBox {
    std::shared_ptr<Object> object;
    std::shared_ptr<Object> keepalive; // object->keepalive() when the handle was made
    bool disposed = false;             // ended by a disposal of an object that disposes by handle
    // For a cast: the handles it was made of, each with the generation of its box then, so that a
    // disposal of any of them ends it too while a box taken again for another handle does not.
    std::vector<std::pair<ClrHandle, std::uint64_t>> sources;
};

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

// The object behind a handle, checked: null (NullReferenceException), not of type T (InvalidCastException),
// disposed (ObjectDisposedException, unless `allow_disposed`). Inside a call it is held by the call's
// scope until the call ends (see CallScope).
std::shared_ptr<Object> checked_object(ClrHandle handle, bool allow_disposed = false);

// The objects that the entry-point calls in progress on this thread use. Each call opens a scope, and
// checked_object() holds every object it hands out, with what its handle keeps alive (a node's
// document), in the innermost scope until that call ends, counted as in use. So whatever the Python that
// a member calls does (let go of the object, dispose it, from this thread or another), the object stays
// whole under the member: it is freed, and a disposal asked for meanwhile runs, once no call uses it.
class CallScope {
public:
    CallScope() noexcept;
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope();

    // Ends the scope of a call whose body returned: lets go of its objects and runs the disposals that
    // became due. False when one failed; its error has been reported to Python.
    bool end();
    // Ends the scope of a call whose body failed, from inside the handler of its exception. A disposal
    // that became due runs now, its error left out for the call's own, unless a Python error is set:
    // then it waits for the next scope on this thread to end, since no Python may run meanwhile.
    void end_failed();

    // Holds `object` in the innermost scope of this thread, if a call is in progress.
    static void hold(Object* object);

private:
    void release();
    static bool run_due(bool report);
    std::size_t m_mark = 0;
    bool m_open = true;
};

// Releases what a call was about to return, when a disposal at its end failed instead.
inline void discard(ClrHandle handle) {
    free_handle(handle);
}
void discard(struct _object* object);
template <class T> void discard(const T&) {}

template <class T> std::shared_ptr<T> unwrap(ClrHandle handle, bool allow_disposed = false) {
    std::shared_ptr<Object> object = checked_object(handle, allow_disposed);
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(std::move(object)); // unchanged when it fails
    if (!typed)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name +
                          "' to the expected type.");
    return typed;
}

// A handle argument that may be null: nullptr for a null handle, else as unwrap().
template <class T> std::shared_ptr<T> unwrap_or_null(ClrHandle handle) {
    return handle == nullptr ? nullptr : unwrap<T>(handle);
}

} // namespace pexalo::standin
