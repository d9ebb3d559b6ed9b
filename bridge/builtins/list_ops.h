// The methods that lists and array lists add to the shared sequence algorithms: growing, shrinking and
// editing the managed list in place.
#pragma once

#include "bridge/builtins/collection_ops.h"

namespace pexalo::builtins {

struct ListAccess {
    SeqAccess seq;
    void (*add)(void* handle, VariantArg* value);
    void (*insert)(void* handle, int32_t index, VariantArg* value);
    int32_t (*remove)(void* handle, VariantArg* value);
    int32_t (*pop)(void* handle, int32_t given, int32_t index, PyObject** out);
    void (*clear)(void* handle);
    int32_t (*inplace_concat)(void* handle, VariantArg* other);
    void (*inplace_repeat)(void* handle, int32_t count);
    // Array lists reserve room before adding the items of a sized collection; null for lists.
    void (*ensure_capacity)(void* handle, int32_t capacity);
};

// Appends the items of a list, tuple, other sequence or iterable one by one through `add`; false with an
// error pending, ValueError "argument must be iterable or sequence" for any other object.
[[nodiscard]] bool append_python_items(void* handle, PyObject* other, ItemSink add);

PyObject* list_append(const ListAccess& list, PyObject* self, PyObject* value);
PyObject* list_insert(const ListAccess& list, PyObject* self, PyObject* args);
PyObject* list_extend(const ListAccess& list, PyObject* self, PyObject* other);
PyObject* list_remove(const ListAccess& list, PyObject* self, PyObject* value);
PyObject* list_pop(const ListAccess& list, PyObject* self, PyObject* args);
PyObject* list_clear(const ListAccess& list, PyObject* self);
// x += other and x *= count: the managed list changes and x itself is the result.
PyObject* list_inplace_concat(const ListAccess& list, PyObject* self, PyObject* other);
PyObject* list_inplace_repeat(const ListAccess& list, PyObject* self, Py_ssize_t count);

} // namespace pexalo::builtins
