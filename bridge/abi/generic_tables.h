// Entry points of the generic support types "Pexalo.WrpGen.Generic.SiApi<Kind>_<H>" and the typed callback
// tables through which managed code reads Python collections of one element type. Both sides compile
// against these types, so a signature that disagrees fails to build. No Python header: a Python object is
// the opaque `struct _object`.
//
// Each element type crosses in one of a few forms. A form names
//   In   the carrier that the bridge fills from a Python value,
//   Arg  how the carrier reaches an entry point (by address, or by value for numbers and handles),
//   Out  what managed code writes for an element it hands back,
// and whether Out is a record (then even the unchecked reads write it through a pointer).
#pragma once

#include "bridge/abi/records.h"
#include "bridge/abi/siblings.h"

#include <cstdint>
#include <type_traits>

namespace pexalo::abi::generic {

using PyObj = struct _object;

// Strings: a view of the str going in; the str that managed code built coming back (a new reference).
struct StringForm {
    using In = PyStringArg;
    using Arg = const PyStringArg*;
    using Out = PyObj*;
    static constexpr bool out_record = false;
};
// Objects: the tagged value going in; the Python value managed code built coming back.
struct ObjectForm {
    using In = VariantArg;
    using Arg = const VariantArg*;
    using Out = PyObj*;
    static constexpr bool out_record = false;
};
struct FloatForm {
    using In = float;
    using Arg = float;
    using Out = float;
    static constexpr bool out_record = false;
};
struct DoubleForm {
    using In = double;
    using Arg = double;
    using Out = double;
    static constexpr bool out_record = false;
};
struct PointFForm {
    using In = ShlPointFObject;
    using Arg = const ShlPointFObject*;
    using Out = ShlPointFObject;
    static constexpr bool out_record = true;
};
struct ColorForm {
    using In = ShlColorObject;
    using Arg = const ShlColorObject*;
    using Out = ShlColorObject;
    static constexpr bool out_record = true;
};
// Managed classes: the bare handle both ways (null is the managed null).
struct HandleForm {
    using In = ClrHandle;
    using Arg = ClrHandle;
    using Out = ClrHandle;
    static constexpr bool out_record = false;
};
// Managed value types: a tagged handle going in, the boxed value's handle coming back.
struct ValueForm {
    using In = VariantArg;
    using Arg = const VariantArg*;
    using Out = ClrHandle;
    static constexpr bool out_record = false;
};
// Managed interfaces: a tagged handle going in; the handle with its runtime-type key coming back.
struct InterfaceForm {
    using In = VariantArg;
    using Arg = const VariantArg*;
    using Out = PyObjectOutArg;
    static constexpr bool out_record = true;
};

// Entry points of the generic kinds over an element form F. Every one takes the collection's managed
// handle first; indices, counts and flags are 32-bit signed; statuses are those of the builtin kinds
// (0 done, 2 index out of range, 1 empty for "Pop", anything else a failure already reported).
template <class F> struct Entry {
    using Arg = typename F::Arg;
    using Out = typename F::Out;

    using Length = int32_t (*)(void* collection);             // "SqLength": negative = failed
    using Value = int32_t (*)(void* collection, Arg value);   // "SqContains", "CountOf", "Add", "Remove"
    using Action = int32_t (*)(void* collection);             // "Clear", "Reverse"
    using Int = int32_t (*)(void* collection, int32_t value); // "RemoveAt", "SqInplaceRepeat", "Sort"
    using GetItem = int32_t (*)(void* collection, int32_t index, Out* out); // "SqGetItem"
    // "SqGetItemNoCheck": the element itself, or for record forms written through `out` (result ignored).
    using GetItemNoCheck =
        std::conditional_t<F::out_record, int32_t (*)(void* collection, int32_t index, Out* out),
                           Out (*)(void* collection, int32_t index)>;
    using SetItem = int32_t (*)(void* collection, int32_t index,
                                Arg value); // "SqSetItem", "...NoChek", "Insert"
    using Pop = int32_t (*)(void* collection, int32_t given, int32_t index, Out* out);
    using SetItems = int32_t (*)(void* collection, const VariantArg* source, int32_t start, int32_t count,
                                 int32_t step); // "MpSetItems": 1 when managed code assigned the slice
    using RemoveItems = int32_t (*)(void* collection, int32_t start, int32_t count, int32_t step);
    using InplaceConcat = int32_t (*)(void* collection, const VariantArg* other); // 1 when done whole
    using IndexBy = int32_t (*)(void* collection, int32_t has_start, int32_t start, int32_t has_stop,
                                int32_t stop, Arg value);
    // "MoveNext" of an enumerator: 0 an element in *out, 1 exhausted, anything else failed.
    using MoveNext = int32_t (*)(void* enumerator, Out* out);
};

// "GetEnumerator" of every enumerable: negative = failed; else the enumerator's handle and type key.
using GetEnumeratorFn = int32_t (*)(void* enumerable, PyObjectOutArg* out);

// Support type name stems; the element hash follows after "_".
inline constexpr const char* EnumerableStem = "Pexalo.WrpGen.Generic.SiApiEnumerable";
inline constexpr const char* EnumeratorStem = "Pexalo.WrpGen.Generic.SiApiEnumerator";
inline constexpr const char* ArrayStem = "Pexalo.WrpGen.Generic.SiApiArray";
inline constexpr const char* ListStem = "Pexalo.WrpGen.Generic.SiApiCntList";
inline constexpr const char* CollectionStem = "Pexalo.WrpGen.Generic.SiApiCntCollection";
inline constexpr const char* ClassCollectionStem = "Pexalo.WrpGen.Generic.SiApiCollection";

// ---- typed callback tables ------------------------------------------------------------------------
// Containers are borrowed. An element converted from a list item stays valid while the list holds the
// item; a sequence or iterator item's reference is handed over with the element, and managed code drops it
// through the object API once it is done with the element.

template <class F> struct PyIterTable {
    // 0 element (item reference in *item), 1 exhausted, 2 error pending.
    int32_t (*next)(PyObj* iterator, PyObj** item, typename F::In* element);
};
template <class F> struct PyListTable {
    // 0 done, -2 index outside the list, -1 conversion failed (error pending).
    int32_t (*get_item)(PyObj* list, int32_t index, typename F::In* element);
};
template <class F> struct PySeqTable {
    // As the list's, and the item reference is handed over through *item.
    int32_t (*get_item)(PyObj* sequence, int32_t index, PyObj** item, typename F::In* element);
};

// The string tables add editing and searching; items are references that managed code made and that the
// callee consumes.
struct PyStringListTable {
    int32_t (*get_item)(PyObj* list, int32_t index, PyStringArg* element);
    int32_t (*set_item)(PyObj* list, int32_t index, PyObj* item); // 0, -2, -1
    int32_t (*add)(PyObj* list, PyObj* item);                     // 0, -1
    int32_t (*insert)(PyObj* list, int32_t index, PyObj* item);   // 0, -1
    int32_t (*remove)(PyObj* list, PyObj* item);                  // 1 removed, 0 absent, -1 error
    int32_t (*contains)(PyObj* list, PyObj* item);                // 1, 0, -1
    int32_t (*index_of)(PyObj* list, PyObj* item);                // index, -1 absent, -2 error
};
struct PyStringSeqTable {
    int32_t (*get_item)(PyObj* sequence, int32_t index, PyObj** item, PyStringArg* element);
    int32_t (*contains)(PyObj* sequence, PyObj* item); // 1, 0, -1
    // index, -1 absent, -2 error; a null item (its conversion failed, error pending) gives -2 at once.
    int32_t (*index_of)(PyObj* sequence, PyObj* item);
};

// Positions in the table of all typed tables handed over at start-up.
enum GenericTable : int {
    PyIter_SVGTransform = 0,
    PyList_CSSValue = 1,
    PyIter_CSSValue = 2,
    PyList_IInterpolationColor = 3,
    PyIter_SVGPathSeg = 4,
    PyList_SVGDocument = 5,
    PyList_Double = 6,
    PyIter_PointF = 7,
    PyList_PointF = 8,
    PyList_Object = 9,
    PyList_Float = 10,
    PyIter_String = 11,
    PyList_String = 12,
    PySeq_CSSValue = 13,
    PySeq_IInterpolationColor = 14,
    PySeq_SVGDocument = 15,
    PySeq_Double = 16,
    PySeq_PointF = 17,
    PySeq_Object = 18,
    PySeq_Float = 19,
    PySeq_String = 20,
    GenericTableCount = 21,
};

} // namespace pexalo::abi::generic
