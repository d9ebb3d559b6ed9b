// The few managed services an introspex object needs: releasing its handle, its text, its hash code and
// equality. They are bound by name through the runtime wrapper library on first use, which is loaded
// with global symbols by the time any handle exists. Each raises a Python error when it cannot be bound
// or the managed call fails.
#pragma once

#include <Python.h>

namespace pexalo::introspex {

bool free_handle(void* handle);

// A new str, or NULL with an error set. `*has_text` is false when managed code gave no text and
// raised nothing.
PyObject* text_of(void* handle, bool* has_text);

bool hash_code_of(void* handle, int* out);

// 1 equal, 0 not, -1 with an error set.
int equals(void* handle, void* other);

} // namespace pexalo::introspex
