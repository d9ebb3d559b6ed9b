// Stream: the `_StreamWrapper` type, a Python binary file over a managed System.IO.Stream, its host and
// readiness, and the converter of Stream parameters, which also takes Python binary files.
#pragma once

#include "bridge/builtins/frame.h"
#include "bridge/objects/clr_object.h"

class PyHost_ph_Stream : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_Stream* get_instance();

    int32_t can_read(void* s) const { return own<pexalo::abi::StreamQueryFn>(0)(s); }
    int32_t can_seek(void* s) const { return own<pexalo::abi::StreamQueryFn>(1)(s); }
    int32_t can_write(void* s) const { return own<pexalo::abi::StreamQueryFn>(2)(s); }
    int64_t length(void* s) const { return own<pexalo::abi::StreamPositionFn>(3)(s); }
    int64_t position(void* s) const { return own<pexalo::abi::StreamPositionFn>(4)(s); }
    int32_t close(void* s) const { return own<pexalo::abi::StreamActionFn>(5)(s); }
    int32_t flush(void* s) const { return own<pexalo::abi::StreamActionFn>(6)(s); }
    int32_t read(void* s, void* destination, int32_t count) const {
        return own<pexalo::abi::StreamReadFn>(7)(s, destination, count);
    }
    int64_t seek(void* s, int64_t offset, int32_t origin) const {
        return own<pexalo::abi::StreamSeekFn>(8)(s, offset, origin);
    }
    int64_t set_length(void* s, int32_t at_position, int64_t length) const {
        return own<pexalo::abi::StreamSetLengthFn>(9)(s, at_position, length);
    }
    int32_t write(void* s, const void* source, int32_t count) const {
        return own<pexalo::abi::StreamWriteFn>(10)(s, source, count);
    }

private:
    PyHost_ph_Stream();
};

// The instance: a wrapper object with a Python-side closed mark.
struct PyShStreamObject {
    PyClrObject base;
    int32_t closed;
};

const pexalo::PyHostState& wrpPye_uafn_stream_get_aggregate_host_state();
[[nodiscard]] bool wrpPye_uafn_stream_ready();

extern PyTypeObject wrpPye_tyds_StreamWrapper;

void wrpPye_init_fields_stream(PyObject* self);

// "O&" converter for Stream parameters: None, a managed stream wrapper, or a Python binary file (kind 2).
[[nodiscard]] int wrpPye_conv_py_to_clr_stream(PyObject* obj, VariantArg* out);

// Reading helpers of the stream methods (stream_read.cpp). Each returns a new bytes object or NULL.
namespace pexalo::stream {
// Reads until the end or until `stop` bytes (negative: no stop), starting with a buffer of `first` bytes.
PyObject* read_all(PyObject* self, Py_ssize_t first, Py_ssize_t stop);
// At most `size` bytes, until the end: the buffer starts at a piece and grows as it fills, so that a large
// count costs no more memory than the bytes there are.
PyObject* read_up_to(PyObject* self, Py_ssize_t size);
// One line, at most `limit` bytes (negative: no limit); gives back what was read beyond the line feed.
PyObject* read_line(PyObject* self, Py_ssize_t limit);
} // namespace pexalo::stream
