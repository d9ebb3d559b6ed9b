// The value callback tables that the extension hands to managed code at start-up: read, write, buffer and
// type-object (the string, bytes and UTF-16 builders are in interop_hosts.h). Both sides compile against
// these types, so a disagreement in a slot's signature fails to build. No Python header is needed: Python
// objects are opaque.
#pragma once
#include <cstdint>

#include "bridge/abi/records.h"

struct _object;

namespace pexalo::abi {

// Reads a Python value that managed code holds from an object-typed argument, after its variant kind told
// which slot fits. A zero result leaves a Python error pending.
struct PyReadCallbacks {
    int (*read_string)(_object* str, PyStringArg* out);
    bool (*read_bool)(_object* obj);
    // 1 the value fits int32, 2 int64, 3 uint64 (stored with the same bits); 0 fits none.
    int (*read_vers_long)(_object* obj, int64_t* out);
    int (*read_double)(_object* obj, double* out);
    int (*read_decimal)(_object* obj, uint32_t* words4);
    int (*read_decimal_tuple)(_object* obj, uint32_t* words4);
    // 1 a DateTime in out[0]; 2 a DateTimeOffset: local clock ticks in out[0], the UTC offset in out[1].
    int (*read_vers_datetime)(_object* obj, int64_t* out2);
    int (*read_vers_date)(_object* obj, int64_t* out);
    // As read_vers_datetime, on 0001-01-01.
    int (*read_vers_time)(_object* obj, int64_t* out2);
    int (*read_datetimedelta)(_object* obj, int64_t* out);
    // The 16 bytes of the GUID in managed memory order; 1, or 0 with an error (an object whose "bytes_le" is
    // not 16 bytes).
    int (*read_guid)(_object* obj, uint8_t* out16);
};

// Builds a Python value; each returns a new reference, or null with a Python error pending.
struct PyWriteCallbacks {
    // A wrapper object for a managed handle and its runtime-type key; the handle is always consumed.
    _object* (*write_tpo)(void* handle, int64_t type_key);
    _object* (*write_bool)(uint8_t value);
    _object* (*write_long)(int32_t value);
    _object* (*write_ulong)(uint32_t value);
    _object* (*write_longlong)(int64_t value);
    _object* (*write_ulonglong)(uint64_t value);
    _object* (*write_double)(double value);
    // Four words: low, middle and high 32 bits of the integer, then the flags (scale in bits 16-23, sign in
    // bit 31). The words are not changed.
    _object* (*write_decimal)(const uint32_t* words4);
    _object* (*write_date_time)(const int64_t* value2);
    _object* (*write_date_time_offset)(const int64_t* value2);
    _object* (*write_datetimedelta)(int64_t ticks);
    // A count of -1 makes a timezone without a name.
    _object* (*write_timezone)(const char16_t* name, int32_t count, int64_t offset_ticks);
    _object* (*write_guid)(const uint8_t* bytes16);
    _object* (*write_char)(uint16_t unit);
};

// Lets managed code view the bytes of a Python object in its own memory. The buffer record is opaque: managed
// code allocates sizeof_buffer() bytes, zeroes them with create_buffer, and releases every record whose view
// was acquired (releasing a record twice, or one never acquired, does nothing).
struct PyBufferCallbacks {
    int (*sizeof_buffer)();
    void (*create_buffer)(void* record);
    // 1, or 0 with a BufferError pending; out->acquired tells whether the record must be released.
    int (*read_buffer_view)(_object* obj, void* record, PyBytesArg* out);
    void (*release_buffer)(void* record);
};

struct PyTpoApiCallbacks {
    // 1 with a new wrapper in *out; 0 when no wrapper type is registered (no error, handle released);
    // -1 with an error pending (handle released).
    int (*try_write_tpo)(void* handle, int64_t type_key, _object** out);
};

} // namespace pexalo::abi
