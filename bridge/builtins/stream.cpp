// The `_StreamWrapper` type: host, readiness, type record and the methods of a binary file.
#include "bridge/builtins/stream.h"

#include "bridge/builtins/disposable.h"
#include "bridge/builtins/stream_common.h"
#include "bridge/builtins/type_record.h"
#include "bridge/convert/scalars.h"
#include "bridge/core/args.h"

#include <algorithm>

using namespace pexalo;
using namespace pexalo::stream;

PyHost_ph_Stream::PyHost_ph_Stream()
    : BuiltinHost("Pexalo.WrpGen.Interop.SiApiStream",
                  {"CanRead", "CanSeek", "CanWrite", "Length", "Position", "Close", "Flush", "Read", "Seek",
                   "SetLength", "Write"},
                  BuiltinFamily::Class) {}

const PyHost_ph_Stream* PyHost_ph_Stream::get_instance() {
    static const PyHost_ph_Stream host;
    return &host;
}

const PyHostState& wrpPye_uafn_stream_get_aggregate_host_state() {
    static const PyHostState host_state = make_host_state(*PyHost_ph_Stream::get_instance(), {});
    return host_state;
}

bool wrpPye_uafn_stream_ready() {
    return tpl::check_ready(wrpPye_uafn_stream_get_aggregate_host_state());
}

void wrpPye_init_fields_stream(PyObject* self) {
    reinterpret_cast<PyShStreamObject*>(self)->closed = 0;
}

namespace {

const BuiltinHost* stream_host() {
    return PyHost_ph_Stream::get_instance();
}

constexpr BuiltinKind kStream{&wrpPye_tyds_StreamWrapper, BuiltinFamily::Class, stream_host,
                              wrpPye_uafn_stream_ready};

PyObject* stream_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    PyObject* self = BuiltinMembers<kStream>::tp_new(type, args, kwds);
    if (self != nullptr)
        wrpPye_init_fields_stream(self);
    return self;
}

// The name of an argument's type in messages; None reads "None".
const char* arg_type_name(PyObject* obj) {
    return obj == Py_None ? "None" : Py_TYPE(obj)->tp_name;
}

PyObject* position_result(int64_t value) {
    return PyErr_Occurred() ? nullptr : PyLong_FromLongLong(value);
}

// Reads an optional size argument (0 or 1 positional) into `size`; false with an error set.
[[nodiscard]] bool optional_size(PyObject* args, const char* name, Py_ssize_t& size) {
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (!fn_check_args_count(given, name, 0, 1))
        return false;
    return given == 0 || fn_conv_py_optional_to_ssize_t(args, &size) == 1;
}

PyObject* flag_result(int32_t answer) {
    if (PyErr_Occurred())
        return nullptr;
    return PyBool_FromLong((answer & 0xFF) != 0);
}

} // namespace

namespace pexalo::stream {

bool check_open(PyObject* self) {
    if (!reinterpret_cast<PyShStreamObject*>(self)->closed)
        return true;
    PyErr_SetString(PyExc_ValueError, "I/O operation on closed stream");
    return false;
}

bool require_seekable(PyObject* self) {
    int32_t answer = host()->can_seek(handle(self));
    if (PyErr_Occurred()) {
        PyShlErr_ChainFormat(PyExc_TypeError, "the operation supported only for seekable inner streams. an "
                                              "exception was thrown during 'CanSeek' check");
        return false;
    }
    if ((answer & 0xFF) == 0) {
        PyErr_SetString(
            PyExc_TypeError,
            "the operation supported only for seekable inner streams. the inner stream is not seekable");
        return false;
    }
    return true;
}

} // namespace pexalo::stream

PyObject* wrpPye_bltp_stream_close(PyObject* self, PyObject*) {
    auto* stream = reinterpret_cast<PyShStreamObject*>(self);
    if (stream->closed)
        Py_RETURN_NONE;
    host()->close(handle(self));
    stream->closed = 1; // also when Close failed
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* wrpPye_bltp_stream_flush(PyObject* self, PyObject*) {
    if (!check_open(self))
        return nullptr;
    host()->flush(handle(self));
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* wrpPye_bltp_stream_readable(PyObject* self, PyObject*) {
    return check_open(self) ? flag_result(host()->can_read(handle(self))) : nullptr;
}

PyObject* wrpPye_bltp_stream_seekable(PyObject* self, PyObject*) {
    return check_open(self) ? flag_result(host()->can_seek(handle(self))) : nullptr;
}

PyObject* wrpPye_bltp_stream_writable(PyObject* self, PyObject*) {
    return check_open(self) ? flag_result(host()->can_write(handle(self))) : nullptr;
}

PyObject* wrpPye_bltp_stream_tell(PyObject* self, PyObject*) {
    return check_open(self) ? position_result(host()->position(handle(self))) : nullptr;
}

PyObject* wrpPye_bltp_stream_seek(PyObject* self, PyObject* args) {
    int64_t offset = 0;
    int whence = 0;
    if (!PyArg_ParseTuple(args, "O&|i:seek", fn_conv_py_long_to_clr_int64, &offset, &whence))
        return nullptr;
    if (static_cast<unsigned>(whence) > 2) {
        PyErr_Format(PyExc_ValueError, "invalid whence (%i, should be 0, 1 or 2)", whence);
        return nullptr;
    }
    if (offset < 0 && whence == 0) {
        PyErr_Format(PyExc_ValueError, "negative seek value %zd", static_cast<Py_ssize_t>(offset));
        return nullptr;
    }
    if (!check_open(self))
        return nullptr;
    return position_result(host()->seek(handle(self), offset, whence));
}

PyObject* wrpPye_bltp_stream_truncate(PyObject* self, PyObject* args) {
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (!fn_check_args_count(given, "truncate", 0, 1))
        return nullptr;
    int32_t at_position = 1;
    int64_t length = 0;
    if (given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None) {
        if (!fn_conv_py_long_to_clr_int64(PyTuple_GET_ITEM(args, 0), &length))
            return nullptr;
        at_position = 0;
    }
    if (!check_open(self))
        return nullptr;
    return position_result(host()->set_length(handle(self), at_position, length));
}

PyObject* wrpPye_bltp_stream_write(PyObject* self, PyObject* data) {
    if (!check_open(self))
        return nullptr;
    Py_buffer view;
    if (PyObject_GetBuffer(data, &view, PyBUF_SIMPLE) < 0) {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "write argument must be bytes-like object, not '%s'",
                     arg_type_name(data));
        return nullptr;
    }
    if (!PyBuffer_IsContiguous(&view, 'C')) {
        PyBuffer_Release(&view);
        PyErr_Format(PyExc_TypeError, "write argument must be contiguous buffer, not '%s'",
                     arg_type_name(data));
        return nullptr;
    }
    const char* at = static_cast<const char*>(view.buf);
    Py_ssize_t left = view.len;
    do {
        int32_t chunk = static_cast<int32_t>(std::min<Py_ssize_t>(left, kMaxChunk));
        host()->write(handle(self), at, chunk);
        if (PyErr_Occurred()) {
            PyBuffer_Release(&view);
            return nullptr;
        }
        at += chunk;
        left -= chunk;
    } while (left > 0);
    Py_ssize_t total = view.len;
    PyBuffer_Release(&view);
    return PyLong_FromSsize_t(total);
}

PyObject* wrpPye_bltp_stream_writelines(PyObject* self, PyObject* lines) {
    if (!check_open(self))
        return nullptr;
    PyObject* iterator = PyObject_GetIter(lines);
    if (iterator == nullptr)
        return nullptr;
    while (PyObject* item = PyIter_Next(iterator)) {
        PyObject* written = wrpPye_bltp_stream_write(self, item);
        Py_DECREF(item);
        if (written == nullptr) {
            Py_DECREF(iterator);
            return nullptr;
        }
        Py_DECREF(written);
    }
    Py_DECREF(iterator);
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* wrpPye_bltp_stream_readline(PyObject* self, PyObject* args) {
    Py_ssize_t limit = -1;
    if (!optional_size(args, "readline", limit) || !check_open(self) || !require_seekable(self))
        return nullptr;
    return read_line(self, limit);
}

PyObject* wrpPye_bltp_stream_readlines(PyObject* self, PyObject* args) {
    Py_ssize_t hint = -1;
    if (!optional_size(args, "readlines", hint) || !check_open(self) || !require_seekable(self))
        return nullptr;
    PyObject* lines = PyList_New(0);
    if (lines == nullptr)
        return nullptr;
    if (hint <= 0) {
        PyObject* done = PyObject_CallMethodOneArg(lines, PyWrpIdList_Extend, self);
        if (done == nullptr) {
            Py_DECREF(lines);
            return nullptr;
        }
        Py_DECREF(done);
        return lines;
    }
    Py_ssize_t total = 0;
    for (;;) {
        PyObject* line = read_line(self, -1);
        if (line == nullptr) {
            Py_DECREF(lines);
            return nullptr;
        }
        Py_ssize_t length = PyBytes_GET_SIZE(line);
        if (length == 0) {
            Py_DECREF(line);
            break;
        }
        int appended = PyList_Append(lines, line);
        Py_DECREF(line);
        if (appended < 0) {
            Py_DECREF(lines);
            return nullptr;
        }
        if (hint - total <= length)
            break;
        total += length;
    }
    return lines;
}

PyObject* wrpPye_bltp_stream_readinto(PyObject* self, PyObject* target) {
    if (!check_open(self))
        return nullptr;
    Py_buffer view;
    if (PyObject_GetBuffer(target, &view, PyBUF_WRITABLE) < 0) {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "readinto argument must be read-write bytes-like object, not '%s'",
                     arg_type_name(target));
        return nullptr;
    }
    if (!PyBuffer_IsContiguous(&view, 'C')) {
        PyBuffer_Release(&view);
        PyErr_Format(PyExc_TypeError, "readinto argument must be read-write contiguous buffer, not '%s'",
                     arg_type_name(target));
        return nullptr;
    }
    char* at = static_cast<char*>(view.buf);
    Py_ssize_t total = 0;
    for (;;) {
        int32_t ask = static_cast<int32_t>(std::min<Py_ssize_t>(view.len - total, kMaxChunk));
        int32_t got = host()->read(handle(self), at + total, ask);
        if (PyErr_Occurred()) {
            PyBuffer_Release(&view);
            return nullptr;
        }
        total += got;
        if (got < ask || total >= view.len)
            break;
    }
    PyBuffer_Release(&view);
    return PyLong_FromSsize_t(total);
}

PyObject* wrpPye_bltp_stream_read(PyObject* self, PyObject* args) {
    Py_ssize_t size = -1;
    if (!optional_size(args, "read", size) || !check_open(self))
        return nullptr;
    if (size < 0)
        return read_all(self, kFirstBuffer, -1);
    if (size > kReadPiece)
        return read_up_to(self, size);
    PyObject* bytes = PyBytes_FromStringAndSize(nullptr, size);
    if (bytes == nullptr)
        return nullptr;
    int32_t got = host()->read(handle(self), PyBytes_AS_STRING(bytes), static_cast<int32_t>(size));
    if (PyErr_Occurred() || _PyBytes_Resize(&bytes, got) < 0) {
        Py_XDECREF(bytes);
        return nullptr;
    }
    return bytes;
}

PyObject* wrpPye_bltp_stream_readall(PyObject* self, PyObject*) {
    return check_open(self) ? read_all(self, kFirstBuffer, -1) : nullptr;
}

PyObject* wrpPye_bltp_stream_fileno(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_ValueError, "fileno method is not supported");
    return nullptr;
}

PyObject* wrpPye_bltp_stream_isatty(PyObject* self, PyObject*) {
    if (!check_open(self))
        return nullptr;
    Py_RETURN_FALSE;
}

PyObject* wrpPye_bltp_stream_exit(PyObject* self, PyObject* args) {
    PyObject* result = wrpPye_bltp_idisposable_exit(self, args);
    reinterpret_cast<PyShStreamObject*>(self)->closed = 1;
    return result;
}

PyObject* wrpPye_bltp_stream_iter(PyObject* self) {
    if (!check_open(self) || !require_seekable(self))
        return nullptr;
    return Py_NewRef(self);
}

PyObject* wrpPye_bltp_stream_iternext(PyObject* self) {
    PyObject* line = read_line(self, -1);
    if (line != nullptr && PyBytes_GET_SIZE(line) == 0) {
        Py_DECREF(line);
        return nullptr; // the end: no error
    }
    return line;
}

namespace {

PyObject* stream_closed(PyObject* self, void*) {
    return PyBool_FromLong(reinterpret_cast<PyShStreamObject*>(self)->closed != 0);
}

PyGetSetDef stream_getset[] = {
    {"closed", stream_closed, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef stream_methods[] = {
    {"close", wrpPye_bltp_stream_close, METH_NOARGS, nullptr},
    {"flush", wrpPye_bltp_stream_flush, METH_NOARGS, nullptr},
    {"readable", wrpPye_bltp_stream_readable, METH_NOARGS, nullptr},
    {"seekable", wrpPye_bltp_stream_seekable, METH_NOARGS, nullptr},
    {"writable", wrpPye_bltp_stream_writable, METH_NOARGS, nullptr},
    {"tell", wrpPye_bltp_stream_tell, METH_NOARGS, nullptr},
    {"seek", wrpPye_bltp_stream_seek, METH_VARARGS, nullptr},
    {"truncate", wrpPye_bltp_stream_truncate, METH_VARARGS, nullptr},
    {"write", wrpPye_bltp_stream_write, METH_O, nullptr},
    {"writelines", wrpPye_bltp_stream_writelines, METH_O, nullptr},
    {"readline", wrpPye_bltp_stream_readline, METH_VARARGS, nullptr},
    {"readlines", wrpPye_bltp_stream_readlines, METH_VARARGS, nullptr},
    {"readinto", wrpPye_bltp_stream_readinto, METH_O, nullptr},
    {"read", wrpPye_bltp_stream_read, METH_VARARGS, nullptr},
    {"readall", wrpPye_bltp_stream_readall, METH_NOARGS, nullptr},
    {"fileno", wrpPye_bltp_stream_fileno, METH_NOARGS, nullptr},
    {"isatty", wrpPye_bltp_stream_isatty, METH_NOARGS, nullptr},
    PEXALO_BUILTIN_GET_TYPE,
    {"__enter__", wrpPye_bltp_idisposable_enter, METH_NOARGS, nullptr},
    {"__exit__", wrpPye_bltp_stream_exit, METH_VARARGS, nullptr},
    PEXALO_BUILTIN_CAST_MEMBERS(kStream),
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject make_stream_type() {
    PyTypeObject type = builtin_type_record("pexalo.svg._wrpgen._interop._StreamWrapper",
                                            sizeof(PyShStreamObject), stream_methods, stream_tp_new);
    type.tp_iter = wrpPye_bltp_stream_iter;
    type.tp_iternext = wrpPye_bltp_stream_iternext;
    type.tp_getset = stream_getset;
    type.tp_alloc = nullptr; // inherited
    return type;
}

} // namespace

PyTypeObject wrpPye_tyds_StreamWrapper = make_stream_type();
