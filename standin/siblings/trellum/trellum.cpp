// pexalo.trellum: BytesAsStream, a seekable in-memory binary stream over a copy of some bytes. It
// behaves like a binary file, so it can stand wherever a stream is taken:
//
//     stream = BytesAsStream(b"...")
//     document.save(stream)
//     data = stream.getvalue()
#include "standin/siblings/common/sibling.h"

#include <cstring>

using pexalo::sibling::PyRef;

namespace {

// State of one stream object. `closed` is 0 or 1, and `size` never exceeds `capacity`. Bytes
// between the two may be left over from before a truncate or never set, so they must not be read.
struct StreamObject {
    PyObject_HEAD char* data; // PyMem block of `capacity` bytes, null while empty
    Py_ssize_t size;
    Py_ssize_t capacity;
    Py_ssize_t position; // may lie beyond `size`; a write there fills the gap with zeros
    int closed;
};

// Zeroed here and filled in by fill_trellum when the module is set up.
PyTypeObject stream_type{};

StreamObject* as_stream(PyObject* obj) {
    return reinterpret_cast<StreamObject*>(obj);
}

bool check_open(StreamObject* s) {
    if (s->closed) {
        PyErr_SetString(PyExc_ValueError, "I/O operation on closed file.");
        return false;
    }
    return true;
}

// Makes room for at least `needed` bytes without touching `size`. Doubling keeps a run of small
// appends cheap: with a capacity of 5, a need of 6 gives 10, while a need of 40 gives 40. A need
// of 0 on a new stream returns at once and leaves `data` null.
bool reserve(StreamObject* s, Py_ssize_t needed) {
    if (needed <= s->capacity) {
        return true;
    }
    // Compared with half the maximum first, so that the doubling cannot overflow.
    Py_ssize_t capacity = s->capacity < PY_SSIZE_T_MAX / 2 ? s->capacity * 2 : PY_SSIZE_T_MAX;
    if (capacity < needed) {
        capacity = needed;
    }
    // On failure the old block is still valid and still owned by the stream, which is why `data`
    // and `capacity` change only after the null check.
    auto* data = static_cast<char*>(PyMem_Realloc(s->data, static_cast<size_t>(capacity)));
    if (data == nullptr) {
        PyErr_NoMemory();
        return false;
    }
    s->data = data;
    s->capacity = capacity;
    return true;
}

// An optional size argument: None or nothing leaves `*out` as it is.
bool optional_size(PyObject* args, const char* name, Py_ssize_t* out) {
    PyObject* arg = Py_None;
    if (!PyArg_UnpackTuple(args, name, 0, 1, &arg)) {
        return false;
    }
    if (arg == Py_None) {
        return true;
    }
    Py_ssize_t value = PyNumber_AsSsize_t(arg, PyExc_OverflowError);
    // -1 is also a legitimate value, so only a pending exception marks a failure.
    if (value == -1 && PyErr_Occurred()) {
        return false;
    }
    *out = value;
    return true;
}

PyObject* stream_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    static const char* keywords[] = {"initial_bytes", nullptr};
    PyObject* initial = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|O:BytesAsStream", const_cast<char**>(keywords),
                                     &initial)) {
        return nullptr;
    }
    PyRef self(type->tp_alloc(type, 0)); // zero-filled: empty, open, at position 0
    // Without initial bytes the zeroed object is already a valid empty stream. If the allocation
    // failed, this returns null with the exception set.
    if (!self || initial == nullptr || initial == Py_None) {
        return self.release();
    }
    Py_buffer view;
    if (PyObject_GetBuffer(initial, &view, PyBUF_CONTIG_RO) < 0) {
        return nullptr;
    }
    StreamObject* s = as_stream(self.get());
    bool copied = reserve(s, view.len);
    // With empty input `data` may still be null, so the copy is skipped.
    if (copied && view.len > 0) {
        std::memcpy(s->data, view.buf, static_cast<size_t>(view.len));
        s->size = view.len;
    }
    // The view is released whether or not the copy worked; on failure `self` then drops the
    // half-made object, whose block stream_dealloc frees.
    PyBuffer_Release(&view);
    return copied ? self.release() : nullptr;
}

void stream_dealloc(PyObject* self) {
    PyMem_Free(as_stream(self)->data);
    Py_TYPE(self)->tp_free(self);
}

// Bytes from the position to the end. It gives 0 rather than a negative count when a seek has gone
// past the end, so read and readinto then yield nothing.
Py_ssize_t remaining(StreamObject* s) {
    return s->position < s->size ? s->size - s->position : 0;
}

PyObject* stream_read(PyObject* self, PyObject* args) {
    StreamObject* s = as_stream(self);
    Py_ssize_t size = -1;
    // The argument is converted before the check, since converting it can run Python code
    // (`__index__`) that closes this very stream.
    if (!optional_size(args, "read", &size) || !check_open(s)) {
        return nullptr;
    }
    // A negative size means the rest. With 10 bytes and the position at 8, read(5) gives 2 bytes.
    Py_ssize_t count = size < 0 || size > remaining(s) ? remaining(s) : size;
    PyObject* result = PyBytes_FromStringAndSize(count > 0 ? s->data + s->position : nullptr, count);
    // The position moves only once the result exists, so a failed allocation loses no data.
    if (result != nullptr) {
        s->position += count;
    }
    return result;
}

PyObject* stream_readinto(PyObject* self, PyObject* target) {
    StreamObject* s = as_stream(self);
    Py_buffer view;
    if (PyObject_GetBuffer(target, &view, PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS) < 0) {
        // Whatever the buffer request raised is replaced by one TypeError that names the type of
        // the argument.
        PyErr_Clear();
        return PyErr_Format(PyExc_TypeError,
                            "readinto() argument must be read-write bytes-like object, not '%.200s'",
                            Py_TYPE(target)->tp_name);
    }
    Py_ssize_t count = 0;
    if (check_open(s)) {
        count = view.len < remaining(s) ? view.len : remaining(s);
        if (count > 0) {
            std::memcpy(view.buf, s->data + s->position, static_cast<size_t>(count));
        }
        s->position += count;
    }
    PyBuffer_Release(&view);
    // check_open has already set the exception for a closed stream; the return waits until the
    // view is released.
    return s->closed ? nullptr : PyLong_FromSsize_t(count);
}

// Copies `count` bytes in at the position, overwriting what is there and extending the stream
// where needed. With 3 bytes and the position at 5, writing 2 bytes gives `end` 7: bytes 3 and 4
// become zero, 5 and 6 take the data, and `size` becomes 7.
bool write_bytes(StreamObject* s, const void* bytes, Py_ssize_t count) {
    // An empty write changes nothing: even with the position past the end it neither fills the gap
    // nor grows the stream.
    if (count == 0) {
        return true;
    }
    if (s->position > PY_SSIZE_T_MAX - count) {
        PyErr_SetString(PyExc_OverflowError, "the stream would grow beyond the largest size");
        return false;
    }
    Py_ssize_t end = s->position + count;
    if (!reserve(s, end)) {
        return false;
    }
    // The gap must be cleared explicitly, as neither a grown block nor the bytes left behind by a
    // truncate are zero.
    if (s->position > s->size) {
        std::memset(s->data + s->size, 0, static_cast<size_t>(s->position - s->size));
    }
    std::memcpy(s->data + s->position, bytes, static_cast<size_t>(count));
    s->position = end;
    // An overwrite in the middle leaves `size` alone, so the bytes after it stay.
    if (end > s->size) {
        s->size = end;
    }
    return true;
}

PyObject* stream_write(PyObject* self, PyObject* source) {
    StreamObject* s = as_stream(self);
    if (!check_open(s)) {
        return nullptr;
    }
    Py_buffer view;
    if (PyObject_GetBuffer(source, &view, PyBUF_CONTIG_RO) < 0) {
        return nullptr;
    }
    bool written = write_bytes(s, view.buf, view.len);
    Py_ssize_t count = view.len;
    PyBuffer_Release(&view);
    return written ? PyLong_FromSsize_t(count) : nullptr;
}

PyObject* stream_seek(PyObject* self, PyObject* args) {
    StreamObject* s = as_stream(self);
    Py_ssize_t offset = 0;
    int whence = 0;
    if (!PyArg_ParseTuple(args, "n|i:seek", &offset, &whence)) {
        return nullptr;
    }
    if (whence < 0 || whence > 2) {
        return PyErr_Format(PyExc_ValueError, "invalid whence (%i, should be 0, 1 or 2)", whence);
    }
    if (whence == 0 && offset < 0) {
        return PyErr_Format(PyExc_ValueError, "negative seek value %zd", offset);
    }
    if (!check_open(s)) {
        return nullptr;
    }
    // The end is `size`, not `capacity`.
    Py_ssize_t base = whence == 0 ? 0 : whence == 1 ? s->position : s->size;
    if (offset > 0 && base > PY_SSIZE_T_MAX - offset) {
        PyErr_SetString(PyExc_OverflowError, "new position too large");
        return nullptr;
    }
    Py_ssize_t target = base + offset; // both non-negative, or offset negative: no overflow
    // A relative move to before the start stops at 0: with 10 bytes, seek(-20, 2) gives 0. Only a
    // negative offset from the start is refused, above.
    s->position = target < 0 ? 0 : target;
    return PyLong_FromSsize_t(s->position);
}

PyObject* stream_tell(PyObject* self, PyObject*) {
    StreamObject* s = as_stream(self);
    return check_open(s) ? PyLong_FromSsize_t(s->position) : nullptr;
}

// Cuts the stream to `size` bytes (the current position by default); never lengthens it and leaves the
// position where it is.
PyObject* stream_truncate(PyObject* self, PyObject* args) {
    StreamObject* s = as_stream(self);
    // Set first, as optional_size leaves it alone when no size is given.
    Py_ssize_t size = s->position;
    if (!optional_size(args, "truncate", &size) || !check_open(s)) {
        return nullptr;
    }
    if (size < 0) {
        return PyErr_Format(PyExc_ValueError, "negative size value %zd", size);
    }
    // The block keeps its capacity. The result is the size asked for, even when the stream is
    // shorter: truncate(10) on 3 bytes returns 10 and changes nothing.
    if (size < s->size) {
        s->size = size;
    }
    return PyLong_FromSsize_t(size);
}

PyObject* stream_getvalue(PyObject* self, PyObject*) {
    StreamObject* s = as_stream(self);
    // Independent of the position. A stream that holds nothing passes null with size 0, which
    // gives empty bytes.
    return check_open(s) ? PyBytes_FromStringAndSize(s->data, s->size) : nullptr;
}

PyObject* stream_flush(PyObject* self, PyObject*) {
    if (!check_open(as_stream(self))) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

// Has no check_open, so closing twice is harmless: freeing null does nothing. Clearing `data` also
// keeps stream_dealloc from freeing the block again.
PyObject* stream_close(PyObject* self, PyObject*) {
    StreamObject* s = as_stream(self);
    PyMem_Free(s->data);
    s->data = nullptr;
    s->size = s->capacity = s->position = 0;
    s->closed = 1;
    Py_RETURN_NONE;
}

// Shared by readable, writable and seekable, which raise ValueError on a closed stream instead of
// answering.
PyObject* answer_true(PyObject* self, PyObject*) {
    if (!check_open(as_stream(self))) {
        return nullptr;
    }
    Py_RETURN_TRUE;
}

PyObject* stream_enter(PyObject* self, PyObject*) {
    if (!check_open(as_stream(self))) {
        return nullptr;
    }
    // The caller receives a new reference, so the count has to go up.
    Py_INCREF(self);
    return self;
}

// Ignores the exception details it is given. The None from stream_close is false, so an exception
// raised in the with block carries on.
PyObject* stream_exit(PyObject* self, PyObject*) {
    return stream_close(self, nullptr);
}

// Must work on a closed stream, hence no check_open.
PyObject* get_closed(PyObject* self, void*) {
    return PyBool_FromLong(as_stream(self)->closed);
}

// The part of each text before `--` is the signature that Python splits off for introspection; the
// null entry ends the table.
PyMethodDef stream_methods[] = {
    {"read", stream_read, METH_VARARGS, "read(size=-1, /)\n--\n\nUp to size bytes; all the rest by default."},
    {"readinto", stream_readinto, METH_O,
     "readinto(buffer, /)\n--\n\nFills a writable buffer; the count read."},
    {"write", stream_write, METH_O, "write(data, /)\n--\n\nWrites a bytes-like object; its length."},
    {"seek", stream_seek, METH_VARARGS,
     "seek(offset, whence=0, /)\n--\n\nMoves from the start (0), the position (1) or the end (2)."},
    {"tell", stream_tell, METH_NOARGS, "tell()\n--\n\nThe position."},
    {"truncate", stream_truncate, METH_VARARGS,
     "truncate(size=None, /)\n--\n\nCuts the stream to size bytes (the position by default); the size."},
    {"getvalue", stream_getvalue, METH_NOARGS, "getvalue()\n--\n\nAll the bytes of the stream."},
    {"flush", stream_flush, METH_NOARGS, "flush()\n--\n\nDoes nothing: the bytes are in memory."},
    {"close", stream_close, METH_NOARGS, "close()\n--\n\nCloses the stream and drops its bytes."},
    {"readable", answer_true, METH_NOARGS, "readable()\n--\n\nTrue."},
    {"writable", answer_true, METH_NOARGS, "writable()\n--\n\nTrue."},
    {"seekable", answer_true, METH_NOARGS, "seekable()\n--\n\nTrue."},
    {"__enter__", stream_enter, METH_NOARGS, nullptr},
    {"__exit__", stream_exit, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef stream_getset[] = {
    {"closed", get_closed, nullptr, "True once the stream is closed.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

int fill_trellum(PyObject* module) {
    pexalo::sibling::init_type(stream_type, "pexalo.trellum.BytesAsStream", sizeof(StreamObject),
                               "BytesAsStream(initial_bytes=b'')\n--\n\n"
                               "A seekable in-memory binary stream, starting with a copy of initial_bytes.",
                               {stream_dealloc, nullptr, nullptr, nullptr, nullptr});
    // These slots are set ahead of add_type, because PyType_Ready builds the type's dictionary
    // from them.
    stream_type.tp_new = stream_new;
    stream_type.tp_methods = stream_methods;
    stream_type.tp_getset = stream_getset;
    return pexalo::sibling::add_type(module, stream_type);
}

} // namespace

PEXALO_SIBLING_INIT(trellum) {
    return pexalo::sibling::create_package("pexalo.trellum", "In-memory binary streams.", fill_trellum);
}
