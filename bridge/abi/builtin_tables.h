// Entry points of the managed support types behind the builtin wrappers (disposables, enumerables,
// enumerators, streams), and the callback tables through which managed code reads and edits Python
// collections and Python binary files. Both sides compile against these types, so a signature that
// disagrees fails to build. No Python header: a Python object is the opaque `struct _object`.
#pragma once

#include "bridge/abi/records.h"

#include <cstdint>

namespace pexalo::abi {

using PyObj = struct _object;

extern "C" {

// --- Members every builtin support type ends with -------------------------------------------------
// Interface kinds test assignability with a tagged value, class kinds with a bare handle.
using BtpIsAssignableIfcFn = int32_t (*)(VariantArg* value);
using BtpIsAssignableClsFn = int32_t (*)(void* handle);
// Status 0 with a Python error pending is a failure.
using BtpTypeOfFn = int32_t (*)(void** type_out);
// 0 refused, -1 with an error pending failed, anything else done; the cast object's handle in *out.
using BtpCastFn = int32_t (*)(const VariantArg* source, void** out);
using BtpReInterpretObjFn = int32_t (*)(void* object, void** out);

// --- Pexalo.WrpGen.Interop.SiApiEnumerable --------------------------------------------------------
using EnumerableGetEnumeratorFn = int32_t (*)(void* enumerable, PyObjectOutArg* out); // negative: failed
using EnumerableCreateFromPyIterableFn = int32_t (*)(void* arg);

// --- Pexalo.WrpGen.Interop.SiApiEnumerator --------------------------------------------------------
// 0 an element, its new Python object in *item; 1 exhausted; anything else failed (error pending).
using EnumeratorMoveNextFn = int32_t (*)(void* enumerator, PyObj** item);

// --- Pexalo.WrpGen.Interop.SiApiStream ------------------------------------------------------------
using StreamQueryFn = int32_t (*)(void* stream);    // CanRead, CanSeek, CanWrite: low byte is the answer
using StreamPositionFn = int64_t (*)(void* stream); // Length, Position
using StreamActionFn = int32_t (*)(void* stream);   // Close, Flush (result ignored)
using StreamReadFn = int32_t (*)(void* stream, void* destination, int32_t count);
using StreamWriteFn = int32_t (*)(void* stream, const void* source, int32_t count);
using StreamSeekFn = int64_t (*)(void* stream, int64_t offset, int32_t origin);
// at_position 1 cuts at the current position (length then 0).
using StreamSetLengthFn = int64_t (*)(void* stream, int32_t at_position, int64_t length);

// --- Callback tables handed to managed code at start-up -------------------------------------------
// Containers are borrowed; an item handed in is consumed exactly once. Results: 0 done, -2 index outside
// the container, -1 error pending, unless said otherwise.

// Iterator step: 0 item (its new reference in *item, owned by managed code), 1 exhausted, 2 error.
struct PyIterCallbacks {
    int32_t (*next)(PyObj* iterator, PyObj** item, VariantArg* value);
};

struct PyUntypedCollectionCallbacks {
    int32_t (*list_length)(PyObj* list);
    int64_t (*list_longlength)(PyObj* list);
    int32_t (*remove_at)(PyObj* list, int32_t index);
    int32_t (*clear)(PyObj* list);
    int32_t (*sequence_length)(PyObj* sequence);
    int64_t (*sequence_longlength)(PyObj* sequence);
    // A new iterator reference that managed code owns, or null with an error pending.
    PyObj* (*get_enumerator)(PyObj* iterable);
    int32_t (*object_length)(PyObj* object);
    // A fresh list of `count` empty slots in *list (owned by managed code) and its item array, which
    // managed code fills with set_fast_item; a null *list tells failure.
    PyObj** (*create_fast_list)(int32_t count, PyObj** list);
    PyObj** (*create_fast_longlist)(int64_t count, PyObj** list);
    // UTF-16 units of a str: *owner keeps them alive (drop it with the object API), 1 done, 0 failed.
    int32_t (*get_unicode_bytes)(PyObj* str, PyObj** owner, int32_t* count, const char16_t** units);
};

struct PyObjectListCallbacks {
    int32_t (*get_item)(PyObj* list, int32_t index, VariantArg* value);
    int32_t (*set_item)(PyObj* list, int32_t index, PyObj* item);
    int32_t (*add)(PyObj* list, PyObj* item); // the new length
    int32_t (*insert)(PyObj* list, int32_t index, PyObj* item);
    int32_t (*remove)(PyObj* list, PyObj* item);
    int32_t (*contains)(PyObj* list, PyObj* item); // 1 found, 0 not, -1 error
    int32_t (*index_of)(PyObj* list, PyObj* item); // the index, -1 not found, -2 error
    void (*set_fast_item)(PyObj** items, int32_t index, PyObj* item);
    // New wrapper objects for managed collections; the handle is consumed; null with an error pending.
    PyObj* (*write_clr_ilist)(void* handle);
    PyObj* (*write_clr_arrlist)(void* handle);
    PyObj* (*write_clr_array)(void* handle);
};

struct PyObjectSequenceCallbacks {
    // The item stays alive until the next item is fetched through this table on the same thread.
    int32_t (*get_item)(PyObj* sequence, int32_t index, VariantArg* value);
    int32_t (*contains)(PyObj* sequence, PyObj* item); // 1 found, 0 not, -1 error
    int32_t (*index_of)(PyObj* sequence, PyObj* item); // the index, -1 not found, -2 error
};

// A Python binary file used as a managed stream. Errors leave a Python error pending.
struct PyRawIoCallbacks {
    int32_t (*write)(PyObj* file, const void* source, int32_t count); // bytes written, -1 error
    int32_t (*write_byte)(PyObj* file, int32_t value);                // as write, count 1
    int32_t (*read)(PyObj* file, void* destination, int32_t count);   // bytes read (0 end), -1 error
    int32_t (*readbyte)(PyObj* file);                                 // 0..255, -1 end, -2 error
    int64_t (*seek)(PyObj* file, int64_t offset, int32_t origin);     // new position, -1 error
    int32_t (*truncate)(PyObj* file, int64_t length);                 // 0, -1 error
    int32_t (*flush)(PyObj* file);                                    // 0, -1 error
    void (*close)(PyObj* file);                                       // never fails
    int32_t (*readable)(PyObj* file);                                 // 1 yes, 0 no or closed, -1 error
    int32_t (*writable)(PyObj* file);
    int32_t (*seekable)(PyObj* file);
    int64_t (*tell)(PyObj* file);   // position, -1 error
    int64_t (*length)(PyObj* file); // -3 closed, -2 unseekable, -1 error
};

} // extern "C"

} // namespace pexalo::abi
