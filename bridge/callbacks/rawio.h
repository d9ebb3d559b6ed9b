// Callbacks through which managed code uses a Python binary file as a stream. Byte blocks cross through
// `_ShlBufferView` objects that live for one call.
#pragma once

#include "bridge/abi/builtin_tables.h"
#include "bridge/py_compat.h"

extern "C" {
int32_t fn_clbk_rawio_write(PyObject* file, const void* source, int32_t count);
int32_t fn_clbk_rawio_write_byte(PyObject* file, int32_t value);
int32_t fn_clbk_rawio_read(PyObject* file, void* destination, int32_t count);
int32_t fn_clbk_rawio_readbyte(PyObject* file);
int64_t fn_clbk_rawio_seek(PyObject* file, int64_t offset, int32_t origin);
int32_t fn_clbk_rawio_truncate(PyObject* file, int64_t length);
int32_t fn_clbk_rawio_flush(PyObject* file);
void fn_clbk_rawio_close(PyObject* file);
int32_t fn_clbk_rawio_readable(PyObject* file);
int32_t fn_clbk_rawio_writable(PyObject* file);
int32_t fn_clbk_rawio_seekable(PyObject* file);
int64_t fn_clbk_rawio_tell(PyObject* file);
int64_t fn_clbk_rawio_length(PyObject* file);
}
