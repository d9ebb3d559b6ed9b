#include "bridge/builtins/array.h"

#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/collection_ops.h"

using namespace pexalo;
using namespace pexalo::builtins;

PyHost_ph_Array::PyHost_ph_Array()
    : BuiltinHost(abi::ArraySupportType,
                  {"SqLength", "SqContains", "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek",
                   "MpSetItems", "Reverse", "Sort", "IndexBy", "CountOf", "CreateInstanceFromPyList",
                   "CreateInstanceFromPySequence"},
                  BuiltinFamily::Class) {}

const PyHost_ph_Array* PyHost_ph_Array::get_instance() {
    static const PyHost_ph_Array host;
    return &host;
}

const PyHostState& wrpPye_aufn_array_get_aggregate_host_state() {
    static const PyHostState host_state =
        make_host_state(*PyHost_ph_Array::get_instance(), {wrpPye_bltp_iterable_is_not_valid});
    return host_state;
}

bool wrpPye_bltp_array_is_not_valid(std::string& message) {
    return host_state_is_not_valid(wrpPye_aufn_array_get_aggregate_host_state(), message);
}

bool wrpPye_uafn_array_invalidate() {
    return raise_host_state(wrpPye_aufn_array_get_aggregate_host_state());
}

namespace {

const PyHost_ph_Array* host() {
    return PyHost_ph_Array::get_instance();
}
const BuiltinHost* array_host() {
    return host();
}

constexpr BuiltinKind kArray{&wrpPye_tyds_ArrayWrapper, BuiltinFamily::Class, array_host,
                             wrpPye_uafn_array_invalidate};

// No removal entry points: the array's length is fixed.
const SeqAccess kSeq{
    wrpPye_bltp_array_sq_length,
    [](void* h, int32_t i, PyObject** out) { return host()->sq_item(h, i, out); },
    [](void* h, int32_t i) { return host()->sq_item_nocheck(h, i); },
    [](void* h, int32_t i, VariantArg* v) { return host()->sq_ssitem(h, i, v); },
    [](void* h, int32_t i, VariantArg* v) { host()->sq_ssitem_nocheck(h, i, v); },
    [](void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) {
        return host()->mp_subscript(h, src, start, count, step);
    },
    nullptr,
    nullptr,
    false,
    [](void* h, VariantArg* v) { return host()->sq_contains(h, v); },
    [](void* h, VariantArg* v) { return host()->count_of(h, v); },
    [](void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, VariantArg* v) {
        return host()->index_by(h, has_start, start, has_stop, stop, v);
    },
    [](void* h) { host()->reverse(h); },
    [](void* h, int32_t descending) { host()->sort(h, descending); },
};

const ElementReader kReader = indexed_reader(kSeq);

PyMethodDef array_methods[] = {
    {"index", wrpPye_bltp_array_index, METH_VARARGS, nullptr},
    {"count", wrpPye_bltp_array_count, METH_O, nullptr},
    {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(wrpPye_bltp_array_sort)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"reverse", wrpPye_bltp_array_reverse, METH_NOARGS, nullptr},
    {"copy", wrpPye_bltp_array_copy, METH_NOARGS, nullptr},
    {"contains", wrpPye_bltp_array_contains, METH_O, nullptr},
    PEXALO_BUILTIN_MEMBERS(kArray),
    {nullptr, nullptr, 0, nullptr},
};

// No in-place slots: `a += x` and `a *= n` rebind the name to a new list.
PySequenceMethods array_sequence = {
    wrpPye_bltp_array_sq_length,
    wrpPye_bltp_array_sq_concat,
    wrpPye_bltp_array_sq_repeat,
    wrpPye_bltp_array_sq_item,
    nullptr,
    wrpPye_bltp_array_sq_ssitem,
    nullptr,
    wrpPye_bltp_array_sq_contains,
    nullptr,
    nullptr,
};
PyMappingMethods array_mapping = {
    wrpPye_bltp_array_sq_length,
    wrpPye_bltp_array_mp_subscript,
    wrpPye_bltp_array_mp_ssubscript,
};
PyGetSetDef array_properties[] = {
    {"length", wrpPye_bltp_array_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_ArrayWrapper =
    collection_type_record("pexalo.svg._wrpgen._interop._ArrayWrapper", array_methods,
                           BuiltinMembers<kArray>::tp_new, &array_sequence, &array_mapping, array_properties);

Py_ssize_t wrpPye_bltp_array_sq_length(PyObject* self) {
    return managed_length(host()->sq_length(handle_of(self)));
}
PyObject* wrpPye_bltp_array_length(PyObject* self, void*) {
    Py_ssize_t length = wrpPye_bltp_array_sq_length(self);
    return length < 0 ? nullptr : PyLong_FromSsize_t(length);
}
PyObject* wrpPye_bltp_array_sq_concat(PyObject* self, PyObject* other) {
    return concat_elements(kReader, self, other);
}
PyObject* wrpPye_bltp_array_sq_repeat(PyObject* self, Py_ssize_t count) {
    return repeat_elements(kReader, self, count);
}
PyObject* wrpPye_bltp_array_sq_item(PyObject* self, Py_ssize_t index) {
    return seq_item(kSeq, self, index);
}
int wrpPye_bltp_array_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value) {
    return seq_ass_item(kSeq, self, index, value);
}
int wrpPye_bltp_array_sq_contains(PyObject* self, PyObject* value) {
    return seq_contains(kSeq, self, value);
}
PyObject* wrpPye_bltp_array_mp_subscript(PyObject* self, PyObject* key) {
    return seq_subscript(kSeq, self, key);
}
int wrpPye_bltp_array_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value) {
    return seq_ass_subscript(kSeq, self, key, value);
}
PyObject* wrpPye_bltp_array_index(PyObject* self, PyObject* args) {
    return seq_index(kSeq, self, args);
}
PyObject* wrpPye_bltp_array_count(PyObject* self, PyObject* value) {
    return seq_count(kSeq, self, value);
}
PyObject* wrpPye_bltp_array_contains(PyObject* self, PyObject* value) {
    return seq_contains_method(kSeq, self, value);
}
PyObject* wrpPye_bltp_array_sort(PyObject* self, PyObject* args, PyObject* kwds) {
    return seq_sort(kSeq, self, args, kwds);
}
PyObject* wrpPye_bltp_array_reverse(PyObject* self, PyObject*) {
    return seq_reverse(kSeq, self);
}
PyObject* wrpPye_bltp_array_copy(PyObject* self, PyObject*) {
    return repeat_elements(kReader, self, 1);
}

int wrpPye_conv_py_to_clr_array(PyObject* obj, VariantArg* out) {
    return convert_class_collection_arg(kArray, obj, out, "Array");
}
