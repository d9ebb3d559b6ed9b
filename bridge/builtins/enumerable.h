// IEnumerable: host, readiness, wrapper type, the iterator slot that enumerable wrapper types reuse, and the
// converter of IEnumerable parameters, which takes any Python iterable.
#pragma once

#include "bridge/builtins/frame.h"

class PyHost_ph_Iterable : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_Iterable* get_instance();

    int32_t get_enumerator(void* enumerable, PyObjectOutArg* out) const {
        return own<pexalo::abi::EnumerableGetEnumeratorFn>(0)(enumerable, out);
    }
    int32_t create_instance_from_py_iterable(void* arg) const {
        return own<pexalo::abi::EnumerableCreateFromPyIterableFn>(1)(arg);
    }

private:
    PyHost_ph_Iterable();
};

[[nodiscard]] bool wrpPye_bltp_iterable_is_not_valid(std::string& message);
const pexalo::PyHostState& wrpPye_uafn_iterable_get_aggregate_host_state();
[[nodiscard]] bool wrpPye_uafn_iterable_ready();

extern PyTypeObject wrpPye_tyds_IterableWrapper;

// `tp_iter` of every enumerable wrapper: the managed enumerator as an `_IterWrapper` (or the registered type
// of its runtime type); no readiness check, since such an object exists only once the host is bound.
PyObject* wrpPye_bltp_iterable_iter(PyObject* self);

// "O&" converter for IEnumerable parameters: wrappers by handle, any other iterable as itself (kind 2).
[[nodiscard]] int wrpPye_conv_py_to_clr_iterable(PyObject* obj, VariantArg* out);

// True when the object's type has a sequence, or else a mapping, length slot.
[[nodiscard]] bool PyShlObject_HasLength(PyObject* obj);
// True when the object's type has `tp_iter`, or else it passes the sequence check.
[[nodiscard]] bool PyShlObject_HasIter(PyObject* obj);
