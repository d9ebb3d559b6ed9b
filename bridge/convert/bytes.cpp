#include "bridge/convert/bytes.h"

#include <cstring>

#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"

PyBytesArgBuilder::~PyBytesArgBuilder() {
    if (info_.acquired)
        PyBuffer_Release(&view_);
}

int fn_conv_py_bytes_to_clr_bytes(PyObject* obj, PyBytesArgBuilder* builder) {
    if (obj == Py_None) {
        builder->get_info()->length = -1;
        return 1;
    }
    if (!PyObject_CheckBuffer(obj)) {
        PyErr_Format(PyExc_TypeError, "can't build byte[] from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    return fn_read_py_buffer(obj, builder->get_view(), builder->get_info());
}

int fn_read_py_buffer(PyObject* obj, Py_buffer* view, PyBytesArg* out) {
    // Asked for with strides, so that a strided view is taken and told apart from an object that exports
    // no buffer at all; managed code reads only a contiguous one.
    if (PyObject_GetBuffer(obj, view, PyBUF_FULL_RO) != 0) {
        PyErr_SetString(PyExc_BufferError, "can't get internal buffer");
        return 0;
    }
    out->acquired = 1;
    if (!PyBuffer_IsContiguous(view, 'C')) {
        PyErr_SetString(PyExc_BufferError, "buffer is not contiguous");
        return 0;
    }
    int32_t length = 0;
    if (!fn_fits_clr_length(view->len, &length)) {
        PyErr_SetString(PyExc_BufferError, "buffer is too long");
        return 0;
    }
    out->length = length;
    out->data = view->buf;
    return 1;
}

PyObject* fn_conv_clr_bytes_to_py_bytes(const char* data, int32_t length) {
    if (length < 0 || (data == nullptr && length != 0)) {
        PyErr_Format(PyExc_SystemError, "bytes builder: invalid bytes (length %d)", static_cast<int>(length));
        return nullptr;
    }
    return PyByteArray_FromStringAndSize(length == 0 ? "" : data, length);
}

int fn_get_sizeof_py_byffer() {
    return static_cast<int>(sizeof(Py_buffer));
}

void fn_create_py_byffer(void* record) {
    if (record != nullptr)
        std::memset(record, 0, sizeof(Py_buffer));
}

int fn_read_py_buffer_view(PyObject* obj, void* record, PyBytesArg* out) {
    if (obj == nullptr || record == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_buffer_view");
    return fn_read_py_buffer(obj, static_cast<Py_buffer*>(record), out);
}

void fn_release_py_buffer(void* record) {
    // A released record has no owner object left, so a second release does nothing.
    if (record != nullptr)
        PyBuffer_Release(static_cast<Py_buffer*>(record));
}
