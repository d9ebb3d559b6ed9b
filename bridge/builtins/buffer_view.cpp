#include "bridge/builtins/buffer_view.h"

#include <cstring>

namespace {

PyShlBufferView* as_view(PyObject* obj) {
    return reinterpret_cast<PyShlBufferView*>(obj);
}

void buffer_view_dealloc(PyObject* self) {
    // Exporters hold a reference to the view, so no buffer is outstanding here.
    PyMem_Free(as_view(self)->block);
    Py_TYPE(self)->tp_free(self);
}

PyBufferProcs buffer_view_procs = {.bf_getbuffer = wrpPye_blpt_shl_buffer_getbuffer,
                                   .bf_releasebuffer = nullptr};

PyTypeObject make_buffer_view_type() {
    PyTypeObject type{};
    type.ob_base.ob_base.ob_refcnt = 1; // what the static header initialiser sets
    type.tp_name = "pexalo.svg._wrpgen._interop._ShlBufferView";
    type.tp_basicsize = sizeof(PyShlBufferView);
    type.tp_dealloc = buffer_view_dealloc;
    type.tp_as_buffer = &buffer_view_procs;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    return type;
}

} // namespace

PyTypeObject wrpPye_tyds_ShlBufferView = make_buffer_view_type();

PyObject* fn_create_shlbuffer_view(const void* block, Py_ssize_t length, bool read_only) {
    // One byte at least, so that an empty view still has storage of its own.
    char* storage = static_cast<char*>(PyMem_Malloc(length > 0 ? length : 1));
    if (storage == nullptr)
        return PyErr_NoMemory();
    PyTypeObject* type = &wrpPye_tyds_ShlBufferView;
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr) {
        PyMem_Free(storage);
        return nullptr;
    }
    if (read_only && length > 0)
        std::memcpy(storage, block, static_cast<size_t>(length));
    else if (length > 0)
        std::memset(storage, 0, static_cast<size_t>(length));
    PyShlBufferView* view = as_view(self);
    view->block = storage;
    view->length = length;
    view->read_only = read_only ? 1 : 0;
    view->released = 0;
    return self;
}

void fn_release_shlbuffer_view(PyObject* obj, void* block, Py_ssize_t count) {
    PyShlBufferView* view = as_view(obj);
    if (!view->read_only && count > 0 && count <= view->length)
        std::memcpy(block, view->block, static_cast<size_t>(count));
    view->released = 1;
}

int wrpPye_blpt_shl_buffer_getbuffer(PyObject* obj, Py_buffer* buffer, int flags) {
    PyShlBufferView* view = as_view(obj);
    if (view->released) {
        PyErr_SetString(PyExc_ValueError, "the buffer view was released when its I/O call ended");
        buffer->obj = nullptr;
        return -1;
    }
    return PyBuffer_FillInfo(buffer, obj, view->block, view->length, view->read_only, flags);
}
