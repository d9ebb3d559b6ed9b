// IEnumerator: host, readiness, the `_IterWrapper` type (a Python iterator over a managed enumerator) and
// the converter of IEnumerator parameters, which also takes a Python iterator.
#pragma once

#include "bridge/builtins/frame.h"

class PyHost_ph_Iter : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_Iter* get_instance();

    int32_t move_next(void* enumerator, PyObject** item) const {
        return own<pexalo::abi::EnumeratorMoveNextFn>(0)(enumerator, item);
    }

private:
    PyHost_ph_Iter();
};

const pexalo::PyHostState& wrpPye_uafn_iter_get_aggregate_host_state();
[[nodiscard]] bool wrpPye_uafn_iter_ready();

extern PyTypeObject wrpPye_tyds_IterWrapper;

PyObject* wrpPye_bltp_iter_iter(PyObject* self);
PyObject* wrpPye_bltp_iter_iternext(PyObject* self);

// "O&" converter for IEnumerator parameters: wrappers by handle, a Python iterator as itself (kind 2).
[[nodiscard]] int wrpPye_conv_py_to_clr_iter(PyObject* obj, VariantArg* out);
