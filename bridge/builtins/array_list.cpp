// ArrayList: a managed class kind with the list protocol, all through its own support type.
#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/list.h"
#include "bridge/builtins/list_ops.h"

using namespace pexalo;
using namespace pexalo::builtins;

PyHost_ph_ArrList::PyHost_ph_ArrList()
    : BuiltinHost(abi::ArrayListSupportType,
                  {"SqLength",
                   "Add",
                   "Remove",
                   "Clear",
                   "SqContains",
                   "SqGetItem",
                   "SqGetItemNoCheck",
                   "SqSetItem",
                   "SqSetItemNoChek",
                   "Insert",
                   "RemoveAt",
                   "Pop",
                   "SqInplaceConcat",
                   "SqInplaceRepeat",
                   "MpSetItems",
                   "MpRemoveItems",
                   "Reverse",
                   "Sort",
                   "IndexBy",
                   "CountOf",
                   "EnsureCapacity",
                   "CreateInstanceFromPyList",
                   "CreateInstanceFromPySequence"},
                  BuiltinFamily::Class) {}

const PyHost_ph_ArrList* PyHost_ph_ArrList::get_instance() {
    static const PyHost_ph_ArrList host;
    return &host;
}

const PyHostState& wrpPye_uafn_arrlist_get_aggregate_host_state() {
    static const PyHostState host_state =
        make_host_state(*PyHost_ph_ArrList::get_instance(), {wrpPye_bltp_iterable_is_not_valid});
    return host_state;
}

bool wrpPye_bltp_arrlist_is_not_valid(std::string& message) {
    return host_state_is_not_valid(wrpPye_uafn_arrlist_get_aggregate_host_state(), message);
}

bool wrpPye_uafn_arrlist_invalidate() {
    return raise_host_state(wrpPye_uafn_arrlist_get_aggregate_host_state());
}

namespace {

const PyHost_ph_ArrList* host() {
    return PyHost_ph_ArrList::get_instance();
}
const BuiltinHost* arrlist_host() {
    return host();
}

constexpr BuiltinKind kArrList{&wrpPye_tyds_ArrListWrapper, BuiltinFamily::Class, arrlist_host,
                               wrpPye_uafn_arrlist_invalidate};

const ListAccess kArrayList{
    {
        wrpPye_bltp_arrlist_sq_length,
        [](void* h, int32_t i, PyObject** out) { return host()->sq_item(h, i, out); },
        [](void* h, int32_t i) { return host()->sq_item_nocheck(h, i); },
        [](void* h, int32_t i, VariantArg* v) { return host()->sq_ssitem(h, i, v); },
        [](void* h, int32_t i, VariantArg* v) { host()->sq_ssitem_nocheck(h, i, v); },
        [](void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) {
            return host()->mp_subscript(h, src, start, count, step);
        },
        [](void* h, int32_t i) { return host()->remove_at(h, i); },
        [](void* h, int32_t start, int32_t count, int32_t step) { host()->mp_remove(h, start, count, step); },
        true,
        [](void* h, VariantArg* v) { return host()->sq_contains(h, v); },
        [](void* h, VariantArg* v) { return host()->count_of(h, v); },
        [](void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, VariantArg* v) {
            return host()->index_by(h, has_start, start, has_stop, stop, v);
        },
        [](void* h) { host()->reverse(h); },
        [](void* h, int32_t descending) { host()->sort(h, descending); },
    },
    [](void* h, VariantArg* v) { host()->add(h, v); },
    [](void* h, int32_t i, VariantArg* v) { host()->insert(h, i, v); },
    [](void* h, VariantArg* v) { return host()->remove(h, v); },
    [](void* h, int32_t given, int32_t i, PyObject** out) { return host()->pop(h, given, i, out); },
    [](void* h) { host()->clear(h); },
    [](void* h, VariantArg* v) { return host()->sq_inplace_concat(h, v); },
    [](void* h, int32_t count) { host()->sq_inplace_repeat(h, count); },
    [](void* h, int32_t capacity) { host()->ensure_capacity(h, capacity); },
};

const SeqAccess& kSeq = kArrayList.seq;
const ElementReader kReader = indexed_reader(kArrayList.seq);

PyObject* extend(PyObject* self, PyObject* other) {
    return list_extend(kArrayList, self, other);
}
PyObject* append(PyObject* self, PyObject* value) {
    return list_append(kArrayList, self, value);
}
PyObject* insert(PyObject* self, PyObject* args) {
    return list_insert(kArrayList, self, args);
}
PyObject* remove(PyObject* self, PyObject* value) {
    return list_remove(kArrayList, self, value);
}
PyObject* pop(PyObject* self, PyObject* args) {
    return list_pop(kArrayList, self, args);
}
PyObject* clear(PyObject* self, PyObject*) {
    return list_clear(kArrayList, self);
}
PyObject* index(PyObject* self, PyObject* args) {
    return seq_index(kSeq, self, args);
}
PyObject* count(PyObject* self, PyObject* value) {
    return seq_count(kSeq, self, value);
}
PyObject* sort(PyObject* self, PyObject* args, PyObject* kwds) {
    return seq_sort(kSeq, self, args, kwds);
}
PyObject* reverse(PyObject* self, PyObject*) {
    return seq_reverse(kSeq, self);
}
PyObject* copy(PyObject* self, PyObject*) {
    return repeat_elements(kReader, self, 1);
}
PyObject* contains(PyObject* self, PyObject* value) {
    return seq_contains_method(kSeq, self, value);
}

PyMethodDef arrlist_methods[] = {
    {"extend", extend, METH_O, nullptr},
    {"append", append, METH_O, nullptr},
    {"insert", insert, METH_VARARGS, nullptr},
    {"remove", remove, METH_O, nullptr},
    {"pop", pop, METH_VARARGS, nullptr},
    {"clear", clear, METH_NOARGS, nullptr},
    {"index", index, METH_VARARGS, nullptr},
    {"count", count, METH_O, nullptr},
    {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(sort)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"reverse", reverse, METH_NOARGS, nullptr},
    {"copy", copy, METH_NOARGS, nullptr},
    {"contains", contains, METH_O, nullptr},
    PEXALO_BUILTIN_MEMBERS(kArrList),
    {nullptr, nullptr, 0, nullptr},
};

PySequenceMethods arrlist_sequence = {
    wrpPye_bltp_arrlist_sq_length,
    wrpPye_bltp_arrlist_sq_concat,
    wrpPye_bltp_arrlist_sq_repeat,
    wrpPye_bltp_arrlist_sq_item,
    nullptr,
    wrpPye_bltp_arrlist_sq_ssitem,
    nullptr,
    wrpPye_bltp_arrlist_sq_contains,
    wrpPye_bltp_arrlist_sq_inplace_concat,
    wrpPye_bltp_arrlist_sq_inplace_repeat,
};
PyMappingMethods arrlist_mapping = {
    wrpPye_bltp_arrlist_sq_length,
    wrpPye_bltp_arrlist_mp_subscript,
    wrpPye_bltp_arrlist_mp_ssubscript,
};
PyGetSetDef arrlist_properties[] = {
    {"length", wrpPye_bltp_arrlist_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_ArrListWrapper = collection_type_record(
    "pexalo.svg._wrpgen._interop._ArrListWrapper", arrlist_methods, BuiltinMembers<kArrList>::tp_new,
    &arrlist_sequence, &arrlist_mapping, arrlist_properties);

Py_ssize_t wrpPye_bltp_arrlist_sq_length(PyObject* self) {
    return managed_length(host()->sq_length(handle_of(self)));
}
PyObject* wrpPye_bltp_arrlist_length(PyObject* self, void*) {
    Py_ssize_t length = wrpPye_bltp_arrlist_sq_length(self);
    return length < 0 ? nullptr : PyLong_FromSsize_t(length);
}
PyObject* wrpPye_bltp_arrlist_sq_concat(PyObject* self, PyObject* other) {
    return concat_elements(kReader, self, other);
}
PyObject* wrpPye_bltp_arrlist_sq_repeat(PyObject* self, Py_ssize_t count) {
    return repeat_elements(kReader, self, count);
}
PyObject* wrpPye_bltp_arrlist_sq_item(PyObject* self, Py_ssize_t index) {
    return seq_item(kSeq, self, index);
}
int wrpPye_bltp_arrlist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value) {
    return seq_ass_item(kSeq, self, index, value);
}
int wrpPye_bltp_arrlist_sq_contains(PyObject* self, PyObject* value) {
    return seq_contains(kSeq, self, value);
}
PyObject* wrpPye_bltp_arrlist_sq_inplace_concat(PyObject* self, PyObject* other) {
    return list_inplace_concat(kArrayList, self, other);
}
PyObject* wrpPye_bltp_arrlist_sq_inplace_repeat(PyObject* self, Py_ssize_t count) {
    return list_inplace_repeat(kArrayList, self, count);
}
PyObject* wrpPye_bltp_arrlist_mp_subscript(PyObject* self, PyObject* key) {
    return seq_subscript(kSeq, self, key);
}
int wrpPye_bltp_arrlist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value) {
    return seq_ass_subscript(kSeq, self, key, value);
}

int wrpPye_conv_py_to_clr_arrlist(PyObject* obj, VariantArg* out) {
    return convert_class_collection_arg(kArrList, obj, out, "ArrayList");
}
