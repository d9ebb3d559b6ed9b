// Entry points of the two interop host types of the managed side, and the callbacks that the start-up hands
// to managed code through them. Both sides use these types, so a signature that disagrees fails to compile.
#pragma once

#include "bridge/abi/records.h"

#include <cstdint>
#include <string>

namespace pexalo::abi {

using PyObj = struct _object;

// Managed type names of the two hosts, in the interop assembly.
inline constexpr const char* ExchangeHostType = "Pexalo.WrpGen.Interop.ExchangeHost";
inline constexpr const char* ObjectHostType = "Pexalo.WrpGen.Interop.ObjectHost";
inline constexpr const char* InteropAssembly = "WrpInterop.Pexalo.Svg";

// Callbacks handed over at start-up (the Python side's functions, called by managed code).
extern "C" {
using ExceptionCallback = void (*)(PyObj* exception_type, PyObj* message);         // both owned by the callee
using CatchAndClearErrorCallback = int (*)(PyObj** text_owner, PyStringArg* text); // 0 with a text
using U16BufferBuilder = std::u16string* (*)(const char16_t* text, std::int32_t count);
using PyStringBuilder = PyObj* (*)(const char16_t* text, std::int32_t count);
using PyBytesBuilder = PyObj* (*)(const char* data, std::int32_t length);
using PyNoneGetter = PyObj* (*)();
using PyRefChanger = void (*)(PyObj*);
}

// The object API table: slots in this order.
enum ObjectApiSlot { ObjApiGetNone = 0, ObjApiXIncRef = 1, ObjApiXDecRef = 2, ObjApiSlotCount = 3 };

// The nine static callback tables, in hand-over order.
enum StaticTable {
    StaticRead = 0,
    StaticWrite = 1,
    StaticBuffer = 2,
    StaticTpoApi = 3,
    StaticIter = 4,
    StaticUcol = 5,
    StaticOlist = 6,
    StaticOseq = 7,
    StaticRawIo = 8,
    StaticTableCount = 9,
};

// ExchangeHost entry points, in binding order (managed method name in the comment).
extern "C" {
using XhGetTypeName = std::u16string* (*)(ClrHandle handle); // "GetTypeName"
using XhSetCallback = void (*)(void* callback);              // "Set...Callback", the five single ones
using XhSetTable = void (*)(void** table);                   // "SetPyObjApiCallbacks"
using XhSetTables = void (*)(void*** tables); // "SetPyStaticCallbacks", "SetPyGenericCallbacks"
using XhFreePendingArgs = void (*)(VariantArg* args, int count); // "FreePendingArgs"
using XhFreeInstance = void (*)(ClrHandle handle);               // "FreeInstance"
using XhInitServices = void (*)();                               // "InitServices"
using XhBoxStcTarget = ClrHandle (*)(ClrHandle handle);          // "BoxStcTarget"
}

// ObjectHost entry points, in binding order.
extern "C" {
using OhToString = int (*)(ClrHandle handle, PyObj** out);       // "ToStringOfObj", "ToStringOfStc"
using OhGetHashCode = int (*)(ClrHandle handle);                 // "GetHashOfObj", "GetHashOfStc"
using OhEquals = bool (*)(ClrHandle handle, VariantArg* other);  // "IsEqualsOfObj", "IsEqualsOfStc"
using OhIsTypeOf = void (*)(ClrHandle handle, VariantArg* type); // "IsTypeOf"
using OhGetTypeName = void (*)(VariantArg* value, void** out);   // "GetTypeName"
using OhGetType = int (*)(ClrHandle handle, ClrHandle* out);     // "GetObjType", "GetStcType"
using OhDispose = void (*)(ClrHandle handle);                    // "Dispose"
}

} // namespace pexalo::abi
