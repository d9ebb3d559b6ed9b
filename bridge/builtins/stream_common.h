// What the stream methods share.
#pragma once

#include "bridge/builtins/stream.h"
#include "bridge/core/errors.h"
#include "bridge/core/interned.h"

#include <cstdint>

namespace pexalo::stream {

// A managed Read or Write moves at most this many bytes: its count is a signed 32-bit integer.
inline constexpr Py_ssize_t kMaxChunk = INT32_MAX;
inline constexpr Py_ssize_t kFirstBuffer = 1024;
// A read of more than this many bytes takes its buffer in pieces, growing as they fill.
inline constexpr Py_ssize_t kReadPiece = Py_ssize_t{1} << 20;

// Only objects whose type passed the readiness check exist, so the host is bound.
inline const PyHost_ph_Stream* host() {
    return PyHost_ph_Stream::get_instance();
}
inline void* handle(PyObject* self) {
    return reinterpret_cast<PyClrObject*>(self)->handle;
}

// ValueError "I/O operation on closed stream" once the stream was closed.
[[nodiscard]] bool check_open(PyObject* self);
// The line operations give back what they read beyond a line feed, so they need a seekable stream.
[[nodiscard]] bool require_seekable(PyObject* self);

} // namespace pexalo::stream
