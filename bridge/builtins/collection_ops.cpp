#include "bridge/builtins/collection_ops.h"

#include "bridge/builtins/collection_args.h"

namespace pexalo::builtins {
namespace {

// The new list of `length` elements and `extra` further slots, refusing sizes that do not exist. Its slots
// are filled by managed calls and Python code (building an element, reading the other operand) that may run
// the garbage collector, whose callbacks could find the empty slots through gc.get_objects(): the collector
// is shown the list only once it is whole (`shown`).
PyObject* new_list(Py_ssize_t length, Py_ssize_t extra = 0) {
    if (extra > PY_SSIZE_T_MAX - length)
        return PyErr_NoMemory();
    PyObject* list = PyList_New(length + extra);
    if (list != nullptr)
        PyObject_GC_UnTrack(list);
    return list;
}

PyObject* shown(PyObject* list) {
    PyObject_GC_Track(list);
    return list;
}

void store_copies(PyObject* list, Py_ssize_t i, Py_ssize_t length, Py_ssize_t copies, PyObject* element) {
    if (copies == 0) {
        Py_DECREF(element);
        return;
    }
    for (Py_ssize_t c = 1; c < copies; ++c) {
        Py_INCREF(element);
        PyList_SET_ITEM(list, i + c * length, element);
    }
    PyList_SET_ITEM(list, i, element);
}

PyObject* read_slice(const SeqAccess& seq, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                     Py_ssize_t count) {
    if (count <= 0)
        return PyList_New(0);
    PyObject* list = new_list(count);
    if (!list)
        return nullptr;
    void* handle = handle_of(self);
    for (Py_ssize_t k = 0; k < count; ++k) {
        PyObject* element = seq.get_item_nocheck(handle, int32_t(start + k * step));
        if (!element || PyErr_Occurred()) {
            Py_XDECREF(element);
            Py_DECREF(list);
            if (!PyErr_Occurred())
                set_missing_element_error();
            return nullptr;
        }
        PyList_SET_ITEM(list, k, element);
    }
    return shown(list);
}

[[nodiscard]] bool store_unchecked(const SeqAccess& seq, void* handle, Py_ssize_t position, PyObject* item) {
    VariantArg arg{};
    if (!fn_conv_py_variant_to_clr_variant(item, &arg))
        return false;
    seq.set_item_nocheck(handle, int32_t(position), &arg);
    return !PyErr_Occurred();
}

void set_size_mismatch(Py_ssize_t given, Py_ssize_t count) {
    PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd",
                 given, count);
}

[[nodiscard]] bool store_variant(const void* context, void* handle, Py_ssize_t position, PyObject* item) {
    return store_unchecked(*static_cast<const SeqAccess*>(context), handle, position, item);
}

[[nodiscard]] int assign_slice(const SeqAccess& seq, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                               Py_ssize_t count, PyObject* value) {
    return assign_exact_slice(seq, handle_of(self), start, step, count, value,
                              {store_variant, nullptr, &seq});
}

[[nodiscard]] int delete_slice(const SeqAccess& seq, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                               Py_ssize_t count) {
    if (step > 0) {
        start += (count - 1) * step;
        step = -step;
    }
    if (seq.range_removal_from_lowest && step == -1)
        start = start - count + 1;
    if (start < 0)
        start = 0;
    seq.remove_items(handle_of(self), int32_t(start), int32_t(count), int32_t(step));
    return PyErr_Occurred() ? -1 : 0;
}

void set_removal_unsupported() {
    PyErr_SetString(PyExc_ValueError, "elements removing not supported");
}

void set_bad_key(PyObject* key) {
    PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s",
                 Py_TYPE(key)->tp_name);
}

} // namespace

bool has_sequence_length(PyObject* obj) {
    PySequenceMethods* sq = Py_TYPE(obj)->tp_as_sequence;
    return PySequence_Check(obj) && sq && sq->sq_length;
}

bool read_subscript(const SeqAccess& seq, PyObject* self, PyObject* key, Subscript* out) {
    bool is_index = PyIndex_Check(key);
    if (!is_index && Py_TYPE(key) != &PySlice_Type) {
        set_bad_key(key);
        return false;
    }
    Py_ssize_t index = 0, start = 0, stop = 0, step = 0;
    if (is_index) {
        index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && PyErr_Occurred())
            return false;
    } else if (PySlice_Unpack(key, &start, &stop, &step) < 0) {
        return false;
    }
    Py_ssize_t length = seq.length(self);
    if (length < 0)
        return false;
    if (is_index) {
        *out = Subscript{.is_slice = false, .index = index < 0 ? index + length : index};
        return true;
    }
    Py_ssize_t count = PySlice_AdjustIndices(length, &start, &stop, step);
    if (count <= 1 && !fits_int32(step))
        step = step > 0 ? 1 : -1;
    *out = Subscript{.is_slice = true, .start = start, .step = step, .count = count};
    return true;
}

int assign_exact_slice(const SeqAccess& seq, void* handle, Py_ssize_t start, Py_ssize_t step,
                       Py_ssize_t count, PyObject* value, ItemSink store) {
    if (PyList_CheckExact(value) || PyTuple_CheckExact(value)) {
        PyObject* fast = PySequence_Fast(value, "must assign iterable to extended slice");
        if (!fast)
            return -1;
        Py_ssize_t size = PySequence_Fast_GET_SIZE(fast);
        bool ok = size == count;
        if (!ok)
            set_size_mismatch(size, count);
        // The size is read again on every step: storing may run code that changes a list.
        for (Py_ssize_t i = 0; ok && i < count; ++i) {
            if (i >= PySequence_Fast_GET_SIZE(fast)) {
                PyErr_SetString(PyExc_RuntimeError, "list changed size during iteration");
                ok = false;
                break;
            }
            PyObject* item = Py_NewRef(PySequence_Fast_GET_ITEM(fast, i));
            ok = store.put(store.context, handle, start + i * step, item);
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
    if (managed_source(value, &source)) {
        int32_t done = seq.set_items(handle, &source, int32_t(start), int32_t(count), int32_t(step));
        if (PyErr_Occurred())
            return -1;
        if (done == 1)
            return 0;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(value, i);
        if (!item)
            return -1;
        // The argument record points into the item (a string's characters, a wrapper's handle), so the
        // item is released only once managed code has stored the element.
        bool ok = store.put(store.context, handle, start + i * step, item);
        Py_DECREF(item);
        if (!ok)
            return -1;
    }
    return 0;
}

bool status_ok(int32_t status) {
    if (status == kStatusOk)
        return !PyErr_Occurred();
    if (status == kStatusOutOfRange)
        PyErr_SetString(PyExc_IndexError, "list index out of range");
    else if (!PyErr_Occurred())
        PyErr_Format(PyExc_RuntimeError, "the managed collection failed with status %d", int(status));
    return false;
}

PyObject* none_unless_error() {
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

bool check_index_range(Py_ssize_t index) {
    if (fits_int32(index))
        return true;
    PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the INT32 range", index);
    return false;
}

bool check_count_range(Py_ssize_t count) {
    if (fits_int32(count))
        return true;
    PyErr_Format(PyExc_OverflowError, "the value of 'count' (%zi) is out of the INT32 range", count);
    return false;
}

Py_ssize_t managed_length(int32_t answer) {
    if (answer >= 0)
        return answer;
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_RuntimeError, "the managed collection reported a negative length (%d)",
                     int(answer));
    return -1;
}

void set_missing_element_error() {
    PyErr_SetString(PyExc_ValueError, "the collection was modified during the operation");
}

bool fill_by_index(const SeqAccess* seq, PyObject* self, PyObject* list, Py_ssize_t length,
                   Py_ssize_t copies) {
    void* handle = handle_of(self);
    for (Py_ssize_t i = 0; i < length; ++i) {
        PyObject* element = seq->get_item_nocheck(handle, int32_t(i));
        if (!element || PyErr_Occurred()) {
            Py_XDECREF(element);
            if (!PyErr_Occurred())
                set_missing_element_error();
            return false;
        }
        store_copies(list, i, length, copies, element);
    }
    return true;
}

bool fill_by_iteration(const SeqAccess*, PyObject* self, PyObject* list, Py_ssize_t length,
                       Py_ssize_t copies) {
    PyObject* iterator = PyObject_GetIter(self);
    if (!iterator) {
        if (!PyErr_Occurred())
            set_missing_element_error();
        return false;
    }
    Py_ssize_t taken = 0;
    while (PyObject* element = PyIter_Next(iterator)) {
        if (taken == length) {
            Py_DECREF(element);
            PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
            break;
        }
        store_copies(list, taken++, length, copies, element);
    }
    Py_DECREF(iterator);
    if (!PyErr_Occurred() && taken < length)
        PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
    return !PyErr_Occurred();
}

PyObject* repeat_elements(const ElementReader& reader, PyObject* self, Py_ssize_t count) {
    Py_ssize_t copies = count > 0 ? count : 0;
    Py_ssize_t length = reader.length(self);
    if (length < 0)
        return nullptr;
    // length * copies must not wrap around: a list that large cannot exist.
    if (copies > 0 && length > PY_SSIZE_T_MAX / copies)
        return PyErr_NoMemory();
    PyObject* list = new_list(length * copies);
    if (!list)
        return nullptr;
    if (!reader.fill(reader.seq, self, list, length, copies)) {
        Py_DECREF(list);
        return nullptr;
    }
    return shown(list);
}

PyObject* concat_elements(const ElementReader& reader, PyObject* self, PyObject* other) {
    Py_ssize_t length = reader.length(self);
    if (length < 0)
        return nullptr;
    if (PyList_CheckExact(other) || PyTuple_CheckExact(other)) {
        PyObject* fast = PySequence_Fast(other, "argument must be iterable");
        if (!fast)
            return nullptr;
        Py_ssize_t size = PySequence_Fast_GET_SIZE(fast);
        PyObject* list = new_list(length, size);
        bool ok = list && reader.fill(reader.seq, self, list, length, 1);
        if (ok && PySequence_Fast_GET_SIZE(fast) != size) {
            PyErr_SetString(PyExc_RuntimeError, "list changed size during iteration");
            ok = false;
        }
        for (Py_ssize_t j = 0; ok && j < size; ++j) {
            PyObject* item = PySequence_Fast_GET_ITEM(fast, j);
            Py_INCREF(item);
            PyList_SET_ITEM(list, length + j, item);
        }
        Py_DECREF(fast);
        if (!ok) {
            Py_XDECREF(list);
            return nullptr;
        }
        return shown(list);
    }
    if (has_sequence_length(other)) {
        Py_ssize_t size = PySequence_Size(other);
        if (size < 0)
            return nullptr;
        PyObject* list = new_list(length, size);
        if (!list)
            return nullptr;
        bool ok = reader.fill(reader.seq, self, list, length, 1);
        for (Py_ssize_t j = 0; ok && j < size; ++j) {
            PyObject* item = PySequence_GetItem(other, j);
            ok = item != nullptr;
            if (ok)
                PyList_SET_ITEM(list, length + j, item);
        }
        if (!ok) {
            Py_DECREF(list);
            return nullptr;
        }
        return shown(list);
    }
    if (!PyShlObject_HasIter(other)) {
        PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
        return nullptr;
    }
    PyObject* list = new_list(length);
    if (!list)
        return nullptr;
    if (!reader.fill(reader.seq, self, list, length, 1)) {
        Py_DECREF(list);
        return nullptr;
    }
    shown(list);
    PyObject* iterator = PyObject_GetIter(other);
    if (!iterator) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_ValueError, "argument must be iterable");
        Py_DECREF(list);
        return nullptr;
    }
    while (PyObject* item = PyIter_Next(iterator)) {
        int appended = PyList_Append(list, item);
        Py_DECREF(item);
        if (appended < 0)
            break;
    }
    Py_DECREF(iterator);
    if (PyErr_Occurred()) {
        Py_DECREF(list);
        return nullptr;
    }
    return list;
}

PyObject* seq_item(const SeqAccess& seq, PyObject* self, Py_ssize_t index) {
    if (!check_index_range(index))
        return nullptr;
    PyObject* out = nullptr;
    int32_t status = seq.get_item(handle_of(self), int32_t(index), &out);
    if (!status_ok(status)) {
        Py_XDECREF(out);
        return nullptr;
    }
    if (!out)
        set_missing_element_error();
    return out;
}

int seq_ass_item(const SeqAccess& seq, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (!value && !seq.remove_at) {
        set_removal_unsupported();
        return -1;
    }
    if (!check_index_range(index))
        return -1;
    int32_t status;
    if (value) {
        VariantArg arg{};
        if (!fn_conv_py_variant_to_clr_variant(value, &arg))
            return -1;
        status = seq.set_item(handle_of(self), int32_t(index), &arg);
    } else {
        status = seq.remove_at(handle_of(self), int32_t(index));
    }
    return status_ok(status) ? 0 : -1;
}

PyObject* seq_subscript(const SeqAccess& seq, PyObject* self, PyObject* key) {
    Subscript sub;
    if (!read_subscript(seq, self, key, &sub))
        return nullptr;
    if (!sub.is_slice)
        return seq_item(seq, self, sub.index);
    return read_slice(seq, self, sub.start, sub.step, sub.count);
}

int seq_ass_subscript(const SeqAccess& seq, PyObject* self, PyObject* key, PyObject* value) {
    Subscript sub;
    if (!read_subscript(seq, self, key, &sub))
        return -1;
    if (!sub.is_slice)
        return seq_ass_item(seq, self, sub.index, value);
    if (value)
        return assign_slice(seq, self, sub.start, sub.step, sub.count, value);
    if (!seq.remove_items) {
        set_removal_unsupported();
        return -1;
    }
    return delete_slice(seq, self, sub.start, sub.step, sub.count);
}

int seq_contains(const SeqAccess& seq, PyObject* self, PyObject* value) {
    VariantArg arg{};
    if (!fn_conv_py_variant_to_clr_variant(value, &arg))
        return -1;
    int32_t found = seq.contains(handle_of(self), &arg);
    if (PyErr_Occurred())
        return -1;
    return found != 0;
}

PyObject* seq_contains_method(const SeqAccess& seq, PyObject* self, PyObject* value) {
    int found = seq_contains(seq, self, value);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* seq_count(const SeqAccess& seq, PyObject* self, PyObject* value) {
    VariantArg arg{};
    if (!fn_conv_py_variant_to_clr_variant(value, &arg))
        return nullptr;
    int32_t count = seq.count_of(handle_of(self), &arg);
    if (PyErr_Occurred())
        return nullptr;
    return PyLong_FromLong(count);
}

PyObject* seq_index(const SeqAccess& seq, PyObject* self, PyObject* args) {
    // The value's handle is read once the bounds are converted: their `__index__` may re-initialise it.
    PyObject* value = nullptr;
    Py_ssize_t start = 0, stop = 0;
    if (!PyArg_ParseTuple(args, "O|nn:index", &value, &start, &stop))
        return nullptr;
    if (!check_index_range(start) || !check_index_range(stop))
        return nullptr;
    VariantArg arg{};
    if (!variant_arg(value, &arg))
        return nullptr;
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    int32_t position =
        seq.index_by(handle_of(self), given >= 2, int32_t(start), given >= 3, int32_t(stop), &arg);
    if (PyErr_Occurred())
        return nullptr;
    if (position < 0) {
        PyErr_SetString(PyExc_ValueError, "value is not in list");
        return nullptr;
    }
    return PyLong_FromLong(position);
}

PyObject* seq_sort(const SeqAccess& seq, PyObject* self, PyObject* args, PyObject* kwds) {
    static const char* keywords[] = {"key", "reverse", nullptr};
    PyObject* key = nullptr;
    int reverse = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|Op:sort", const_cast<char**>(keywords), &key, &reverse))
        return nullptr;
    if (key && key != Py_None) {
        PyErr_SetString(PyExc_ValueError, "custom sorting key is not supported");
        return nullptr;
    }
    seq.sort(handle_of(self), reverse ? 1 : 0);
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* seq_reverse(const SeqAccess& seq, PyObject* self) {
    seq.reverse(handle_of(self));
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

} // namespace pexalo::builtins
