// IList and ArrayList: the hosts of their support types, their readiness, their wrapper types, the list
// protocol functions (also used by the collection base wrapper) and their parameter converters.
#pragma once

#include "bridge/abi/collection_tables.h"
#include "bridge/builtins/frame.h"

class PyHost_ph_IList : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_IList* get_instance();

    int32_t sq_getitem(void* h, int32_t i, PyObject** out) const {
        return call<pexalo::abi::CollGetItemFn>(0)(h, i, out);
    }
    PyObject* sq_getitem_nocheck(void* h, int32_t i) const {
        return call<pexalo::abi::CollGetItemNoCheckFn>(1)(h, i);
    }
    int32_t sq_setitem(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(2)(h, i, v);
    }
    int32_t sq_setitem_nocheck(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(3)(h, i, v);
    }
    int32_t add(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(4)(h, v); }
    int32_t insert(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(5)(h, i, v);
    }
    int32_t remove(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(6)(h, v); }
    int32_t remove_at(void* h, int32_t i) const { return call<pexalo::abi::CollIntFn>(7)(h, i); }
    int32_t pop(void* h, int32_t given, int32_t i, PyObject** out) const {
        return call<pexalo::abi::CollPopFn>(8)(h, given, i, out);
    }
    int32_t clear(void* h) const { return call<pexalo::abi::CollActionFn>(9)(h); }
    int32_t sq_inplaceconcat(void* h, VariantArg* v) const {
        return call<pexalo::abi::CollValueFn>(10)(h, v);
    }
    int32_t sq_inplacerepeat(void* h, int32_t count) const {
        return call<pexalo::abi::CollIntFn>(11)(h, count);
    }
    int32_t mp_set_items(void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) const {
        return call<pexalo::abi::CollSetItemsFn>(12)(h, src, start, count, step);
    }
    int32_t mp_remove_items(void* h, int32_t start, int32_t count, int32_t step) const {
        return call<pexalo::abi::CollRemoveItemsFn>(13)(h, start, count, step);
    }
    int32_t reverse(void* h) const { return call<pexalo::abi::CollActionFn>(14)(h); }
    int32_t sort(void* h, int32_t descending) const {
        return call<pexalo::abi::CollIntFn>(15)(h, descending);
    }
    int32_t index_by(void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                     VariantArg* v) const {
        return call<pexalo::abi::CollIndexByFn>(16)(h, has_start, start, has_stop, stop, v);
    }
    int32_t sq_contains(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(17)(h, v); }
    int32_t count_of(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(18)(h, v); }
    int32_t create_instance_from_py_list(void* arg) const { return call<pexalo::abi::CollCreateFn>(19)(arg); }
    int32_t create_instance_from_py_sequence(void* arg) const {
        return call<pexalo::abi::CollCreateFn>(20)(arg);
    }

private:
    PyHost_ph_IList();
    template <class Fn> Fn call(std::size_t index) const { return own<Fn>(index); }
};

class PyHost_ph_ArrList : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_ArrList* get_instance();

    int32_t sq_length(void* h) const { return call<pexalo::abi::CollLengthFn>(0)(h); }
    int32_t add(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(1)(h, v); }
    int32_t remove(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(2)(h, v); }
    int32_t clear(void* h) const { return call<pexalo::abi::CollActionFn>(3)(h); }
    int32_t sq_contains(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(4)(h, v); }
    int32_t sq_item(void* h, int32_t i, PyObject** out) const {
        return call<pexalo::abi::CollGetItemFn>(5)(h, i, out);
    }
    PyObject* sq_item_nocheck(void* h, int32_t i) const {
        return call<pexalo::abi::CollGetItemNoCheckFn>(6)(h, i);
    }
    int32_t sq_ssitem(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(7)(h, i, v);
    }
    int32_t sq_ssitem_nocheck(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(8)(h, i, v);
    }
    int32_t insert(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(9)(h, i, v);
    }
    int32_t remove_at(void* h, int32_t i) const { return call<pexalo::abi::CollIntFn>(10)(h, i); }
    int32_t pop(void* h, int32_t given, int32_t i, PyObject** out) const {
        return call<pexalo::abi::CollPopFn>(11)(h, given, i, out);
    }
    int32_t sq_inplace_concat(void* h, VariantArg* v) const {
        return call<pexalo::abi::CollValueFn>(12)(h, v);
    }
    int32_t sq_inplace_repeat(void* h, int32_t count) const {
        return call<pexalo::abi::CollIntFn>(13)(h, count);
    }
    int32_t mp_subscript(void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) const {
        return call<pexalo::abi::CollSetItemsFn>(14)(h, src, start, count, step);
    }
    int32_t mp_remove(void* h, int32_t start, int32_t count, int32_t step) const {
        return call<pexalo::abi::CollRemoveItemsFn>(15)(h, start, count, step);
    }
    int32_t reverse(void* h) const { return call<pexalo::abi::CollActionFn>(16)(h); }
    int32_t sort(void* h, int32_t descending) const {
        return call<pexalo::abi::CollIntFn>(17)(h, descending);
    }
    int32_t index_by(void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                     VariantArg* v) const {
        return call<pexalo::abi::CollIndexByFn>(18)(h, has_start, start, has_stop, stop, v);
    }
    int32_t count_of(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(19)(h, v); }
    int32_t ensure_capacity(void* h, int32_t capacity) const {
        return call<pexalo::abi::CollIntFn>(20)(h, capacity);
    }
    int32_t create_instance_from_py_list(void* arg) const { return call<pexalo::abi::CollCreateFn>(21)(arg); }
    int32_t create_instance_from_py_sequence(void* arg) const {
        return call<pexalo::abi::CollCreateFn>(22)(arg);
    }

private:
    PyHost_ph_ArrList();
    template <class Fn> Fn call(std::size_t index) const { return own<Fn>(index); }
};

bool wrpPye_bltp_ilist_is_not_valid(std::string& message);
bool wrpPye_bltp_arrlist_is_not_valid(std::string& message);
const pexalo::PyHostState& wrpPye_uafn_ilist_get_aggregate_host_state();
const pexalo::PyHostState& wrpPye_uafn_arrlist_get_aggregate_host_state();
bool wrpPye_uafn_ilist_invalidate();
bool wrpPye_uafn_arrlist_invalidate();

extern PyTypeObject wrpPye_tyds_IListWrapper;
extern PyTypeObject wrpPye_tyds_ArrListWrapper;

// The list kind's protocol tables, shared with the collection base wrapper.
extern PySequenceMethods wrpPye_tysd_IListWrapper;
extern PyMappingMethods wrpPye_tygd_IListWrapper;
extern PyGetSetDef wrpPye_typd_IListWrapper[];

// List protocol functions (through the list support type; the length through the collection one).
PyObject* wrpPye_bltp_ilist_sq_concat(PyObject* self, PyObject* other);
PyObject* wrpPye_bltp_ilist_sq_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPye_bltp_ilist_sq_item(PyObject* self, Py_ssize_t index);
int wrpPye_bltp_ilist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value);
int wrpPye_bltp_ilist_sq_contains(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_ilist_sq_inplace_concat(PyObject* self, PyObject* other);
PyObject* wrpPye_bltp_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPye_bltp_ilist_mp_subscript(PyObject* self, PyObject* key);
int wrpPye_bltp_ilist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value);
PyObject* wrpPye_bltp_ilist_append(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_ilist_insert(PyObject* self, PyObject* args);
PyObject* wrpPye_bltp_ilist_extend(PyObject* self, PyObject* other);
PyObject* wrpPye_bltp_ilist_remove(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_ilist_pop(PyObject* self, PyObject* args);
PyObject* wrpPye_bltp_ilist_clear(PyObject* self, PyObject* unused);
PyObject* wrpPye_bltp_ilist_index_by(PyObject* self, PyObject* args);
PyObject* wrpPye_bltp_ilist_count(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_ilist_contains(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_ilist_sort(PyObject* self, PyObject* args, PyObject* kwds);
PyObject* wrpPye_bltp_ilist_reverse(PyObject* self, PyObject* unused);
PyObject* wrpPye_bltp_ilist_copy(PyObject* self, PyObject* unused);

// The list methods in table order, for the types that carry them before their own builtin members.
// clang-format off
#define PEXALO_ILIST_METHODS                                                                               \
    {"append", wrpPye_bltp_ilist_append, METH_O, nullptr},                                                 \
    {"insert", wrpPye_bltp_ilist_insert, METH_VARARGS, nullptr},                                           \
    {"extend", wrpPye_bltp_ilist_extend, METH_O, nullptr},                                                 \
    {"remove", wrpPye_bltp_ilist_remove, METH_O, nullptr},                                                 \
    {"pop", wrpPye_bltp_ilist_pop, METH_VARARGS, nullptr},                                                 \
    {"clear", wrpPye_bltp_ilist_clear, METH_NOARGS, nullptr},                                              \
    {"index", wrpPye_bltp_ilist_index_by, METH_VARARGS, nullptr},                                          \
    {"count", wrpPye_bltp_ilist_count, METH_O, nullptr},                                                   \
    {"contains", wrpPye_bltp_ilist_contains, METH_O, nullptr},                                             \
    {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(wrpPye_bltp_ilist_sort)),          \
     METH_VARARGS | METH_KEYWORDS, nullptr},                                                               \
    {"reverse", wrpPye_bltp_ilist_reverse, METH_NOARGS, nullptr},                                          \
    {"copy", wrpPye_bltp_ilist_copy, METH_NOARGS, nullptr}
// clang-format on

// Array-list protocol functions, all through the array-list support type.
Py_ssize_t wrpPye_bltp_arrlist_sq_length(PyObject* self);
PyObject* wrpPye_bltp_arrlist_length(PyObject* self, void* closure);
PyObject* wrpPye_bltp_arrlist_sq_concat(PyObject* self, PyObject* other);
PyObject* wrpPye_bltp_arrlist_sq_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPye_bltp_arrlist_sq_item(PyObject* self, Py_ssize_t index);
int wrpPye_bltp_arrlist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value);
int wrpPye_bltp_arrlist_sq_contains(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_arrlist_sq_inplace_concat(PyObject* self, PyObject* other);
PyObject* wrpPye_bltp_arrlist_sq_inplace_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPye_bltp_arrlist_mp_subscript(PyObject* self, PyObject* key);
int wrpPye_bltp_arrlist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value);

// "O&" converters for parameters of the managed list interface and array-list class.
int wrpPye_conv_py_to_clr_ilist(PyObject* obj, VariantArg* out);
int wrpPye_conv_py_to_clr_arrlist(PyObject* obj, VariantArg* out);
