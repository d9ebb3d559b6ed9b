// The element-taking sequence operations of the generic kinds, written once over type-erased element
// operations. Reading, slicing, repetition, sorting and removal reuse the shared algorithms of the builtin
// collection wrappers (bridge/builtins/collection_ops.h) through thunks that convert the typed element
// into a Python object; what differs is only how a Python value becomes an element, which `ElementOps`
// hides behind one call per entry point.
#pragma once

#include "bridge/builtins/collection_ops.h"
#include "bridge/builtins/list_ops.h"

namespace pexalo::generic {

// Each converts `value` with the unit's element converter and, only when that succeeded, calls one entry
// point with the carrier. False with the converter's error (or a managed error) pending; otherwise the
// entry point's answer in *answer where there is one.
struct ElementOps {
    bool (*set_item)(void* handle, int32_t index, PyObject* value, int32_t* status);
    bool (*set_item_nocheck)(void* handle, int32_t index, PyObject* value);
    bool (*insert)(void* handle, int32_t index, PyObject* value);
    bool (*contains)(void* handle, PyObject* value, int32_t* answer);
    bool (*count_of)(void* handle, PyObject* value, int32_t* answer);
    bool (*add)(void* handle, PyObject* value);
    bool (*remove)(void* handle, PyObject* value, int32_t* answer);
    // Offers a whole managed collection; 1 when managed code appended it itself.
    int32_t (*inplace_concat)(void* handle, const VariantArg* other);
    void (*inplace_repeat)(void* handle, int32_t count);
};

// Item and subscript assignment; a null value deletes through the shared algorithms.
int typed_ass_item(const builtins::SeqAccess& seq, const ElementOps& ops, PyObject* self, Py_ssize_t index,
                   PyObject* value);
int typed_ass_subscript(const builtins::SeqAccess& seq, const ElementOps& ops, PyObject* self, PyObject* key,
                        PyObject* value);

// Searching.
int typed_contains(const ElementOps& ops, PyObject* self, PyObject* value);
PyObject* typed_contains_method(const ElementOps& ops, PyObject* self, PyObject* value);
PyObject* typed_count(const ElementOps& ops, PyObject* self, PyObject* value);
// The result of "IndexBy" once the arguments converted.
PyObject* typed_index_result(int32_t position);
// Range checks of index(x, start, stop) before the managed call: false with OverflowError set.
[[nodiscard]] bool index_bounds_fit(Py_ssize_t start, Py_ssize_t stop);

// Collection editing (the ICol protocol).
PyObject* typed_append(const ElementOps& ops, PyObject* self, PyObject* value);
PyObject* typed_remove(const ElementOps& ops, PyObject* self, PyObject* value);
PyObject* typed_extend(const ElementOps& ops, PyObject* self, PyObject* iterable);
PyObject* typed_inplace_concat(const ElementOps& ops, PyObject* self, PyObject* other);
PyObject* typed_inplace_repeat(const ElementOps& ops, PyObject* self, Py_ssize_t count);
PyObject* typed_insert_result(const ElementOps& ops, PyObject* self, Py_ssize_t index, PyObject* value);

using builtins::none_unless_error;
// A length answered by "SqLength".
Py_ssize_t length_of(int32_t answer);

} // namespace pexalo::generic
