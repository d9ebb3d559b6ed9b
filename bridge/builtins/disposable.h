// IDisposable: the host of its support type, its readiness, its wrapper type and the context-manager pair
// that every disposable wrapper type reuses.
#pragma once

#include "bridge/builtins/frame.h"

class PyHost_ph_Disposable : public pexalo::BuiltinHost {
public:
    static const PyHost_ph_Disposable* get_instance();

private:
    PyHost_ph_Disposable();
};

[[nodiscard]] bool wrpPye_bltp_idisposable_is_not_valid(std::string& message);
const pexalo::PyHostState& wrpPye_uafn_idisposable_get_aggregate_host_state();
[[nodiscard]] bool wrpPye_uafn_idisposable_ready();

extern PyTypeObject wrpPye_tyds_IDisposableWrapper;

// `__enter__` gives the object itself; `__exit__` disposes the managed object and lets an exception of the
// `with` block propagate.
PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject* unused);
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject* args);

// "O&" converter for IDisposable parameters.
[[nodiscard]] int wrpPye_conv_py_to_clr_idisposable(PyObject* obj, VariantArg* out);
