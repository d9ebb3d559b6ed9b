// Records that cross between the extension and the managed side. Plain structs only: the managed side
// includes this header without any Python header, so Python objects appear as the opaque `struct _object`.
#pragma once

#include <cstdint>

struct _object; // PyObject, opaque here

// An opaque managed handle, as a wrapper object holds it; null stands for "no object".
using ClrHandle = void*;

// A tagged value handed to managed code. The kind's meaning depends on the parameter family:
// handle kinds (0 reference object, 1 value object), Python kinds (2 object as is, 3 sequence with a length),
// or the variant kinds of object-typed parameters (VariantKind). It owns nothing.
struct VariantArg {
    std::int32_t kind;
    void* value;
};

enum VariantHandleKind : std::int32_t {
    VariantHandleRef = 0,
    VariantHandleStc = 1,
    VariantPyObject = 2,
    VariantPySequence = 3,
};

// Kinds made for parameters of managed type object.
enum VariantKind : std::int32_t {
    VariantNone = 0,
    VariantClrRef = 1,
    VariantClrStc = 2,
    VariantStr = 3,
    VariantBuffer = 4,
    VariantBool = 5,
    VariantInt = 6,
    VariantFloat = 7,
    VariantDecimal = 8,
    VariantDecimalTuple = 9,
    VariantDateTime = 10,
    VariantDate = 11,
    VariantTime = 12,
    VariantTimeDelta = 13,
    VariantUuid = 14,
    VariantList = 15,
    VariantTuple = 16,
};

// An interface-typed result: the handle (owned by the receiver, null for a null result) and the runtime-type
// key of the object behind it.
struct PyObjectOutArg {
    ClrHandle handle;
    std::int64_t type_key;
};

// A result typed as an abstract class, a collection interface or a polymorphic collection.
enum CollectionArgKind : std::int32_t {
    CollectionArgClrRef = 0,
    CollectionArgClrStc = 1,
    CollectionArgPyObject = 2,
};

struct PyCollectionArg {
    std::int32_t kind;     // CollectionArgKind
    void* value;           // kinds 0, 1: handle owned by the receiver; kind 2: a borrowed Python object
    std::int64_t type_key; // kinds 0 and 1
};

// A view of a Python str: code points stored `width` bytes each (1, 2 or 4); length -1 stands for None.
struct PyStringArg {
    std::int32_t length;
    std::int32_t width;
    const void* data;
};

// A view of a Python buffer; length -1 stands for None. `acquired` is 1 once a buffer must be released.
struct PyBytesArg {
    std::int32_t acquired;
    std::int32_t length;
    void* data;
};

// Managed strings passed to the builders: UTF-16 code units in machine order and a count of units.
// Managed byte arrays: a pointer and a count of bytes.

// Decimal: the unsigned 96-bit integer in three words, then flags (bits 16-23 the scale 0-28, bit 31 the
// sign).
struct ClrDecimal {
    std::uint32_t low;
    std::uint32_t middle;
    std::uint32_t high;
    std::uint32_t flags;
};

// DateTime: word 0 holds ticks of 100 ns since 0001-01-01 in bits 0-61 and the kind in bits 62-63
// (0 unspecified, 1 UTC, 2 local); word 1 the UTC offset in ticks, read for results of kind local.
struct ClrDateTime {
    std::int64_t ticks_and_kind;
    std::int64_t utc_offset;
};

// DateTimeOffset: the ticks of the local clock time, then the offset in ticks.
struct ClrDateTimeOffset {
    std::int64_t local_ticks;
    std::int64_t offset;
};

// TimeSpan: a signed tick count.
using ClrTimeSpan = std::int64_t;

// GUID: 16 bytes in the managed memory order (the order of uuid.UUID.bytes_le).
struct ClrGuid {
    std::uint8_t bytes[16];
};

constexpr std::int64_t ClrTicksPerSecond = 10'000'000;
constexpr std::uint64_t ClrDateTimeTicksMask = (std::uint64_t(1) << 62) - 1;
constexpr int ClrDateTimeKindShift = 62;
