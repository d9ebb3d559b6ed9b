// Handles: what the extension holds for a managed object. A handle points at a small box holding a shared
// owner of the object; FreeInstance frees the box, and the object lives on while anything else holds it.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pexalo::standin {

struct HandleBox {
    std::shared_ptr<Object> object;
    std::shared_ptr<Object> keepalive; // object->keepalive() when the handle was made
};

// A new handle for `object` (null for a null object).
ClrHandle make_handle(std::shared_ptr<Object> object);
// Frees the box of a handle; a null handle is ignored.
void free_handle(ClrHandle handle);
// The number of handles not yet freed.
std::int64_t live_handle_count();

// The object behind a handle, without checks; null for a null handle.
Object* peek(ClrHandle handle);

// The object behind a handle, checked: null (NullReferenceException), not of type T (InvalidCastException),
// disposed (ObjectDisposedException, unless `allow_disposed`).
std::shared_ptr<Object> checked_object(ClrHandle handle, bool allow_disposed = false);

template <class T> std::shared_ptr<T> unwrap(ClrHandle handle, bool allow_disposed = false) {
    std::shared_ptr<Object> object = checked_object(handle, allow_disposed);
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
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
