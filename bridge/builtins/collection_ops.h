// The sequence algorithms shared by the builtin list, array-list, array and collection wrappers.
//
// Each wrapper kind reaches its managed collection through a handful of entry points; `SeqAccess` names
// them, and the functions below build the Python sequence protocol on top, once for all kinds. Nothing
// here keeps a copy of the elements: every read and write is one managed call.
#pragma once

#include "bridge/builtins/collection_deps.h"

#include <cstdint>

namespace pexalo::builtins {

// Status codes of the managed collection entry points.
inline constexpr int32_t kStatusOk = 0;
inline constexpr int32_t kStatusEmpty = 1;
inline constexpr int32_t kStatusOutOfRange = 2;

inline void* handle_of(PyObject* self) {
    return reinterpret_cast<PyClrObject*>(self)->handle;
}

// Indices, positions, steps and counts cross to managed code as 32-bit signed integers.
[[nodiscard]] inline bool fits_int32(Py_ssize_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}
// Each returns false with OverflowError set when the value does not fit.
[[nodiscard]] bool check_index_range(Py_ssize_t index);
[[nodiscard]] bool check_count_range(Py_ssize_t count);

// The entry points of one managed sequence kind. Null members are operations the kind lacks.
struct SeqAccess {
    // The element count: >= 0, or -1 with an error pending.
    Py_ssize_t (*length)(PyObject* self);
    int32_t (*get_item)(void* handle, int32_t index, PyObject** out);
    PyObject* (*get_item_nocheck)(void* handle, int32_t index);
    int32_t (*set_item)(void* handle, int32_t index, VariantArg* value);
    void (*set_item_nocheck)(void* handle, int32_t index, VariantArg* value);
    // 1 when managed code copied the whole source into the slice itself.
    int32_t (*set_items)(void* handle, VariantArg* source, int32_t start, int32_t count, int32_t step);
    // Removal; both null for a sequence of fixed length.
    int32_t (*remove_at)(void* handle, int32_t index);
    void (*remove_items)(void* handle, int32_t start, int32_t count, int32_t step);
    // Array lists take a contiguous range to remove by its lowest index.
    bool range_removal_from_lowest;
    int32_t (*contains)(void* handle, VariantArg* value);
    int32_t (*count_of)(void* handle, VariantArg* value);
    int32_t (*index_by)(void* handle, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                        VariantArg* value);
    void (*reverse)(void* handle);
    void (*sort)(void* handle, int32_t descending);
};

// How a bulk operation reads the elements of `self`: `fill` stores element i of `length` elements at
// positions i, i + length, ..., i + (copies - 1) * length of `list` (one reference each; released at
// once when copies is 0), and returns false with an error pending when reading fails.
struct ElementReader {
    Py_ssize_t (*length)(PyObject* self);
    bool (*fill)(const SeqAccess* seq, PyObject* self, PyObject* list, Py_ssize_t length, Py_ssize_t copies);
    const SeqAccess* seq;
};

// Readers over an indexed sequence (unchecked reads) and over the object's own iterator.
[[nodiscard]] bool fill_by_index(const SeqAccess* seq, PyObject* self, PyObject* list, Py_ssize_t length,
                                 Py_ssize_t copies);
[[nodiscard]] bool fill_by_iteration(const SeqAccess* seq, PyObject* self, PyObject* list, Py_ssize_t length,
                                     Py_ssize_t copies);
inline ElementReader indexed_reader(const SeqAccess& seq) {
    return {.length = seq.length, .fill = fill_by_index, .seq = &seq};
}

// Whole-sequence results: new plain Python lists.
PyObject* repeat_elements(const ElementReader& reader, PyObject* self, Py_ssize_t count);
PyObject* concat_elements(const ElementReader& reader, PyObject* self, PyObject* other);

// A length answered by managed code, as the length slots return it: the count, or -1 with an error pending
// (a negative count without an error is refused too, so that no list of negative size is ever made).
Py_ssize_t managed_length(int32_t answer);

// Shared failure texts.
void set_missing_element_error();
// The status a managed collection call answered: true for success (0, no error pending); else false with
// IndexError "list index out of range" for an index out of range, or the error pending, or RuntimeError.
[[nodiscard]] bool status_ok(int32_t status);
// None, or null when a managed call left an error pending.
PyObject* none_unless_error();

// Where the items of a bulk write go, for the builtin kinds (through a variant) and the generic ones
// (through their element converter) alike. `put` stores one item at a position (appending ignores it) and
// returns false with an error pending when it could not; `reserve`, where not null, is told how many items
// follow before a sized collection is appended.
struct ItemSink {
    bool (*put)(const void* context, void* handle, Py_ssize_t position, PyObject* item);
    bool (*reserve)(const void* context, void* handle, Py_ssize_t count);
    const void* context;
};

// A sequence, as slice assignment and extending take one: a sequence type with a length slot.
[[nodiscard]] bool has_sequence_length(PyObject* obj);
// A subscript key: an index counted from the end once, or a slice adjusted to the length (its step kept
// inside 32 bits, which only a slice of two elements or more needs). The key is read before the length, as
// the interpreter's own lists read theirs: converting an index or a slice's bounds may run Python code that
// changes the collection, and the unchecked entry points take only positions inside a length read after
// any such code.
struct Subscript {
    bool is_slice;
    Py_ssize_t index;
    Py_ssize_t start, step, count;
};
// False with an error pending: the key's own, TypeError for a key that is neither, or the length's.
[[nodiscard]] bool read_subscript(const SeqAccess& seq, PyObject* self, PyObject* key, Subscript* out);
// Slice assignment of exactly `count` values through `store`: a list or tuple item by item, another
// sequence offered whole to `seq.set_items` first. 0, or -1 with an error pending.
[[nodiscard]] int assign_exact_slice(const SeqAccess& seq, void* handle, Py_ssize_t start, Py_ssize_t step,
                                     Py_ssize_t count, PyObject* value, ItemSink store);

// Sequence and mapping slots.
PyObject* seq_item(const SeqAccess& seq, PyObject* self, Py_ssize_t index);
[[nodiscard]] int seq_ass_item(const SeqAccess& seq, PyObject* self, Py_ssize_t index, PyObject* value);
PyObject* seq_subscript(const SeqAccess& seq, PyObject* self, PyObject* key);
[[nodiscard]] int seq_ass_subscript(const SeqAccess& seq, PyObject* self, PyObject* key, PyObject* value);
[[nodiscard]] int seq_contains(const SeqAccess& seq, PyObject* self, PyObject* value);

// Methods shared by lists and arrays.
PyObject* seq_index(const SeqAccess& seq, PyObject* self, PyObject* args);
PyObject* seq_count(const SeqAccess& seq, PyObject* self, PyObject* value);
PyObject* seq_contains_method(const SeqAccess& seq, PyObject* self, PyObject* value);
PyObject* seq_sort(const SeqAccess& seq, PyObject* self, PyObject* args, PyObject* kwds);
PyObject* seq_reverse(const SeqAccess& seq, PyObject* self);

} // namespace pexalo::builtins
