#include "bridge/builtins/list_ops.h"

#include "bridge/builtins/collection_args.h"
namespace pexalo::builtins {
namespace {

[[nodiscard]] bool add_item(const ListAccess& list, void* handle, PyObject* item) {
    VariantArg arg{};
    if (!fn_conv_py_variant_to_clr_variant(item, &arg))
        return false;
    list.add(handle, &arg);
    return !PyErr_Occurred();
}

[[nodiscard]] bool put_variant(const void* context, void* handle, Py_ssize_t, PyObject* item) {
    return add_item(*static_cast<const ListAccess*>(context), handle, item);
}

// Array lists make room for `count` more items before they are added one by one.
[[nodiscard]] bool reserve(const void* context, void* handle, Py_ssize_t count) {
    const ListAccess& list = *static_cast<const ListAccess*>(context);
    if (!list.ensure_capacity)
        return true;
    if (!fits_int32(count)) {
        PyErr_Format(PyExc_OverflowError, "the value of 'length' (%zi) is out of the INT32 range", count);
        return false;
    }
    list.ensure_capacity(handle, int32_t(count));
    return !PyErr_Occurred();
}

[[nodiscard]] bool reserve_for(const ItemSink& add, void* handle, Py_ssize_t count) {
    return add.reserve == nullptr || add.reserve(add.context, handle, count);
}

[[nodiscard]] bool extend_from_fast(void* handle, PyObject* other, const ItemSink& add) {
    PyObject* fast = PySequence_Fast(other, "argument must be iterable");
    if (!fast)
        return false;
    bool ok = reserve_for(add, handle, PySequence_Fast_GET_SIZE(fast));
    // The size is read again on every step: adding may run code that changes a list.
    for (Py_ssize_t i = 0; ok && i < PySequence_Fast_GET_SIZE(fast); ++i) {
        PyObject* item = Py_NewRef(PySequence_Fast_GET_ITEM(fast, i));
        ok = add.put(add.context, handle, -1, item);
        Py_DECREF(item);
    }
    Py_DECREF(fast);
    return ok;
}

[[nodiscard]] bool extend_from_sequence(void* handle, PyObject* other, const ItemSink& add) {
    Py_ssize_t size = PySequence_Size(other);
    if (size < 0 || !reserve_for(add, handle, size))
        return false;
    for (Py_ssize_t i = 0; i < size; ++i) {
        PyObject* item = PySequence_GetItem(other, i);
        if (!item)
            return false;
        bool ok = add.put(add.context, handle, -1, item);
        Py_DECREF(item);
        if (!ok)
            return false;
    }
    return true;
}

[[nodiscard]] bool extend_from_iterator(void* handle, PyObject* other, const ItemSink& add) {
    PyObject* iterator = PyObject_GetIter(other);
    if (!iterator) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_ValueError, "argument must be iterable");
        return false;
    }
    while (PyObject* item = PyIter_Next(iterator)) {
        bool ok = add.put(add.context, handle, -1, item);
        Py_DECREF(item);
        if (!ok)
            break;
    }
    Py_DECREF(iterator);
    return !PyErr_Occurred();
}

[[nodiscard]] bool extend(const ListAccess& list, PyObject* self, PyObject* other) {
    void* handle = handle_of(self);
    VariantArg source{};
    if (managed_source(other, &source)) {
        int32_t done = list.inplace_concat(handle, &source);
        if (PyErr_Occurred())
            return false;
        if (done == 1)
            return true;
    }
    return append_python_items(handle, other, {put_variant, reserve, &list});
}

} // namespace

bool append_python_items(void* handle, PyObject* other, ItemSink add) {
    if (PyList_CheckExact(other) || PyTuple_CheckExact(other))
        return extend_from_fast(handle, other, add);
    if (has_sequence_length(other))
        return extend_from_sequence(handle, other, add);
    if (PyShlObject_HasIter(other))
        return extend_from_iterator(handle, other, add);
    PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
    return false;
}

PyObject* list_append(const ListAccess& list, PyObject* self, PyObject* value) {
    if (!add_item(list, handle_of(self), value))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* list_insert(const ListAccess& list, PyObject* self, PyObject* args) {
    Py_ssize_t index = 0;
    VariantArg arg{};
    if (!PyArg_ParseTuple(args, "nO&:insert", &index, variant_arg, &arg))
        return nullptr;
    if (!check_index_range(index))
        return nullptr;
    list.insert(handle_of(self), int32_t(index), &arg);
    return none_unless_error();
}

PyObject* list_extend(const ListAccess& list, PyObject* self, PyObject* other) {
    if (!extend(list, self, other))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* list_remove(const ListAccess& list, PyObject* self, PyObject* value) {
    VariantArg arg{};
    if (!fn_conv_py_variant_to_clr_variant(value, &arg))
        return nullptr;
    int32_t removed = list.remove(handle_of(self), &arg);
    if (PyErr_Occurred())
        return nullptr;
    if (!removed) {
        PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* list_pop(const ListAccess& list, PyObject* self, PyObject* args) {
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (!fn_check_args_count(given, "pop", 0, 1))
        return nullptr;
    // None leaves the index at 0, as it always has.
    Py_ssize_t index = 0;
    if (given == 1 && !fn_conv_py_optional_to_ssize_t(args, &index))
        return nullptr;
    if (!check_index_range(index))
        return nullptr;
    PyObject* out = nullptr;
    int32_t status = list.pop(handle_of(self), int32_t(given), int32_t(index), &out);
    if (status == kStatusOk && out && !PyErr_Occurred())
        return out;
    Py_XDECREF(out);
    if (status == kStatusOutOfRange) {
        PyErr_SetString(PyExc_IndexError, "pop index out of range");
    } else if (status == kStatusEmpty) {
        PyErr_SetString(PyExc_IndexError, "pop from empty list");
    } else if (!PyErr_Occurred()) {
        set_missing_element_error();
    }
    return nullptr;
}

PyObject* list_clear(const ListAccess& list, PyObject* self) {
    list.clear(handle_of(self));
    return none_unless_error();
}

PyObject* list_inplace_concat(const ListAccess& list, PyObject* self, PyObject* other) {
    if (!extend(list, self, other))
        return nullptr;
    return Py_NewRef(self);
}

PyObject* list_inplace_repeat(const ListAccess& list, PyObject* self, Py_ssize_t count) {
    if (!check_count_range(count))
        return nullptr;
    list.inplace_repeat(handle_of(self), int32_t(count));
    if (PyErr_Occurred())
        return nullptr;
    return Py_NewRef(self);
}

} // namespace pexalo::builtins
