// Entry points of the managed support types behind the builtin collection wrappers: collections, lists,
// array lists, arrays and the two collection base classes. Both sides compile against these types, so a
// signature that disagrees fails to build. No Python header: a Python object is the opaque `struct _object`.
//
// Every protocol entry point takes the collection's managed handle first. Indices, counts and flags are
// 32-bit signed. A status is 0 for success, 2 for an index out of range (and 1 for "Pop" of an empty list);
// any other value means that managed code has already left a Python error pending. Results marked
// "ignored" only matter through the error state.
#pragma once

#include "bridge/abi/records.h"

#include <cstdint>

namespace pexalo::abi {

using PyObj = struct _object;

// Support type names, in the interop assembly.
inline constexpr const char* CollectionSupportType = "Pexalo.WrpGen.Interop.SiApiCntCollection";
inline constexpr const char* ListSupportType = "Pexalo.WrpGen.Interop.SiApiCntList";
inline constexpr const char* ArrayListSupportType = "Pexalo.WrpGen.Interop.SiApiArrayList";
inline constexpr const char* ArraySupportType = "Pexalo.WrpGen.Interop.SiApiArray";
inline constexpr const char* CollectionBaseSupportType = "Pexalo.WrpGen.Interop.SiApiCollectionBase";
inline constexpr const char* ReadOnlyCollectionBaseSupportType =
    "Pexalo.WrpGen.Interop.SiApiReadOnlyCollectionBase";

extern "C" {

// "SqLength": the element count, negative with an error pending on failure.
using CollLengthFn = int32_t (*)(void* collection);
// "SqContains" (nonzero when found), "CountOf", "Add" (ignored), "Remove" (nonzero when removed),
// "SqInplaceConcat" (1 when managed code appended the other managed collection itself).
using CollValueFn = int32_t (*)(void* collection, VariantArg* value);
// "Clear", "Reverse": ignored.
using CollActionFn = int32_t (*)(void* collection);
// "RemoveAt" (status), "SqInplaceRepeat", "Sort" (1 descending), "EnsureCapacity": the last three ignored.
using CollIntFn = int32_t (*)(void* collection, int32_t value);
// "SqGetItem": status; on 0 *out is a new reference to the element.
using CollGetItemFn = int32_t (*)(void* collection, int32_t index, PyObj** out);
// "SqGetItemNoCheck": a new reference to the element, or null on failure. Called only with an index below
// a length just read.
using CollGetItemNoCheckFn = PyObj* (*)(void* collection, int32_t index);
// "SqSetItem" (status), "SqSetItemNoCheck" (ignored), "Insert" (ignored).
using CollSetItemFn = int32_t (*)(void* collection, int32_t index, VariantArg* value);
// "Pop": `given` is the number of arguments the caller passed (0 or 1). 0 popped (*out a new reference),
// 1 the list is empty, 2 the index is out of range.
using CollPopFn = int32_t (*)(void* collection, int32_t given, int32_t index, PyObj** out);
// "MpSetItems": offered a whole managed source (handle kinds 0 or 1) for the slice; 1 when managed code
// assigned it itself, anything else leaves the copy to the caller.
using CollSetItemsFn = int32_t (*)(void* collection, VariantArg* source, int32_t start, int32_t count,
                                   int32_t step);
// "MpRemoveItems": the `count` elements at start, start + step, ... (step negative). Ignored.
using CollRemoveItemsFn = int32_t (*)(void* collection, int32_t start, int32_t count, int32_t step);
// "IndexBy": the position of the first element equal to `value`, negative when there is none.
using CollIndexByFn = int32_t (*)(void* collection, int32_t has_start, int32_t start, int32_t has_stop,
                                  int32_t stop, VariantArg* value);
// "CreateInstanceFromPyList", "CreateInstanceFromPySequence", "CreateInstanceFromPyIterable": bound, never
// called by the extension.
using CollCreateFn = int32_t (*)(void* argument);

} // extern "C"

} // namespace pexalo::abi
