#include "bridge/builtins/collection.h"

#include "bridge/builtins/collection_ops.h"

using namespace pexalo;
using namespace pexalo::builtins;

PyHost_ph_ICol::PyHost_ph_ICol()
    : BuiltinHost(
          abi::CollectionSupportType,
          {"SqLength", "SqContains", "CountOf", "CreateInstanceFromPyList", "CreateInstanceFromPyIterable"},
          BuiltinFamily::Interface) {}

const PyHost_ph_ICol* PyHost_ph_ICol::get_instance() {
    static const PyHost_ph_ICol host;
    return &host;
}

bool wrpPye_bltp_icollection_is_not_valid(std::string& message) {
    return host_is_not_valid(*PyHost_ph_ICol::get_instance(), message);
}

const PyHostState& wrpPye_uafn_icol_get_aggregate_host_state() {
    static const PyHostState host_state =
        make_host_state(*PyHost_ph_ICol::get_instance(), {wrpPye_bltp_iterable_is_not_valid});
    return host_state;
}

bool wrpPye_uafn_icol_ready() {
    return tpl::check_ready(wrpPye_uafn_icol_get_aggregate_host_state());
}

namespace {

const BuiltinHost* icol_host() {
    return PyHost_ph_ICol::get_instance();
}

constexpr BuiltinKind kICol{&wrpPye_tyds_IColWrapper, BuiltinFamily::Interface, icol_host,
                            wrpPye_uafn_icol_ready};

// The collection's elements are read through its own iterator; its count through the support type.
const ElementReader kIteratedReader{
    .length = wrpPye_bltp_icol_sq_length, .fill = fill_by_iteration, .seq = nullptr};

// Membership and counting: the item as an object value, then one managed call.
[[nodiscard]] bool icol_ask(PyObject* self, PyObject* item, bool count, int32_t* answer) {
    VariantArg arg{};
    if (!fn_conv_py_variant_to_clr_variant(item, &arg))
        return false;
    const PyHost_ph_ICol* host = PyHost_ph_ICol::get_instance();
    *answer = count ? host->count_of(handle_of(self), &arg) : host->sq_contains(handle_of(self), &arg);
    return !PyErr_Occurred();
}

PyMethodDef icol_methods[] = {
    {"count", wrpPye_bltp_icol_count, METH_O, nullptr},
    {"copy", wrpPye_bltp_icol_copy, METH_NOARGS, nullptr},
    {"contains", wrpPye_bltp_icol_contains, METH_O, nullptr},
    PEXALO_BUILTIN_MEMBERS(kICol),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

// Shared with the read-only collection base, whose objects go through the same support type.
PySequenceMethods wrpPye_tysd_IColWrapper = {
    .sq_length = wrpPye_bltp_icol_sq_length,
    .sq_concat = wrpPye_bltp_icol_sq_concat,
    .sq_repeat = wrpPye_bltp_icol_sq_repeat,
    .sq_contains = wrpPye_bltp_icol_sq_contains,
};
PyGetSetDef wrpPye_typd_IColWrapper[] = {
    {"length", wrpPye_bltp_icol_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject wrpPye_tyds_IColWrapper = collection_type_record(
    "pexalo.svg._wrpgen._interop._IColWrapper", icol_methods, BuiltinMembers<kICol>::tp_new,
    &wrpPye_tysd_IColWrapper, nullptr, wrpPye_typd_IColWrapper);

PyObject* wrpPye_bltp_icol_length(PyObject* self, void*) {
    Py_ssize_t length = wrpPye_bltp_icol_sq_length(self);
    return length < 0 ? nullptr : PyLong_FromSsize_t(length);
}

Py_ssize_t wrpPye_bltp_icol_sq_length(PyObject* self) {
    return managed_length(PyHost_ph_ICol::get_instance()->sq_length(handle_of(self)));
}

int wrpPye_bltp_icol_sq_contains(PyObject* self, PyObject* item) {
    int32_t answer = 0;
    if (!icol_ask(self, item, false, &answer))
        return -1;
    return answer != 0;
}

PyObject* wrpPye_bltp_icol_contains(PyObject* self, PyObject* item) {
    int found = wrpPye_bltp_icol_sq_contains(self, item);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* wrpPye_bltp_icol_count(PyObject* self, PyObject* item) {
    int32_t answer = 0;
    if (!icol_ask(self, item, true, &answer))
        return nullptr;
    return PyLong_FromLong(answer);
}

PyObject* wrpPye_bltp_icol_copy(PyObject* self, PyObject*) {
    return repeat_elements(kIteratedReader, self, 1);
}

PyObject* wrpPye_bltp_icol_sq_repeat(PyObject* self, Py_ssize_t count) {
    return repeat_elements(kIteratedReader, self, count);
}

PyObject* wrpPye_bltp_icol_sq_concat(PyObject* self, PyObject* other) {
    return concat_elements(kIteratedReader, self, other);
}

int wrpPye_conv_py_to_clr_icollection(PyObject* obj, VariantArg* out) {
    int done = convert_interface_arg(kICol, obj, out, "List");
    if (done >= 0)
        return done;
    if (PyShlObject_HasLength(obj) && PyShlObject_HasIter(obj)) {
        *out = VariantArg{VariantPyObject, obj};
        return 1;
    }
    return refuse_arg("List", obj);
}
