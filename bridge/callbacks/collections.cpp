#include "bridge/callbacks/collections.h"

#include "bridge/builtins/array.h"
#include "bridge/builtins/list.h"

#include "bridge/convert/variant.h"
#include "bridge/core/args.h"
#include "bridge/core/interned.h"
#include "bridge/objects/clr_object.h"
#include "bridge/startup/handover.h"

namespace {

// 32-bit form of a length, or -1 with OverflowError (or the error that made `length` negative).
int32_t length32(Py_ssize_t length) {
    if (length > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, "the value of 'length' (%zi) is out of the INT32 range", length);
        return -1;
    }
    return static_cast<int32_t>(length);
}

// -2 when the pending error is an IndexError, else -1.
int32_t index_failure() {
    return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1;
}

// Calls `list.<name>(item)`; the item is consumed. A new reference or NULL.
PyObject* call_with_item(PyObject* list, PyObject* name, PyObject* item) {
    PyObject* result = PyObject_CallMethodOneArg(list, name, item);
    Py_DECREF(item);
    return result;
}

// Item i of a sequence, with IndexError "item is null" when the access failed without an error.
PyObject* sequence_item(PyObject* sequence, Py_ssize_t i) {
    PyObject* item = PySequence_GetItem(sequence, i);
    if (item == nullptr && !PyErr_Occurred())
        PyErr_SetString(PyExc_IndexError, "item is null");
    return item;
}

// 1 equal, 0 not, -1 error; item i is released.
[[nodiscard]] int equal_at(PyObject* sequence, Py_ssize_t i, PyObject* item) {
    PyObject* candidate = sequence_item(sequence, i);
    if (candidate == nullptr)
        return -1;
    int equal = PyObject_RichCompareBool(candidate, item, Py_EQ);
    Py_DECREF(candidate);
    return equal;
}

} // namespace

// An item handed to managed code stays alive until the next one is fetched on this thread: managed code
// reads the value it describes at once, a sequence may make a new object per access, and the Python code
// that converting a list item may run can take the item out of its list. It is kept in the thread state's
// dictionary, which the interpreter clears, holding its lock, when the thread's state goes.
void fn_keep_fetched_item(PyObject* item) {
    PyObject* slots = PyThreadState_GetDict();
    // Were the item not stored (no memory), it is kept for good rather than let go while it may be read.
    if (slots == nullptr) {
        PyErr_Clear();
        return;
    }
    // Letting go of the item kept before may run Python (its __del__) that has items of other lists fetched
    // and kept meanwhile: the slot is emptied first, each item it held let go of in turn, so that nothing
    // run here replaces, and so releases, the item that managed code is about to read.
    while (PyObject* before = PyDict_GetItemWithError(slots, PyWrpIdThread_FetchedItem)) {
        Py_INCREF(before);
        int removed = PyDict_DelItem(slots, PyWrpIdThread_FetchedItem);
        Py_DECREF(before);
        if (removed < 0)
            break;
    }
    if (PyErr_Occurred() || PyDict_SetItem(slots, PyWrpIdThread_FetchedItem, item) < 0) {
        PyErr_Clear();
        return;
    }
    Py_DECREF(item);
}

extern "C" {

int32_t fn_clbk_iter_next(PyObject* iterator, PyObject** item, VariantArg* value) {
    PyObject* next = PyIter_Next(iterator);
    if (next == nullptr)
        return PyErr_Occurred() ? 2 : 1;
    if (!fn_conv_py_variant_to_clr_variant(next, value)) {
        Py_DECREF(next);
        return 2;
    }
    *item = next;
    return 0;
}

int32_t fn_clbk_ucol_list_length(PyObject* list) {
    return length32(PyList_Size(list));
}
int64_t fn_clbk_ucol_list_longlength(PyObject* list) {
    return PyList_Size(list);
}
int32_t fn_clbk_ucol_sequence_length(PyObject* sequence) {
    return length32(PySequence_Size(sequence));
}
int64_t fn_clbk_ucol_sequence_longlength(PyObject* sequence) {
    return PySequence_Size(sequence);
}
int32_t fn_clbk_ucol_object_length(PyObject* object) {
    return length32(PyObject_Size(object));
}

int32_t fn_clbk_ucol_remove_at(PyObject* list, int32_t index) {
    PyObject* position = PyLong_FromLong(index);
    if (position == nullptr)
        return -1;
    PyObject* popped = call_with_item(list, PyWrpIdList_Pop, position);
    if (popped == nullptr)
        return index_failure();
    Py_DECREF(popped);
    return 0;
}

int32_t fn_clbk_ucol_clear(PyObject* list) {
    PyObject* result = PyObject_CallMethodNoArgs(list, PyWrpIdList_Clear);
    if (result == nullptr)
        return -1;
    Py_DECREF(result);
    return 0;
}

PyObject* fn_clbk_ucol_get_enumerator(PyObject* iterable) {
    PyObject* iterator = Py_TYPE(iterable)->tp_iter != nullptr ? Py_TYPE(iterable)->tp_iter(iterable)
                                                               : PyObject_GetIter(iterable);
    if (iterator != nullptr && pexalo_iter_check(iterator))
        return iterator;
    if (iterator == nullptr && PyErr_Occurred())
        return nullptr;
    Py_XDECREF(iterator);
    PyErr_Format(PyExc_TypeError, "No iterator in '%s'", Py_TYPE(iterable)->tp_name);
    return nullptr;
}

PyObject** fn_clbk_ucol_create_fast_longlist(int64_t count, PyObject** list) {
    *list = nullptr;
    if (count < 0) {
        PyErr_BadInternalCall();
        return nullptr;
    }
    PyObject* made = PyList_New(static_cast<Py_ssize_t>(count));
    if (made == nullptr)
        return nullptr;
    // None in every slot until managed code sets it: making an item may run Python code, which can reach
    // the list through the collector before every slot is set.
    PyObject** items = reinterpret_cast<PyListObject*>(made)->ob_item;
    for (int64_t i = 0; i < count; ++i)
        items[i] = Py_NewRef(Py_None);
    *list = made;
    return count == 0 ? nullptr : items;
}

PyObject** fn_clbk_ucol_create_fast_list(int32_t count, PyObject** list) {
    return fn_clbk_ucol_create_fast_longlist(count, list);
}

int32_t fn_clbk_ucol_get_unicode_bytes(PyObject* str, PyObject** owner, int32_t* count,
                                       const char16_t** units) {
    if (!PyUnicode_Check(str)) {
        PyErr_Format(PyExc_TypeError, "can't build Char from '%s'", Py_TYPE(str)->tp_name);
        return 0;
    }
    if (pexalo_unicode_ready(str) < 0) {
        PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
        return 0;
    }
    PyObject* encoded = PyUnicode_AsUTF16String(str); // a byte-order mark, then native order
    if (encoded == nullptr) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_TypeError, "cannot convert unicode object to byte string");
        return 0;
    }
    if (!PyBytes_Check(encoded)) {
        PyErr_Format(PyExc_TypeError, "converted string must be bytes-like object, not '%s'",
                     Py_TYPE(encoded)->tp_name);
        Py_DECREF(encoded);
        return 0;
    }
    int32_t unit_count = length32((PyBytes_GET_SIZE(encoded) - 2) / 2);
    if (unit_count < 0) {
        Py_DECREF(encoded);
        return 0;
    }
    *owner = encoded;
    *count = unit_count;
    *units = reinterpret_cast<const char16_t*>(PyBytes_AS_STRING(encoded) + 2);
    return 1;
}

int32_t fn_clbk_olist_get_item(PyObject* list, int32_t index, VariantArg* value) {
    PyObject* item = PyList_GetItem(list, index); // borrowed; a negative index is out of range
    if (item == nullptr)
        return index_failure();
    Py_INCREF(item);
    if (!fn_conv_py_variant_to_clr_variant(item, value)) {
        Py_DECREF(item);
        return -1;
    }
    fn_keep_fetched_item(item);
    return 0;
}

int32_t fn_clbk_olist_set_item(PyObject* list, int32_t index, PyObject* item) {
    // The store takes the item over, also when it fails.
    return PyList_SetItem(list, index, item) < 0 ? index_failure() : 0;
}

int32_t fn_clbk_olist_add(PyObject* list, PyObject* item) {
    int appended = PyList_Append(list, item);
    Py_DECREF(item);
    return appended < 0 ? -1 : length32(PyList_GET_SIZE(list));
}

int32_t fn_clbk_olist_insert(PyObject* list, int32_t index, PyObject* item) {
    int inserted = PyList_Insert(list, index, item);
    Py_DECREF(item);
    return inserted < 0 ? index_failure() : 0;
}

int32_t fn_clbk_olist_remove(PyObject* list, PyObject* item) {
    PyObject* result = call_with_item(list, PyWrpIdList_Remove, item);
    if (result == nullptr)
        return -1;
    Py_DECREF(result);
    return 0;
}

int32_t fn_clbk_olist_contains(PyObject* list, PyObject* item) {
    PyObject* result = call_with_item(list, PyWrpIdList_Index, item);
    if (result != nullptr) {
        Py_DECREF(result);
        return 1;
    }
    if (!PyErr_ExceptionMatches(PyExc_ValueError))
        return -1;
    PyErr_Clear();
    return 0;
}

int32_t fn_clbk_olist_index_of(PyObject* list, PyObject* item) {
    PyObject* result = call_with_item(list, PyWrpIdList_Index, item);
    if (result == nullptr) {
        if (!PyErr_ExceptionMatches(PyExc_ValueError))
            return -2;
        PyErr_Clear();
        return -1;
    }
    Py_ssize_t index = 0;
    int converted = fn_conv_py_obj_to_ssize_t(result, &index);
    Py_DECREF(result);
    if (!converted)
        return -2;
    if (index < INT32_MIN || index > INT32_MAX) { // a list subclass's `index` may answer anything
        PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the INT32 range", index);
        return -2;
    }
    return static_cast<int32_t>(index);
}

void fn_clbk_olist_set_fast_item(PyObject** items, int32_t index, PyObject* item) {
    Py_XSETREF(items[index], item);
}

// New wrappers of managed collections; the type's creation runs its readiness check, and a failure frees
// the handle.
PyObject* fn_clbk_olist_write_clr_ilist(void* handle) {
    return fn_py_clr_type_generic_new(handle, &wrpPye_tyds_IListWrapper);
}
PyObject* fn_clbk_olist_write_clr_arrlist(void* handle) {
    return fn_py_clr_type_generic_new(handle, &wrpPye_tyds_ArrListWrapper);
}
PyObject* fn_clbk_olist_write_clr_array(void* handle) {
    return fn_py_clr_type_generic_new(handle, &wrpPye_tyds_ArrayWrapper);
}

int32_t fn_clbk_oseq_get_item(PyObject* sequence, int32_t index, VariantArg* value) {
    PyObject* item = PySequence_GetItem(sequence, index);
    if (item == nullptr)
        return index_failure();
    if (!fn_conv_py_variant_to_clr_variant(item, value)) {
        Py_DECREF(item);
        return -1;
    }
    fn_keep_fetched_item(item);
    return 0;
}

int32_t fn_clbk_oseq_contains(PyObject* sequence, PyObject* item) {
    int32_t result = 0;
    for (Py_ssize_t i = 0;; ++i) {
        Py_ssize_t length = PySequence_Size(sequence); // afresh: a comparison may change the sequence
        if (length < 0) {
            result = -1;
            break;
        }
        if (i >= length)
            break;
        int equal = equal_at(sequence, i, item);
        if (equal != 0) {
            result = equal;
            break;
        }
    }
    Py_DECREF(item);
    return result;
}

int32_t fn_clbk_oseq_index_of(PyObject* sequence, PyObject* item) {
    Py_ssize_t length = PySequence_Size(sequence);
    Py_ssize_t found = length < 0 ? -2 : -1;
    for (Py_ssize_t i = 0; i < length; ++i) {
        int equal = equal_at(sequence, i, item);
        if (equal < 0) {
            found = -2;
            break;
        }
        if (equal > 0) {
            found = i;
            break;
        }
    }
    Py_DECREF(item);
    if (found > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the INT32 range", found);
        return -2;
    }
    return static_cast<int32_t>(found);
}

} // extern "C"

namespace {

const pexalo::abi::PyIterCallbacks iter_table = {fn_clbk_iter_next};

const pexalo::abi::PyUntypedCollectionCallbacks ucol_table = {
    fn_clbk_ucol_list_length,       fn_clbk_ucol_list_longlength,
    fn_clbk_ucol_remove_at,         fn_clbk_ucol_clear,
    fn_clbk_ucol_sequence_length,   fn_clbk_ucol_sequence_longlength,
    fn_clbk_ucol_get_enumerator,    fn_clbk_ucol_object_length,
    fn_clbk_ucol_create_fast_list,  fn_clbk_ucol_create_fast_longlist,
    fn_clbk_ucol_get_unicode_bytes,
};

const pexalo::abi::PyObjectListCallbacks olist_table = {
    fn_clbk_olist_get_item,
    fn_clbk_olist_set_item,
    fn_clbk_olist_add,
    fn_clbk_olist_insert,
    fn_clbk_olist_remove,
    fn_clbk_olist_contains,
    fn_clbk_olist_index_of,
    fn_clbk_olist_set_fast_item,
    fn_clbk_olist_write_clr_ilist,
    fn_clbk_olist_write_clr_arrlist,
    fn_clbk_olist_write_clr_array,
};

const pexalo::abi::PyObjectSequenceCallbacks oseq_table = {fn_clbk_oseq_get_item, fn_clbk_oseq_contains,
                                                           fn_clbk_oseq_index_of};

template <class Table> void** as_slots(const Table& table) {
    return reinterpret_cast<void**>(const_cast<Table*>(&table));
}

} // namespace

namespace pexalo::handover {
void** iter_callbacks() {
    return as_slots(iter_table);
}
void** ucol_callbacks() {
    return as_slots(ucol_table);
}
void** olist_callbacks() {
    return as_slots(olist_table);
}
void** oseq_callbacks() {
    return as_slots(oseq_table);
}
} // namespace pexalo::handover
