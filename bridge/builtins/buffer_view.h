// `_ShlBufferView`: lends a block of bytes to Python code with the buffer protocol for the length of one
// raw I/O callback.
//
// The view keeps its bytes in storage of its own, copied in from the caller's block when it is made (data
// that managed code writes out) or copied back into the block when the callback ends (data that managed
// code reads in). The caller's block is thus touched only during the callback, and a buffer that Python
// code keeps beyond it stays valid: it reads and writes the view's own storage, which lives as long as the
// view. Once the callback ended, the view refuses new buffer requests.
#pragma once

#include "bridge/py_compat.h"

struct PyShlBufferView {
    PyObject_HEAD char* block; // the view's storage, `length` bytes
    Py_ssize_t length;
    int32_t read_only; // 1: Python may only read
    int32_t released;  // 1 once the callback ended
};

extern PyTypeObject wrpPye_tyds_ShlBufferView;

// A new view over a copy of (block, length), or NULL with the allocation error. For a writable view the
// copy is where Python writes; fn_release_shlbuffer_view copies it back.
PyObject* fn_create_shlbuffer_view(const void* block, Py_ssize_t length, bool read_only);
// Ends the callback's use of the view: copies its first `count` bytes back into `block` (writable views),
// then refuses further buffer requests. The reference is not consumed.
void fn_release_shlbuffer_view(PyObject* view, void* block, Py_ssize_t count);

[[nodiscard]] int wrpPye_blpt_shl_buffer_getbuffer(PyObject* view, Py_buffer* buffer, int flags);
