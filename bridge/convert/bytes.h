// Bytes: views of Python buffers for managed code, the bytearray builder, and the buffer callbacks.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

#include "bridge/abi/records.h"

// Owns one PyBytesArg and the buffer behind it for the length of a call: declare it before parsing the
// arguments, so that the buffer is released on every way out.
class PyBytesArgBuilder {
public:
    PyBytesArgBuilder() : view_{}, info_{0, -1, nullptr} {}
    ~PyBytesArgBuilder();
    PyBytesArgBuilder(const PyBytesArgBuilder&) = delete;
    PyBytesArgBuilder& operator=(const PyBytesArgBuilder&) = delete;

    PyBytesArg* get_info() { return &info_; }
    Py_buffer* get_view() { return &view_; }

private:
    Py_buffer view_;
    PyBytesArg info_;
};

// None gives length -1; an object with the buffer protocol its bytes; anything else TypeError.
[[nodiscard]] int fn_conv_py_bytes_to_clr_bytes(PyObject* obj, PyBytesArgBuilder* builder);
// Acquires a plain C-contiguous buffer of at most 2^31 - 1 bytes; 1, or 0 with a BufferError. Once
// out->acquired is set, the owner of `view` must release it, also after a failure.
[[nodiscard]] int fn_read_py_buffer(PyObject* obj, Py_buffer* view, PyBytesArg* out);

// Builder handed to managed code: a new bytearray with a copy of the bytes.
PyObject* fn_conv_clr_bytes_to_py_bytes(const char* data, int32_t length);

// Buffer callbacks.
[[nodiscard]] int fn_get_sizeof_py_byffer();
void fn_create_py_byffer(void* record);
[[nodiscard]] int fn_read_py_buffer_view(PyObject* obj, void* record, PyBytesArg* out);
void fn_release_py_buffer(void* record);
