// CollectionBase and ReadOnlyCollectionBase: class kinds whose objects are driven through the list and the
// collection support types; their own hosts carry only the creation and builtin entry points.
#include "bridge/builtins/collection.h"
#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/collection_ops.h"
#include "bridge/builtins/list.h"

using namespace pexalo;
using namespace pexalo::builtins;

PyHost_ph_ColBase::PyHost_ph_ColBase()
    : BuiltinHost(abi::CollectionBaseSupportType,
                  {"CreateInstanceFromPyList", "CreateInstanceFromPySequence"}, BuiltinFamily::Class) {}

const PyHost_ph_ColBase* PyHost_ph_ColBase::get_instance() {
    static const PyHost_ph_ColBase host;
    return &host;
}

PyHost_ph_RoColBase::PyHost_ph_RoColBase()
    : BuiltinHost(abi::ReadOnlyCollectionBaseSupportType,
                  {"CreateInstanceFromPyList", "CreateInstanceFromPySequence"}, BuiltinFamily::Class) {}

const PyHost_ph_RoColBase* PyHost_ph_RoColBase::get_instance() {
    static const PyHost_ph_RoColBase host;
    return &host;
}

const PyHostState& wrpPye_uafn_colbase_get_aggregate_host_state() {
    static const PyHostState host_state =
        make_host_state(*PyHost_ph_ColBase::get_instance(),
                        {wrpPye_bltp_ilist_is_not_valid, wrpPye_bltp_icollection_is_not_valid,
                         wrpPye_bltp_iterable_is_not_valid});
    return host_state;
}

const PyHostState& wrpPye_uafn_rocolbase_get_aggregate_host_state() {
    static const PyHostState host_state =
        make_host_state(*PyHost_ph_RoColBase::get_instance(),
                        {wrpPye_bltp_icollection_is_not_valid, wrpPye_bltp_iterable_is_not_valid});
    return host_state;
}

bool wrpPye_uafn_colbase_ready() {
    return tpl::check_ready(wrpPye_uafn_colbase_get_aggregate_host_state());
}
bool wrpPye_uafn_rocolbase_ready() {
    return tpl::check_ready(wrpPye_uafn_rocolbase_get_aggregate_host_state());
}

namespace {

const BuiltinHost* colbase_host() {
    return PyHost_ph_ColBase::get_instance();
}
const BuiltinHost* rocolbase_host() {
    return PyHost_ph_RoColBase::get_instance();
}

constexpr BuiltinKind kColBase{&wrpPye_tyds_ColBaseWrapper, BuiltinFamily::Class, colbase_host,
                               wrpPye_uafn_colbase_ready};
constexpr BuiltinKind kRoColBase{&wrpPye_tyds_RoColBaseWrapper, BuiltinFamily::Class, rocolbase_host,
                                 wrpPye_uafn_rocolbase_ready};

PyMethodDef colbase_methods[] = {
    PEXALO_ILIST_METHODS,
    PEXALO_BUILTIN_MEMBERS(kColBase),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef rocolbase_methods[] = {
    {"count", wrpPye_bltp_icol_count, METH_O, nullptr},
    {"copy", wrpPye_bltp_icol_copy, METH_NOARGS, nullptr},
    {"contains", wrpPye_bltp_icol_contains, METH_O, nullptr},
    PEXALO_BUILTIN_MEMBERS(kRoColBase),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_ColBaseWrapper = collection_type_record(
    "pexalo.svg._wrpgen._interop._ColBaseWrapper", colbase_methods, BuiltinMembers<kColBase>::tp_new,
    &List::sequence, &List::mapping, List::properties);

PyTypeObject wrpPye_tyds_RoColBaseWrapper = collection_type_record(
    "pexalo.svg._wrpgen._interop._RoColBaseWrapper", rocolbase_methods, BuiltinMembers<kRoColBase>::tp_new,
    &wrpPye_tysd_IColWrapper, nullptr, wrpPye_typd_IColWrapper);

int wrpPye_conv_py_to_clr_colbase(PyObject* obj, VariantArg* out) {
    return convert_class_collection_arg(kColBase, obj, out, "CollectionBase");
}

int wrpPye_conv_py_to_clr_rocolbase(PyObject* obj, VariantArg* out) {
    return convert_class_collection_arg(kRoColBase, obj, out, "ReadOnlyCollectionBase");
}
