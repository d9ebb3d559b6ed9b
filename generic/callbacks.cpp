// The typed callbacks through which managed code reads Python iterators, lists and sequences of one element
// type: each element is converted straight into its managed form by the element's own converter. Length,
// iteration, removal by index and clearing are element-independent and stay in the untyped tables.
#include "bridge/callbacks/collections.h"
#include "bridge/core/interned.h"
#include "bridge/startup/handover.h"
#include "generic/units.h"

namespace pexalo::generic {
namespace {

namespace abi = pexalo::abi::generic;

int32_t index_failure() {
    return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1;
}

template <class E> bool convert_into(PyObject* item, typename E::In* element) {
    E::reset(*element);
    return E::to_managed(item, element) != 0;
}

// An iterator step: 0 with the element and the item's reference handed over, 1 exhausted, 2 error.
template <class E> int32_t iter_next(PyObject* iterator, PyObject** item, typename E::In* element) {
    PyObject* next = PyIter_Next(iterator);
    if (next == nullptr)
        return PyErr_Occurred() ? 2 : 1;
    if (!convert_into<E>(next, element)) {
        Py_DECREF(next);
        return 2;
    }
    *item = next;
    return 0;
}

// A list item, kept alive as the untyped list callback keeps it: its conversion may run Python code that
// takes it out of the list. No counting from the end.
template <class E> int32_t list_get_item(PyObject* list, int32_t index, typename E::In* element) {
    PyObject* item = PyList_GetItem(list, index);
    if (item == nullptr)
        return index_failure();
    Py_INCREF(item);
    if (!convert_into<E>(item, element)) {
        Py_DECREF(item);
        return -1;
    }
    fn_keep_fetched_item(item);
    return 0;
}

// A sequence item: its new reference goes to managed code with the element.
template <class E>
int32_t seq_get_item(PyObject* sequence, int32_t index, PyObject** item, typename E::In* element) {
    PyObject* got = PySequence_GetItem(sequence, index);
    if (got == nullptr)
        return index_failure();
    if (!convert_into<E>(got, element)) {
        Py_DECREF(got);
        return -1;
    }
    *item = got;
    return 0;
}

int32_t string_list_add(PyObject* list, PyObject* item) {
    int appended = PyList_Append(list, item);
    Py_DECREF(item);
    return appended < 0 ? -1 : 0;
}

// 1 removed, 0 not in the list (its ValueError cleared), -1 any other failure.
int32_t string_list_remove(PyObject* list, PyObject* item) {
    PyObject* result = PyObject_CallMethodOneArg(list, PyWrpIdList_Remove, item);
    Py_DECREF(item);
    if (result != nullptr) {
        Py_DECREF(result);
        return 1;
    }
    if (!PyErr_ExceptionMatches(PyExc_ValueError))
        return -1;
    PyErr_Clear();
    return 0;
}

// A null item comes only with the error of managed code's own failed conversion.
int32_t string_seq_index_of(PyObject* sequence, PyObject* item) {
    if (item == nullptr)
        return -2;
    return fn_clbk_oseq_index_of(sequence, item);
}

template <class E> const abi::PyIterTable<E> iter_table{iter_next<E>};
template <class E> const abi::PyListTable<E> list_table{list_get_item<E>};
template <class E> const abi::PySeqTable<E> seq_table{seq_get_item<E>};

const abi::PyStringListTable string_list_table{
    list_get_item<StringElement>, fn_clbk_olist_set_item, string_list_add,       fn_clbk_olist_insert,
    string_list_remove,           fn_clbk_olist_contains, fn_clbk_olist_index_of};
const abi::PyStringSeqTable string_seq_table{seq_get_item<StringElement>, fn_clbk_oseq_contains,
                                             string_seq_index_of};

template <class Table> void** slots(const Table& table) {
    return reinterpret_cast<void**>(const_cast<Table*>(&table));
}

// In the order managed code reads them (abi::GenericTable).
void** all_tables[abi::GenericTableCount] = {
    slots(iter_table<SVGTransformElement>),
    slots(list_table<CSSValueElement>),
    slots(iter_table<CSSValueElement>),
    slots(list_table<IInterpolationColorElement>),
    slots(iter_table<SVGPathSegElement>),
    slots(list_table<SVGDocumentElement>),
    slots(list_table<DoubleElement>),
    slots(iter_table<PointFElement>),
    slots(list_table<PointFElement>),
    slots(list_table<ObjectElement>),
    slots(list_table<FloatElement>),
    slots(iter_table<StringElement>),
    slots(string_list_table),
    slots(seq_table<CSSValueElement>),
    slots(seq_table<IInterpolationColorElement>),
    slots(seq_table<SVGDocumentElement>),
    slots(seq_table<DoubleElement>),
    slots(seq_table<PointFElement>),
    slots(seq_table<ObjectElement>),
    slots(seq_table<FloatElement>),
    slots(string_seq_table),
};

} // namespace
} // namespace pexalo::generic

void*** get_all_pygn_generic_callbacks() {
    return pexalo::generic::all_tables;
}

namespace pexalo::handover {
void*** generic_callbacks() {
    return get_all_pygn_generic_callbacks();
}
} // namespace pexalo::handover
