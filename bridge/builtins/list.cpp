#include "bridge/builtins/list.h"

#include "bridge/builtins/collection_args.h"

using namespace pexalo;
using namespace pexalo::builtins;

bool wrpPye_bltp_ilist_is_not_valid(std::string& message) {
    return List::is_not_valid(message);
}

namespace {

PyMethodDef ilist_methods[] = {
    PEXALO_ILIST_METHODS,
    PEXALO_BUILTIN_MEMBERS(List::kind),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_IListWrapper =
    List::type_record("pexalo.svg._wrpgen._interop._IListWrapper", ilist_methods);

int wrpPye_conv_py_to_clr_ilist(PyObject* obj, VariantArg* out) {
    int done = convert_interface_arg(List::kind, obj, out, "List");
    if (done >= 0)
        return done;
    return python_collection_arg(obj, out) ? 1 : refuse_arg("List", obj);
}
