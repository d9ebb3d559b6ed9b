#include "bridge/builtins/iterator.h"

#include "bridge/builtins/type_record.h"
#include "bridge/objects/clr_object.h"

using namespace pexalo;

PyHost_ph_Iter::PyHost_ph_Iter()
    : BuiltinHost("Pexalo.WrpGen.Interop.SiApiEnumerator", {"MoveNext"}, BuiltinFamily::Interface) {}

const PyHost_ph_Iter* PyHost_ph_Iter::get_instance() {
    static const PyHost_ph_Iter host;
    return &host;
}

const PyHostState& wrpPye_uafn_iter_get_aggregate_host_state() {
    static const PyHostState host_state = make_host_state(*PyHost_ph_Iter::get_instance(), {});
    return host_state;
}

bool wrpPye_uafn_iter_ready() {
    return tpl::check_ready(wrpPye_uafn_iter_get_aggregate_host_state());
}

namespace {

const BuiltinHost* iter_host() {
    return PyHost_ph_Iter::get_instance();
}

constexpr BuiltinKind kIter{&wrpPye_tyds_IterWrapper, BuiltinFamily::Interface, iter_host,
                            wrpPye_uafn_iter_ready};

PyMethodDef iter_methods[] = {
    PEXALO_BUILTIN_MEMBERS(kIter),
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject make_iter_type() {
    PyTypeObject type = builtin_type_record("pexalo.svg._wrpgen._interop._IterWrapper", sizeof(PyClrObject),
                                            iter_methods, BuiltinMembers<kIter>::tp_new);
    type.tp_iter = wrpPye_bltp_iter_iter;
    type.tp_iternext = wrpPye_bltp_iter_iternext;
    return type;
}

} // namespace

PyTypeObject wrpPye_tyds_IterWrapper = make_iter_type();

PyObject* wrpPye_bltp_iter_iter(PyObject* self) {
    return Py_NewRef(self);
}

PyObject* wrpPye_bltp_iter_iternext(PyObject* self) {
    PyObject* item = nullptr;
    int32_t status =
        PyHost_ph_Iter::get_instance()->move_next(reinterpret_cast<PyClrObject*>(self)->handle, &item);
    if (status == 0)
        return item;
    Py_XDECREF(item);
    if (status == 1 && !PyErr_Occurred())
        PyErr_SetNone(PyExc_StopIteration);
    return nullptr;
}

int wrpPye_conv_py_to_clr_iter(PyObject* obj, VariantArg* out) {
    int done = convert_interface_arg(kIter, obj, out, "IEnumerator");
    if (done >= 0)
        return done;
    if (pexalo_iter_check(obj)) {
        *out = VariantArg{VariantPyObject, obj};
        return 1;
    }
    return refuse_arg("IEnumerator", obj);
}
