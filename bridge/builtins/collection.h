// ICollection, CollectionBase and ReadOnlyCollectionBase: the hosts of their support types, their
// readiness, their wrapper types, the ICollection protocol functions (also used by the list wrappers and
// by generated collection types) and their parameter converters.
#pragma once

#include "bridge/abi/collection_tables.h"
#include "bridge/builtins/frame.h"

class PyHost_ph_ICol : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_ICol* get_instance();

    int32_t sq_length(void* handle) const { return own<pexalo::abi::CollLengthFn>(0)(handle); }
    int32_t sq_contains(void* handle, VariantArg* item) const {
        return own<pexalo::abi::CollValueFn>(1)(handle, item);
    }
    int32_t count_of(void* handle, VariantArg* item) const {
        return own<pexalo::abi::CollValueFn>(2)(handle, item);
    }
    int32_t create_instance_from_py_list(void* arg) const { return own<pexalo::abi::CollCreateFn>(3)(arg); }
    int32_t create_instance_from_py_iterable(void* arg) const {
        return own<pexalo::abi::CollCreateFn>(4)(arg);
    }

private:
    PyHost_ph_ICol();
};

// CollectionBase and ReadOnlyCollectionBase bind only their creation entry points and the builtin members:
// their objects are driven through the list and collection support types.
class PyHost_ph_ColBase : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_ColBase* get_instance();
    int32_t create_instance_from_py_list(void* arg) const { return own<pexalo::abi::CollCreateFn>(0)(arg); }
    int32_t create_instance_from_py_sequence(void* arg) const {
        return own<pexalo::abi::CollCreateFn>(1)(arg);
    }

private:
    PyHost_ph_ColBase();
};

class PyHost_ph_RoColBase : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_RoColBase* get_instance();
    int32_t create_instance_from_py_list(void* arg) const { return own<pexalo::abi::CollCreateFn>(0)(arg); }
    int32_t create_instance_from_py_sequence(void* arg) const {
        return own<pexalo::abi::CollCreateFn>(1)(arg);
    }

private:
    PyHost_ph_RoColBase();
};

// Readiness queries (raise nothing) and checks (raise the readiness TypeError and return true).
[[nodiscard]] bool wrpPye_bltp_icollection_is_not_valid(std::string& message);
const pexalo::PyHostState& wrpPye_uafn_icol_get_aggregate_host_state();
const pexalo::PyHostState& wrpPye_uafn_colbase_get_aggregate_host_state();
const pexalo::PyHostState& wrpPye_uafn_rocolbase_get_aggregate_host_state();
[[nodiscard]] bool wrpPye_uafn_icol_ready();
[[nodiscard]] bool wrpPye_uafn_colbase_ready();
[[nodiscard]] bool wrpPye_uafn_rocolbase_ready();

extern PyTypeObject wrpPye_tyds_IColWrapper;
extern PyTypeObject wrpPye_tyds_ColBaseWrapper;
extern PyTypeObject wrpPye_tyds_RoColBaseWrapper;

// The collection kind's protocol tables, shared with the read-only collection base wrapper.
extern PySequenceMethods wrpPye_tysd_IColWrapper;
extern PyGetSetDef wrpPye_typd_IColWrapper[];

// ICollection protocol functions, through the collection support type. No readiness check: an object that
// uses them exists only once its type's readiness passed.
PyObject* wrpPye_bltp_icol_length(PyObject* self, void* closure);
Py_ssize_t wrpPye_bltp_icol_sq_length(PyObject* self);
[[nodiscard]] int wrpPye_bltp_icol_sq_contains(PyObject* self, PyObject* item);
PyObject* wrpPye_bltp_icol_contains(PyObject* self, PyObject* item);
PyObject* wrpPye_bltp_icol_count(PyObject* self, PyObject* item);
PyObject* wrpPye_bltp_icol_copy(PyObject* self, PyObject* args);
PyObject* wrpPye_bltp_icol_sq_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPye_bltp_icol_sq_concat(PyObject* self, PyObject* other);

// "O&" converters for parameters of these managed types.
[[nodiscard]] int wrpPye_conv_py_to_clr_icollection(PyObject* obj, VariantArg* out);
[[nodiscard]] int wrpPye_conv_py_to_clr_colbase(PyObject* obj, VariantArg* out);
[[nodiscard]] int wrpPye_conv_py_to_clr_rocolbase(PyObject* obj, VariantArg* out);
