// Interned attribute and method names, made once at start-up and kept for the life of the process.
#pragma once

#include "bridge/py_compat.h"

// The single list behind each PyWrpId variable. It is expanded three times with a different X: for
// the extern declarations below, for the null definitions and for the start-up code that interns
// the text. X(List_Pop, "pop") thus yields the variable PyWrpIdList_Pop holding the Python string
// "pop". To add a name, add one entry here. The first argument must be unique and fit into a C++
// identifier; the second is the exact text Python looks up, so a leading underscore counts, as in
// _BACKWARD_COMPATIBILITY_THRESHOLD. Each entry but the last ends in a backslash, or the macro
// would stop there.
#define PEXALO_INTERNED_NAMES(X)                                                                             \
    X(Str_Empty, "")                                                                                         \
    X(RawIo_Write, "write")                                                                                  \
    X(RawIo_ReadInto, "readinto")                                                                            \
    X(RawIo_Seek, "seek")                                                                                    \
    X(RawIo_Flush, "flush")                                                                                  \
    X(RawIo_Close, "close")                                                                                  \
    X(RawIo_Closed, "closed")                                                                                \
    X(RawIo_Readable, "readable")                                                                            \
    X(RawIo_Writable, "writable")                                                                            \
    X(RawIo_Seekable, "seekable")                                                                            \
    X(RawIo_Tell, "tell")                                                                                    \
    X(RawIo_Truncate, "truncate")                                                                            \
    X(Markattr_PexaloClrHost, "_pexalo_clr_host")                                                            \
    X(Markattr_PexaloClrCastableObj, "_pexalo_clr_castable_obj")                                             \
    X(Markattr_AdditionalInterfaces, "_additional_interfaces")                                               \
    X(Markattr_ImplicitInterfaces, "_implicit_interfaces")                                                   \
    X(TypeName_EnumType, "EnumType")                                                                         \
    X(TypeName_IntFlag, "IntFlag")                                                                           \
    X(TypeName_Uuid, "UUID")                                                                                 \
    X(TypeName_Decimal, "Decimal")                                                                           \
    X(TypeName_DecimalTuple, "DecimalTuple")                                                                 \
    X(TypeName_RawIOBase, "RawIOBase")                                                                       \
    X(TypeName_BufferedIOBase, "BufferedIOBase")                                                             \
    X(TypeName_BytesAsStream, "BytesAsStream")                                                               \
    X(TypeName_DateTime, "datetime")                                                                         \
    X(TypeName_TimeZone, "timezone")                                                                         \
    X(Uuid_BytesLe, "bytes_le")                                                                              \
    X(Decimal_Exponent, "exponent")                                                                          \
    X(Decimal_Sign, "sign")                                                                                  \
    X(Decimal_Digits, "digits")                                                                              \
    X(Decimal_AsTuple, "as_tuple")                                                                           \
    X(DateTime_Tzinfo, "tzinfo")                                                                             \
    X(DateTime_UtcOffset, "utcoffset")                                                                       \
    X(DateTime_Utc, "utc")                                                                                   \
    X(List_Extend, "extend")                                                                                 \
    X(List_Pop, "pop")                                                                                       \
    X(List_Clear, "clear")                                                                                   \
    X(List_Remove, "remove")                                                                                 \
    X(List_Index, "index")                                                                                   \
    X(TraceBack_FormatException, "format_exception")                                                         \
    X(TraceBack_FormatExceptionOnly, "format_exception_only")                                                \
    X(TraceBack_FormatExceptionWarning, "FormatCallbackException")                                           \
    X(TraceBack_Unknown, "<unknown>")                                                                        \
    X(Type_Qualname, "__qualname__")                                                                         \
    X(Own_Version, "VERSION")                                                                                \
    X(Own_BackwardCompatibilityThreshold, "_BACKWARD_COMPATIBILITY_THRESHOLD")                               \
    X(OsPath_DirName, "dirname")                                                                             \
    X(OsPath_Join, "join")                                                                                   \
    X(Thread_FetchedItem, "pexalo.svg: item fetched last")

// PyWrpIdStr_Empty, PyWrpIdRawIo_Write, ...: borrowed, valid once fn_intern_identifiers() has succeeded.
#define PEXALO_DECLARE_INTERNED(name, text) extern PyObject* PyWrpId##name;
// Declares the variables for each file that includes this header; the definitions live in one
// source file, so all users share the same pointers. They are null until start-up has filled them,
// and code such as the attribute lookups of the version check passes them on without a null test,
// so interning has to come first. Users must not release them: the reference belongs to the
// variable. Because the strings are interned, a dictionary lookup with one of them can usually
// match its key by pointer and reuse the stored hash, instead of building a new string for each
// call.
PEXALO_INTERNED_NAMES(PEXALO_DECLARE_INTERNED)
#undef PEXALO_DECLARE_INTERNED

// Makes every name that is still missing. False, with MemoryError pending, when one cannot be made; the names
// made so far stay, and a later call completes the set.
[[nodiscard]] bool fn_intern_identifiers();
