// The read loops of the stream wrapper, and the converter of Stream parameters.
#include "bridge/builtins/stream_common.h"

#include "bridge/core/imports.h"

#include <algorithm>
#include <cstring>

namespace pexalo::stream {

namespace {

// The next buffer size once `filled` bytes fill the buffer, at most `cap`; false with OverflowError when the
// buffer cannot grow at all.
[[nodiscard]] bool grown_size(Py_ssize_t filled, Py_ssize_t cap, Py_ssize_t& size) {
    if (filled == PY_SSIZE_T_MAX) {
        PyErr_SetString(PyExc_OverflowError,
                        "unbounded read returned more bytes than a Python bytes buffer can hold");
        return false;
    }
    Py_ssize_t increment;
    if (filled <= 8192)
        increment = 4096;
    else if (filled <= 65536)
        increment = filled * 2;
    else
        increment = std::max<Py_ssize_t>(filled / 8, 65536);
    size = increment > PY_SSIZE_T_MAX - filled ? PY_SSIZE_T_MAX : filled + increment;
    size = std::min(size, cap);
    return true;
}

// One managed Read into the free part of `bytes`; -1 with the error pending.
int32_t read_into(PyObject* self, PyObject* bytes, Py_ssize_t filled, Py_ssize_t size) {
    int32_t ask = static_cast<int32_t>(std::min(size - filled, kMaxChunk));
    int32_t got = host()->read(handle(self), PyBytes_AS_STRING(bytes) + filled, ask);
    return PyErr_Occurred() ? -1 : got;
}

PyObject* finish(PyObject* bytes, Py_ssize_t filled) {
    if (PyBytes_GET_SIZE(bytes) != filled && _PyBytes_Resize(&bytes, filled) < 0)
        return nullptr;
    return bytes;
}

// Gives the last `count` bytes read back to the stream; false with the error pending.
[[nodiscard]] bool give_back(PyObject* self, Py_ssize_t count) {
    if (count > 0)
        host()->seek(handle(self), -count, 1);
    return !PyErr_Occurred();
}

// Reads into a new bytes object of `size` bytes, grown up to `cap` whenever it fills, until the stream ends
// or `stop` bytes were read. With `line` the read also ends after the first newline, and what was read past
// it goes back to the stream.
PyObject* read_growing(PyObject* self, Py_ssize_t size, Py_ssize_t cap, Py_ssize_t stop, bool line) {
    PyObject* bytes = PyBytes_FromStringAndSize(nullptr, size);
    if (bytes == nullptr)
        return nullptr;
    Py_ssize_t filled = 0;
    for (;;) {
        int32_t got = read_into(self, bytes, filled, size);
        if (got < 0) {
            Py_DECREF(bytes);
            return nullptr;
        }
        if (got == 0)
            break;
        if (line) {
            const char* start = PyBytes_AS_STRING(bytes) + filled;
            const char* feed = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(got)));
            if (feed != nullptr) {
                Py_ssize_t kept = feed - start + 1;
                if (!give_back(self, got - kept)) {
                    Py_DECREF(bytes);
                    return nullptr;
                }
                filled += kept;
                break;
            }
        }
        filled += got;
        if (filled == stop)
            break;
        if (filled < size)
            continue;
        if (!grown_size(filled, cap, size) || _PyBytes_Resize(&bytes, size) < 0) {
            Py_XDECREF(bytes);
            return nullptr;
        }
    }
    return finish(bytes, filled);
}

} // namespace

PyObject* read_all(PyObject* self, Py_ssize_t first, Py_ssize_t stop) {
    return read_growing(self, first, PY_SSIZE_T_MAX, stop, false);
}

PyObject* read_up_to(PyObject* self, Py_ssize_t size) {
    return read_growing(self, std::min(size, kReadPiece), size, size, false);
}

PyObject* read_line(PyObject* self, Py_ssize_t limit) {
    Py_ssize_t cap = limit >= 0 ? limit : PY_SSIZE_T_MAX;
    return read_growing(self, std::min(cap, kFirstBuffer), cap, limit, true);
}

} // namespace pexalo::stream

namespace {

// 1 when `obj` is an instance of the type `name` of `module`, 0 when not, -1 with the error pending.
[[nodiscard]] int is_instance_of(const char* module, PyObject* name, PyObject* obj) {
    PyObject* type = PyShImport_ImportType(module, name);
    if (type == nullptr)
        return -1;
    int answer = PyObject_IsInstance(obj, type);
    Py_DECREF(type);
    return answer;
}

[[nodiscard]] int refuse_stream(PyObject* obj) {
    PyErr_Format(PyExc_TypeError, "can't build Stream from '%s'", Py_TYPE(obj)->tp_name);
    return 0;
}

} // namespace

int wrpPye_conv_py_to_clr_stream(PyObject* obj, VariantArg* out) {
    if (obj == Py_None) {
        *out = VariantArg{VariantHandleRef, nullptr};
        return 1;
    }
    if (PyObject_TypeCheck(obj, &wrpPye_tyds_StreamWrapper)) {
        *out = VariantArg{VariantHandleRef, pexalo::stream::handle(obj)};
        return 1;
    }
    void* handle = nullptr;
    if (fn_conv_py_obj_to_clr_refobj_not_null_handle(obj, &handle)) {
        if (!wrpPye_uafn_stream_ready())
            return 0;
        int32_t assignable = PyHost_ph_Stream::get_instance()->btp_IsAssignable(handle);
        if (PyErr_Occurred())
            return 0;
        if (assignable == 0)
            return refuse_stream(obj);
        *out = VariantArg{VariantHandleRef, handle};
        return 1;
    }
    const struct {
        const char* module;
        PyObject* name;
    } file_types[] = {
        {"io", PyWrpIdTypeName_RawIOBase},
        {"io", PyWrpIdTypeName_BufferedIOBase},
        {"pexalo.trellum", PyWrpIdTypeName_BytesAsStream},
    };
    for (const auto& file_type : file_types) {
        int answer = is_instance_of(file_type.module, file_type.name, obj);
        if (answer < 0)
            return 0;
        if (answer > 0) {
            *out = VariantArg{VariantPyObject, obj};
            return 1;
        }
    }
    return refuse_stream(obj);
}
