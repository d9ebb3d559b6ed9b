#include "bridge/callbacks/rawio.h"

#include "bridge/builtins/buffer_view.h"
#include "bridge/convert/scalars.h"
#include "bridge/core/errors.h"
#include "bridge/core/interned.h"
#include "bridge/startup/handover.h"

namespace {

// What a file's `write` or `readinto` answered: a count of bytes, or -1 with an error pending.
// None (a file that would block) is refused: managed code would read it as the end of the data, or
// try again for ever. So is a count outside 0..asked, which a sound file never returns.
int32_t transfer_count(PyObject* result, int32_t asked, const char* method) {
    if (result == nullptr)
        return -1;
    if (result == Py_None) {
        Py_DECREF(result);
        PyErr_Format(PyExc_BlockingIOError,
                     "%s() of the Python stream returned None: no bytes could be moved", method);
        return -1;
    }
    int32_t count = 0;
    int converted = fn_conv_py_long_to_clr_int32(result, &count);
    Py_DECREF(result);
    if (!converted)
        return -1;
    if (count < 0 || count > asked) {
        PyErr_Format(PyExc_OSError, "%s() of the Python stream returned %d, outside 0 to %d", method, count,
                     asked);
        return -1;
    }
    return count;
}

// A negative count would describe a buffer of negative size to Python.
[[nodiscard]] bool valid_count(int32_t count) {
    if (count >= 0)
        return true;
    PyErr_Format(PyExc_ValueError, "negative byte count %d", count);
    return false;
}

int32_t write_block(PyObject* file, const void* source, int32_t count) {
    if (!valid_count(count))
        return -1;
    PyObject* view = fn_create_shlbuffer_view(source, count, true);
    if (view == nullptr)
        return -1;
    PyObject* result = PyObject_CallMethodOneArg(file, PyWrpIdRawIo_Write, view);
    fn_release_shlbuffer_view(view, nullptr, 0);
    Py_DECREF(view);
    return transfer_count(result, count, "write");
}

// `file.readinto(view)`; the bytes read are copied into `destination`. The count, or -1.
int32_t read_block(PyObject* file, void* destination, int32_t count) {
    if (!valid_count(count))
        return -1;
    PyObject* view = fn_create_shlbuffer_view(destination, count, false);
    if (view == nullptr)
        return -1;
    PyObject* result = PyObject_CallMethodOneArg(file, PyWrpIdRawIo_ReadInto, view);
    int32_t got = transfer_count(result, count, "readinto");
    fn_release_shlbuffer_view(view, destination, got > 0 ? got : 0);
    Py_DECREF(view);
    return got;
}

// A call of `file.<method>()` converted to int64; -1 with the error pending.
int64_t int64_result(PyObject* result) {
    if (result == nullptr)
        return -1;
    int64_t value = 0;
    int converted = fn_conv_py_long_to_clr_int64(result, &value);
    Py_DECREF(result);
    return converted ? value : -1;
}

// 1 closed, 0 open, -1 with the chained TypeError pending.
[[nodiscard]] int is_closed(PyObject* file) {
    PyObject* closed = PyObject_GetAttr(file, PyWrpIdRawIo_Closed);
    bool value = false;
    int converted = closed != nullptr && fn_conv_py_bool_to_clr_bool(closed, &value);
    Py_XDECREF(closed);
    if (!converted) {
        PyShlErr_ChainFormat(PyExc_TypeError, "An error occurred while checking if the stream is closed");
        return -1;
    }
    return value ? 1 : 0;
}

// 1, 0, or -1 with the error pending: the answer of `file.<method>()`, which must be a bool.
[[nodiscard]] int bool_call(PyObject* file, PyObject* method) {
    PyObject* answer = PyObject_CallMethodNoArgs(file, method);
    if (answer == nullptr)
        return -1;
    bool value = false;
    int converted = fn_conv_py_bool_to_clr_bool(answer, &value);
    Py_DECREF(answer);
    return converted ? (value ? 1 : 0) : -1;
}

int32_t ability(PyObject* file, PyObject* method) {
    int closed = is_closed(file);
    if (closed != 0)
        return closed > 0 ? 0 : -1;
    return bool_call(file, method);
}

// `file.<method>(first[, second])` with Python ints; a new reference or NULL.
PyObject* call_with_ints(PyObject* file, PyObject* method, int64_t first, const int32_t* second = nullptr) {
    PyObject* a = PyLong_FromLongLong(first);
    PyObject* b = second != nullptr ? PyLong_FromLong(*second) : nullptr;
    PyObject* result = nullptr;
    if (a != nullptr && (second == nullptr || b != nullptr))
        result = PyObject_CallMethodObjArgs(file, method, a, b, nullptr);
    Py_XDECREF(a);
    Py_XDECREF(b);
    return result;
}

PyObject* seek_call(PyObject* file, int64_t offset, int32_t origin) {
    return call_with_ints(file, PyWrpIdRawIo_Seek, offset, &origin);
}

} // namespace

extern "C" {

int32_t fn_clbk_rawio_write(PyObject* file, const void* source, int32_t count) {
    return write_block(file, source, count);
}

int32_t fn_clbk_rawio_write_byte(PyObject* file, int32_t value) {
    unsigned char byte = static_cast<unsigned char>(value & 0xFF);
    return write_block(file, &byte, 1);
}

int32_t fn_clbk_rawio_read(PyObject* file, void* destination, int32_t count) {
    return read_block(file, destination, count);
}

int32_t fn_clbk_rawio_readbyte(PyObject* file) {
    unsigned char byte = 0;
    PyObject* view = fn_create_shlbuffer_view(&byte, 1, false);
    if (view == nullptr)
        return -2;
    PyObject* result = PyObject_CallMethodOneArg(file, PyWrpIdRawIo_ReadInto, view);
    int32_t got = -1;
    if (result == Py_None) {
        Py_DECREF(result);
        PyErr_SetString(PyExc_OSError, "no bytes are available for reading");
    } else {
        got = transfer_count(result, 1, "readinto");
    }
    fn_release_shlbuffer_view(view, &byte, got > 0 ? got : 0);
    Py_DECREF(view);
    if (got < 0)
        return -2;
    return got == 0 ? -1 : byte;
}

int64_t fn_clbk_rawio_seek(PyObject* file, int64_t offset, int32_t origin) {
    return int64_result(seek_call(file, offset, origin));
}

int64_t fn_clbk_rawio_tell(PyObject* file) {
    return int64_result(PyObject_CallMethodNoArgs(file, PyWrpIdRawIo_Tell));
}

int32_t fn_clbk_rawio_truncate(PyObject* file, int64_t length) {
    PyObject* done = call_with_ints(file, PyWrpIdRawIo_Truncate, length);
    if (done == nullptr)
        return -1;
    Py_DECREF(done);
    // Python files keep their position when truncated; a managed stream's position never lies past its end.
    int64_t position = int64_result(PyObject_CallMethodNoArgs(file, PyWrpIdRawIo_Tell));
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return 0;
    }
    if (length >= 0 && position >= 0 && position > length) {
        PyObject* moved = seek_call(file, length, 0);
        if (moved == nullptr)
            PyErr_Clear();
        Py_XDECREF(moved);
    }
    return 0;
}

int32_t fn_clbk_rawio_flush(PyObject* file) {
    PyObject* done = PyObject_CallMethodNoArgs(file, PyWrpIdRawIo_Flush);
    if (done == nullptr)
        return -1;
    Py_DECREF(done);
    return 0;
}

void fn_clbk_rawio_close(PyObject* file) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* done = PyObject_CallMethodNoArgs(file, PyWrpIdRawIo_Close);
    if (done == nullptr)
        PyErr_WriteUnraisable(file);
    Py_XDECREF(done);
    PyErr_Restore(type, value, traceback);
}

int32_t fn_clbk_rawio_readable(PyObject* file) {
    return ability(file, PyWrpIdRawIo_Readable);
}
int32_t fn_clbk_rawio_writable(PyObject* file) {
    return ability(file, PyWrpIdRawIo_Writable);
}
int32_t fn_clbk_rawio_seekable(PyObject* file) {
    return ability(file, PyWrpIdRawIo_Seekable);
}

int64_t fn_clbk_rawio_length(PyObject* file) {
    int closed = is_closed(file);
    if (closed != 0)
        return closed > 0 ? -3 : -1;
    int seekable = bool_call(file, PyWrpIdRawIo_Seekable);
    if (seekable == 0)
        return -2;
    int64_t end = -1;
    if (seekable > 0) {
        int64_t saved = int64_result(seek_call(file, 0, 1));
        if (!PyErr_Occurred())
            end = int64_result(seek_call(file, 0, 2));
        if (!PyErr_Occurred()) {
            PyObject* restored = call_with_ints(file, PyWrpIdRawIo_Seek, saved);
            Py_XDECREF(restored);
        }
    }
    if (PyErr_Occurred()) {
        PyShlErr_ChainFormat(PyExc_TypeError,
                             "While calculating the length of the stream, an error occurred.");
        return -1;
    }
    return end;
}

} // extern "C"

namespace {

const pexalo::abi::PyRawIoCallbacks rawio_table = {
    fn_clbk_rawio_write,    fn_clbk_rawio_write_byte, fn_clbk_rawio_read,     fn_clbk_rawio_readbyte,
    fn_clbk_rawio_seek,     fn_clbk_rawio_truncate,   fn_clbk_rawio_flush,    fn_clbk_rawio_close,
    fn_clbk_rawio_readable, fn_clbk_rawio_writable,   fn_clbk_rawio_seekable, fn_clbk_rawio_tell,
    fn_clbk_rawio_length,
};

} // namespace

namespace pexalo::handover {
void** rawio_callbacks() {
    return reinterpret_cast<void**>(const_cast<pexalo::abi::PyRawIoCallbacks*>(&rawio_table));
}
} // namespace pexalo::handover
