#include "bridge/builtins/disposable.h"

#include "bridge/builtins/type_record.h"
#include "bridge/interop/object_host.h"
#include "bridge/objects/clr_object.h"

using namespace pexalo;

PyHost_ph_Disposable::PyHost_ph_Disposable()
    : BuiltinHost("Pexalo.WrpGen.Interop.SiApiDisposable", {}, BuiltinFamily::Interface) {}

const PyHost_ph_Disposable* PyHost_ph_Disposable::get_instance() {
    static const PyHost_ph_Disposable host;
    return &host;
}

bool wrpPye_bltp_idisposable_is_not_valid(std::string& message) {
    return host_is_not_valid(*PyHost_ph_Disposable::get_instance(), message);
}

const PyHostState& wrpPye_uafn_idisposable_get_aggregate_host_state() {
    static const PyHostState host_state = make_host_state(*PyHost_ph_Disposable::get_instance(), {});
    return host_state;
}

bool wrpPye_uafn_idisposable_ready() {
    return tpl::check_ready(wrpPye_uafn_idisposable_get_aggregate_host_state());
}

namespace {

const BuiltinHost* disposable_host() {
    return PyHost_ph_Disposable::get_instance();
}

constexpr BuiltinKind kDisposable{&wrpPye_tyds_IDisposableWrapper, BuiltinFamily::Interface, disposable_host,
                                  wrpPye_uafn_idisposable_ready};

PyMethodDef disposable_methods[] = {
    {"__enter__", wrpPye_bltp_idisposable_enter, METH_NOARGS, nullptr},
    {"__exit__", wrpPye_bltp_idisposable_exit, METH_VARARGS, nullptr},
    PEXALO_BUILTIN_MEMBERS(kDisposable),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_IDisposableWrapper =
    builtin_type_record("pexalo.svg._wrpgen._interop._IDisposableWrapper", sizeof(PyClrObject),
                        disposable_methods, BuiltinMembers<kDisposable>::tp_new);

PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject*) {
    return Py_NewRef(self);
}

PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject*) {
    ObjectHost::get_instance()->dispose(reinterpret_cast<PyClrObject*>(self)->handle);
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

int wrpPye_conv_py_to_clr_idisposable(PyObject* obj, VariantArg* out) {
    int done = convert_interface_arg(kDisposable, obj, out, "IDisposable");
    return done >= 0 ? done : refuse_arg("IDisposable", obj);
}
