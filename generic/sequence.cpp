#include "generic/sequence.h"

#include "bridge/builtins/enumerable.h"
#include "bridge/core/markers.h"

namespace pexalo::generic {

using builtins::check_count_range;
using builtins::check_index_range;
using builtins::handle_of;
using builtins::SeqAccess;

namespace {

bool has_sequence_length(PyObject* obj) {
    PySequenceMethods* sq = Py_TYPE(obj)->tp_as_sequence;
    return PySequence_Check(obj) && sq != nullptr && sq->sq_length != nullptr;
}

void set_size_mismatch(Py_ssize_t given, Py_ssize_t count) {
    PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd",
                 given, count);
}

// The status of a checked entry point: 0 is success unless an error is pending.
bool status_ok(int32_t status) {
    if (status == builtins::kStatusOk)
        return !PyErr_Occurred();
    if (status == builtins::kStatusOutOfRange)
        PyErr_SetString(PyExc_IndexError, "list index out of range");
    else if (!PyErr_Occurred())
        PyErr_Format(PyExc_RuntimeError, "the managed collection failed with status %d", int(status));
    return false;
}

// A slice step matters only when two elements or more are covered; then it fits in 32 bits.
Py_ssize_t narrow_step(Py_ssize_t step, Py_ssize_t count) {
    if (count <= 1 && !builtins::fits_int32(step))
        return step > 0 ? 1 : -1;
    return step;
}

// Slice assignment of exactly as many values as the slice covers.
int assign_slice(const SeqAccess& seq, const ElementOps& ops, PyObject* self, Py_ssize_t start,
                 Py_ssize_t step, Py_ssize_t count, PyObject* value) {
    void* handle = handle_of(self);
    if (PyList_CheckExact(value) || PyTuple_CheckExact(value)) {
        PyObject* fast = PySequence_Fast(value, "must assign iterable to extended slice");
        if (fast == nullptr)
            return -1;
        Py_ssize_t size = PySequence_Fast_GET_SIZE(fast);
        bool ok = size == count;
        if (!ok)
            set_size_mismatch(size, count);
        for (Py_ssize_t i = 0; ok && i < count; ++i) {
            // Storing may run Python code that shrinks a list: read its size again on every step.
            if (i >= PySequence_Fast_GET_SIZE(fast)) {
                PyErr_SetString(PyExc_RuntimeError, "list changed size during iteration");
                ok = false;
                break;
            }
            PyObject* item = Py_NewRef(PySequence_Fast_GET_ITEM(fast, i));
            ok = ops.set_item_nocheck(handle, int32_t(start + i * step), item);
            Py_DECREF(item);
        }
        Py_DECREF(fast);
        return ok ? 0 : -1;
    }
    if (!has_sequence_length(value)) {
        PyErr_SetString(PyExc_TypeError, "must assign iterable to extended slice");
        return -1;
    }
    Py_ssize_t size = PySequence_Size(value);
    if (size < 0)
        return -1;
    if (size != count) {
        set_size_mismatch(size, count);
        return -1;
    }
    VariantArg source{};
    if (builtins::managed_source(value, &source)) {
        int32_t done = seq.set_items(handle, &source, int32_t(start), int32_t(count), int32_t(step));
        if (PyErr_Occurred())
            return -1;
        if (done == 1)
            return 0;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(value, i);
        if (item == nullptr)
            return -1;
        // The carrier points into the item (a string's characters, a wrapper's handle), so the item is
        // released only once managed code has stored the element.
        bool ok = ops.set_item_nocheck(handle, int32_t(start + i * step), item);
        Py_DECREF(item);
        if (!ok)
            return -1;
    }
    return 0;
}

bool append_item(const ElementOps& ops, void* handle, PyObject* item) {
    return ops.add(handle, item);
}

bool extend_from_fast(const ElementOps& ops, void* handle, PyObject* iterable) {
    PyObject* fast = PySequence_Fast(iterable, "argument must be iterable");
    if (fast == nullptr)
        return false;
    bool ok = true;
    for (Py_ssize_t i = 0; ok && i < PySequence_Fast_GET_SIZE(fast); ++i) {
        PyObject* item = Py_NewRef(PySequence_Fast_GET_ITEM(fast, i));
        ok = append_item(ops, handle, item);
        Py_DECREF(item);
    }
    Py_DECREF(fast);
    return ok;
}

bool extend_from_sequence(const ElementOps& ops, void* handle, PyObject* sequence) {
    Py_ssize_t size = PySequence_Size(sequence);
    if (size < 0)
        return !PyErr_Occurred();
    for (Py_ssize_t i = 0; i < size; ++i) {
        PyObject* item = PySequence_GetItem(sequence, i);
        if (item == nullptr)
            return false;
        bool ok = append_item(ops, handle, item);
        Py_DECREF(item);
        if (!ok)
            return false;
    }
    return true;
}

bool extend_from_iterator(const ElementOps& ops, void* handle, PyObject* iterable) {
    if (!PyShlObject_HasIter(iterable)) {
        PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
        return false;
    }
    PyObject* iterator = PyObject_GetIter(iterable);
    if (iterator == nullptr) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_ValueError, "argument must be iterable");
        return false;
    }
    while (PyObject* item = PyIter_Next(iterator)) {
        bool ok = append_item(ops, handle, item);
        Py_DECREF(item);
        if (!ok)
            break;
    }
    Py_DECREF(iterator);
    return !PyErr_Occurred();
}

bool extend(const ElementOps& ops, PyObject* self, PyObject* iterable) {
    void* handle = handle_of(self);
    int kind = 0;
    if (fn_is_this_module_clr_instance(iterable, &kind) ||
        fn_is_instance_has_host_markattr(iterable, &kind)) {
        VariantArg other{kind, handle_of(iterable)};
        int32_t done = ops.inplace_concat(handle, &other);
        if (PyErr_Occurred())
            return false;
        if (done == 1)
            return true;
    }
    if (PyList_CheckExact(iterable) || PyTuple_CheckExact(iterable))
        return extend_from_fast(ops, handle, iterable);
    if (has_sequence_length(iterable))
        return extend_from_sequence(ops, handle, iterable);
    return extend_from_iterator(ops, handle, iterable);
}

} // namespace

PyObject* none_unless_error() {
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

Py_ssize_t length_of(int32_t answer) {
    return builtins::managed_length(answer);
}

int typed_ass_item(const SeqAccess& seq, const ElementOps& ops, PyObject* self, Py_ssize_t index,
                   PyObject* value) {
    if (value == nullptr)
        return builtins::seq_ass_item(seq, self, index, nullptr);
    if (!check_index_range(index))
        return -1;
    int32_t status = 0;
    if (!ops.set_item(handle_of(self), int32_t(index), value, &status))
        return -1;
    return status_ok(status) ? 0 : -1;
}

int typed_ass_subscript(const SeqAccess& seq, const ElementOps& ops, PyObject* self, PyObject* key,
                        PyObject* value) {
    if (value == nullptr)
        return builtins::seq_ass_subscript(seq, self, key, nullptr);
    Py_ssize_t length = seq.length(self);
    if (length < 0)
        return -1;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && PyErr_Occurred())
            return -1;
        if (index < 0)
            index += length;
        return typed_ass_item(seq, ops, self, index, value);
    }
    if (Py_TYPE(key) != &PySlice_Type) {
        PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s",
                     Py_TYPE(key)->tp_name);
        return -1;
    }
    Py_ssize_t start = 0, stop = 0, step = 0;
    if (PySlice_Unpack(key, &start, &stop, &step) < 0)
        return -1;
    Py_ssize_t count = PySlice_AdjustIndices(length, &start, &stop, step);
    return assign_slice(seq, ops, self, start, narrow_step(step, count), count, value);
}

int typed_contains(const ElementOps& ops, PyObject* self, PyObject* value) {
    int32_t found = 0;
    if (!ops.contains(handle_of(self), value, &found))
        return -1;
    return found != 0;
}

PyObject* typed_contains_method(const ElementOps& ops, PyObject* self, PyObject* value) {
    int found = typed_contains(ops, self, value);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* typed_count(const ElementOps& ops, PyObject* self, PyObject* value) {
    int32_t count = 0;
    if (!ops.count_of(handle_of(self), value, &count))
        return nullptr;
    return PyLong_FromLong(count);
}

bool index_bounds_fit(Py_ssize_t start, Py_ssize_t stop) {
    return check_index_range(start) && check_index_range(stop);
}

PyObject* typed_index_result(int32_t position) {
    if (PyErr_Occurred())
        return nullptr;
    if (position < 0) {
        PyErr_SetString(PyExc_ValueError, "value is not in list");
        return nullptr;
    }
    return PyLong_FromLong(position);
}

PyObject* typed_append(const ElementOps& ops, PyObject* self, PyObject* value) {
    if (!ops.add(handle_of(self), value))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* typed_remove(const ElementOps& ops, PyObject* self, PyObject* value) {
    int32_t removed = 0;
    if (!ops.remove(handle_of(self), value, &removed))
        return nullptr;
    if (removed == 0) {
        PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* typed_extend(const ElementOps& ops, PyObject* self, PyObject* iterable) {
    if (!extend(ops, self, iterable))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* typed_inplace_concat(const ElementOps& ops, PyObject* self, PyObject* other) {
    if (!extend(ops, self, other))
        return nullptr;
    return Py_NewRef(self);
}

PyObject* typed_inplace_repeat(const ElementOps& ops, PyObject* self, Py_ssize_t count) {
    if (!check_count_range(count))
        return nullptr;
    ops.inplace_repeat(handle_of(self), int32_t(count));
    if (PyErr_Occurred())
        return nullptr;
    return Py_NewRef(self);
}

PyObject* typed_insert_result(const ElementOps& ops, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (!check_index_range(index))
        return nullptr;
    if (!ops.insert(handle_of(self), int32_t(index), value))
        return nullptr;
    Py_RETURN_NONE;
}

} // namespace pexalo::generic
