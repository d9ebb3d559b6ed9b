#include "bridge/builtins/enumerable.h"

#include "bridge/builtins/iterator.h"
#include "bridge/builtins/type_record.h"
#include "bridge/objects/clr_object.h"

using namespace pexalo;

PyHost_ph_Iterable::PyHost_ph_Iterable()
    : BuiltinHost("Pexalo.WrpGen.Interop.SiApiEnumerable", {"GetEnumerator", "CreateInstanceFromPyIterable"},
                  BuiltinFamily::Interface) {}

const PyHost_ph_Iterable* PyHost_ph_Iterable::get_instance() {
    static const PyHost_ph_Iterable host;
    return &host;
}

bool wrpPye_bltp_iterable_is_not_valid(std::string& message) {
    return host_is_not_valid(*PyHost_ph_Iterable::get_instance(), message);
}

const PyHostState& wrpPye_uafn_iterable_get_aggregate_host_state() {
    static const PyHostState host_state = make_host_state(*PyHost_ph_Iterable::get_instance(), {});
    return host_state;
}

bool wrpPye_uafn_iterable_ready() {
    return tpl::check_ready(wrpPye_uafn_iterable_get_aggregate_host_state());
}

namespace {

const BuiltinHost* iterable_host() {
    return PyHost_ph_Iterable::get_instance();
}

constexpr BuiltinKind kIterable{&wrpPye_tyds_IterableWrapper, BuiltinFamily::Interface, iterable_host,
                                wrpPye_uafn_iterable_ready};

PyMethodDef iterable_methods[] = {
    PEXALO_BUILTIN_MEMBERS(kIterable),
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject make_iterable_type() {
    PyTypeObject type =
        builtin_type_record("pexalo.svg._wrpgen._interop._IterableWrapper", sizeof(PyClrObject),
                            iterable_methods, BuiltinMembers<kIterable>::tp_new);
    type.tp_iter = wrpPye_bltp_iterable_iter;
    return type;
}

} // namespace

PyTypeObject wrpPye_tyds_IterableWrapper = make_iterable_type();

PyObject* wrpPye_bltp_iterable_iter(PyObject* self) {
    PyObjectOutArg out{};
    if (PyHost_ph_Iterable::get_instance()->get_enumerator(reinterpret_cast<PyClrObject*>(self)->handle,
                                                           &out) < 0)
        return nullptr;
    return fn_conv_clr_ifcimpl_to_py_ifcimpl(out, &wrpPye_tyds_IterWrapper);
}

int wrpPye_conv_py_to_clr_iterable(PyObject* obj, VariantArg* out) {
    int done = convert_interface_arg(kIterable, obj, out, "IEnumerable");
    if (done >= 0)
        return done;
    if (PyShlObject_HasIter(obj)) {
        *out = VariantArg{VariantPyObject, obj};
        return 1;
    }
    return refuse_arg("IEnumerable", obj);
}

bool PyShlObject_HasLength(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    if (type->tp_as_sequence != nullptr && type->tp_as_sequence->sq_length != nullptr)
        return true;
    return type->tp_as_mapping != nullptr && type->tp_as_mapping->mp_length != nullptr;
}

bool PyShlObject_HasIter(PyObject* obj) {
    return Py_TYPE(obj)->tp_iter != nullptr || PySequence_Check(obj);
}
