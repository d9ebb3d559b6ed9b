// Array: a managed array of objects, seen from Python as a list of fixed length. The host of its support
// type, its readiness, its wrapper type, its protocol functions and its parameter converter.
#pragma once

#include "bridge/abi/collection_tables.h"
#include "bridge/builtins/frame.h"

class PyHost_ph_Array : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_Array* get_instance();

    int32_t sq_length(void* h) const { return call<pexalo::abi::CollLengthFn>(0)(h); }
    int32_t sq_contains(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(1)(h, v); }
    int32_t sq_item(void* h, int32_t i, PyObject** out) const {
        return call<pexalo::abi::CollGetItemFn>(2)(h, i, out);
    }
    PyObject* sq_item_nocheck(void* h, int32_t i) const {
        return call<pexalo::abi::CollGetItemNoCheckFn>(3)(h, i);
    }
    int32_t sq_ssitem(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(4)(h, i, v);
    }
    int32_t sq_ssitem_nocheck(void* h, int32_t i, VariantArg* v) const {
        return call<pexalo::abi::CollSetItemFn>(5)(h, i, v);
    }
    int32_t mp_subscript(void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) const {
        return call<pexalo::abi::CollSetItemsFn>(6)(h, src, start, count, step);
    }
    int32_t reverse(void* h) const { return call<pexalo::abi::CollActionFn>(7)(h); }
    int32_t sort(void* h, int32_t descending) const { return call<pexalo::abi::CollIntFn>(8)(h, descending); }
    int32_t index_by(void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                     VariantArg* v) const {
        return call<pexalo::abi::CollIndexByFn>(9)(h, has_start, start, has_stop, stop, v);
    }
    int32_t count_of(void* h, VariantArg* v) const { return call<pexalo::abi::CollValueFn>(10)(h, v); }
    int32_t create_instance_from_py_list(void* arg) const { return call<pexalo::abi::CollCreateFn>(11)(arg); }
    int32_t create_instance_from_py_sequence(void* arg) const {
        return call<pexalo::abi::CollCreateFn>(12)(arg);
    }

private:
    PyHost_ph_Array();
    template <class Fn> Fn call(std::size_t index) const { return own<Fn>(index); }
};

bool wrpPye_bltp_array_is_not_valid(std::string& message);
const pexalo::PyHostState& wrpPye_aufn_array_get_aggregate_host_state();
bool wrpPye_uafn_array_invalidate();

extern PyTypeObject wrpPye_tyds_ArrayWrapper;

Py_ssize_t wrpPye_bltp_array_sq_length(PyObject* self);
PyObject* wrpPye_bltp_array_length(PyObject* self, void* closure);
PyObject* wrpPye_bltp_array_sq_concat(PyObject* self, PyObject* other);
PyObject* wrpPye_bltp_array_sq_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPye_bltp_array_sq_item(PyObject* self, Py_ssize_t index);
int wrpPye_bltp_array_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value);
int wrpPye_bltp_array_sq_contains(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_array_mp_subscript(PyObject* self, PyObject* key);
int wrpPye_bltp_array_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value);
PyObject* wrpPye_bltp_array_index(PyObject* self, PyObject* args);
PyObject* wrpPye_bltp_array_count(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_array_contains(PyObject* self, PyObject* value);
PyObject* wrpPye_bltp_array_sort(PyObject* self, PyObject* args, PyObject* kwds);
PyObject* wrpPye_bltp_array_reverse(PyObject* self, PyObject* unused);
PyObject* wrpPye_bltp_array_copy(PyObject* self, PyObject* unused);

// "O&" converter for parameters of managed type object[] (typed arrays derive from the wrapper type).
int wrpPye_conv_py_to_clr_array(PyObject* obj, VariantArg* out);
