#include "bridge/builtins/list.h"

#include "bridge/builtins/collection.h"
#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/list_ops.h"

using namespace pexalo;
using namespace pexalo::builtins;

PyHost_ph_IList::PyHost_ph_IList()
    : BuiltinHost(abi::ListSupportType,
                  {"SqGetItem",
                   "SqGetItemNoCheck",
                   "SqSetItem",
                   "SqSetItemNoCheck",
                   "Add",
                   "Insert",
                   "Remove",
                   "RemoveAt",
                   "Pop",
                   "Clear",
                   "SqInplaceConcat",
                   "SqInplaceRepeat",
                   "MpSetItems",
                   "MpRemoveItems",
                   "Reverse",
                   "Sort",
                   "IndexBy",
                   "SqContains",
                   "CountOf",
                   "CreateInstanceFromPyList",
                   "CreateInstanceFromPySequence"},
                  BuiltinFamily::Interface) {}

const PyHost_ph_IList* PyHost_ph_IList::get_instance() {
    static const PyHost_ph_IList host;
    return &host;
}

bool wrpPye_bltp_ilist_is_not_valid(std::string& message) {
    return host_is_not_valid(*PyHost_ph_IList::get_instance(), message);
}

const PyHostState& wrpPye_uafn_ilist_get_aggregate_host_state() {
    static const PyHostState host_state =
        make_host_state(*PyHost_ph_IList::get_instance(),
                        {wrpPye_bltp_icollection_is_not_valid, wrpPye_bltp_iterable_is_not_valid});
    return host_state;
}

bool wrpPye_uafn_ilist_invalidate() {
    return raise_host_state(wrpPye_uafn_ilist_get_aggregate_host_state());
}

namespace {

const PyHost_ph_IList* host() {
    return PyHost_ph_IList::get_instance();
}
const BuiltinHost* ilist_host() {
    return host();
}

constexpr BuiltinKind kIList{&wrpPye_tyds_IListWrapper, BuiltinFamily::Interface, ilist_host,
                             wrpPye_uafn_ilist_invalidate};

// The list's entry points; its length comes from the collection support type.
const ListAccess kList{
    {
        wrpPye_bltp_icol_sq_length,
        [](void* h, int32_t i, PyObject** out) { return host()->sq_getitem(h, i, out); },
        [](void* h, int32_t i) { return host()->sq_getitem_nocheck(h, i); },
        [](void* h, int32_t i, VariantArg* v) { return host()->sq_setitem(h, i, v); },
        [](void* h, int32_t i, VariantArg* v) { host()->sq_setitem_nocheck(h, i, v); },
        [](void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) {
            return host()->mp_set_items(h, src, start, count, step);
        },
        [](void* h, int32_t i) { return host()->remove_at(h, i); },
        [](void* h, int32_t start, int32_t count, int32_t step) {
            host()->mp_remove_items(h, start, count, step);
        },
        false,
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
    [](void* h, VariantArg* v) { return host()->sq_inplaceconcat(h, v); },
    [](void* h, int32_t count) { host()->sq_inplacerepeat(h, count); },
    nullptr,
};

const ElementReader kReader = indexed_reader(kList.seq);

PyMethodDef ilist_methods[] = {
    PEXALO_ILIST_METHODS,
    PEXALO_BUILTIN_MEMBERS(kIList),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

PySequenceMethods wrpPye_tysd_IListWrapper = {
    wrpPye_bltp_icol_sq_length,
    wrpPye_bltp_ilist_sq_concat,
    wrpPye_bltp_ilist_sq_repeat,
    wrpPye_bltp_ilist_sq_item,
    nullptr,
    wrpPye_bltp_ilist_sq_ssitem,
    nullptr,
    wrpPye_bltp_ilist_sq_contains,
    wrpPye_bltp_ilist_sq_inplace_concat,
    wrpPye_bltp_ilist_sq_inplace_repeat,
};
PyMappingMethods wrpPye_tygd_IListWrapper = {
    wrpPye_bltp_icol_sq_length,
    wrpPye_bltp_ilist_mp_subscript,
    wrpPye_bltp_ilist_mp_ssubscript,
};
PyGetSetDef wrpPye_typd_IListWrapper[] = {
    {"length", wrpPye_bltp_icol_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject wrpPye_tyds_IListWrapper = collection_type_record(
    "pexalo.svg._wrpgen._interop._IListWrapper", ilist_methods, BuiltinMembers<kIList>::tp_new,
    &wrpPye_tysd_IListWrapper, &wrpPye_tygd_IListWrapper, wrpPye_typd_IListWrapper);

PyObject* wrpPye_bltp_ilist_sq_concat(PyObject* self, PyObject* other) {
    return concat_elements(kReader, self, other);
}
PyObject* wrpPye_bltp_ilist_sq_repeat(PyObject* self, Py_ssize_t count) {
    return repeat_elements(kReader, self, count);
}
PyObject* wrpPye_bltp_ilist_sq_item(PyObject* self, Py_ssize_t index) {
    return seq_item(kList.seq, self, index);
}
int wrpPye_bltp_ilist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value) {
    return seq_ass_item(kList.seq, self, index, value);
}
int wrpPye_bltp_ilist_sq_contains(PyObject* self, PyObject* value) {
    return seq_contains(kList.seq, self, value);
}
PyObject* wrpPye_bltp_ilist_sq_inplace_concat(PyObject* self, PyObject* other) {
    return list_inplace_concat(kList, self, other);
}
PyObject* wrpPye_bltp_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t count) {
    return list_inplace_repeat(kList, self, count);
}
PyObject* wrpPye_bltp_ilist_mp_subscript(PyObject* self, PyObject* key) {
    return seq_subscript(kList.seq, self, key);
}
int wrpPye_bltp_ilist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value) {
    return seq_ass_subscript(kList.seq, self, key, value);
}
PyObject* wrpPye_bltp_ilist_append(PyObject* self, PyObject* value) {
    return list_append(kList, self, value);
}
PyObject* wrpPye_bltp_ilist_insert(PyObject* self, PyObject* args) {
    return list_insert(kList, self, args);
}
PyObject* wrpPye_bltp_ilist_extend(PyObject* self, PyObject* other) {
    return list_extend(kList, self, other);
}
PyObject* wrpPye_bltp_ilist_remove(PyObject* self, PyObject* value) {
    return list_remove(kList, self, value);
}
PyObject* wrpPye_bltp_ilist_pop(PyObject* self, PyObject* args) {
    return list_pop(kList, self, args);
}
PyObject* wrpPye_bltp_ilist_clear(PyObject* self, PyObject*) {
    return list_clear(kList, self);
}
PyObject* wrpPye_bltp_ilist_index_by(PyObject* self, PyObject* args) {
    return seq_index(kList.seq, self, args);
}
PyObject* wrpPye_bltp_ilist_count(PyObject* self, PyObject* value) {
    return seq_count(kList.seq, self, value);
}
PyObject* wrpPye_bltp_ilist_contains(PyObject* self, PyObject* value) {
    return seq_contains_method(kList.seq, self, value);
}
PyObject* wrpPye_bltp_ilist_sort(PyObject* self, PyObject* args, PyObject* kwds) {
    return seq_sort(kList.seq, self, args, kwds);
}
PyObject* wrpPye_bltp_ilist_reverse(PyObject* self, PyObject*) {
    return seq_reverse(kList.seq, self);
}
PyObject* wrpPye_bltp_ilist_copy(PyObject* self, PyObject*) {
    return repeat_elements(kReader, self, 1);
}

int wrpPye_conv_py_to_clr_ilist(PyObject* obj, VariantArg* out) {
    int done = convert_interface_arg(kIList, obj, out, "List");
    if (done >= 0)
        return done;
    return python_collection_arg(obj, out) ? 1 : refuse_arg("List", obj);
}
