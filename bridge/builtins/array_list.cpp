// ArrayList: a managed class kind with the list protocol, all through its own support type.
#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/list.h"

using namespace pexalo;
using namespace pexalo::builtins;

namespace {

struct ArrayListKind {
    static constexpr const char* support_type = abi::ArrayListSupportType;
    static constexpr BuiltinFamily family = BuiltinFamily::Class;
    static constexpr SeqEntryName entries[] = {
        {SeqEntry::Length, "SqLength"},
        {SeqEntry::Add, "Add"},
        {SeqEntry::Remove, "Remove"},
        {SeqEntry::Clear, "Clear"},
        {SeqEntry::Contains, "SqContains"},
        {SeqEntry::GetItem, "SqGetItem"},
        {SeqEntry::GetItemNoCheck, "SqGetItemNoCheck"},
        {SeqEntry::SetItem, "SqSetItem"},
        {SeqEntry::SetItemNoCheck, "SqSetItemNoChek"},
        {SeqEntry::Insert, "Insert"},
        {SeqEntry::RemoveAt, "RemoveAt"},
        {SeqEntry::Pop, "Pop"},
        {SeqEntry::InplaceConcat, "SqInplaceConcat"},
        {SeqEntry::InplaceRepeat, "SqInplaceRepeat"},
        {SeqEntry::SetItems, "MpSetItems"},
        {SeqEntry::RemoveItems, "MpRemoveItems"},
        {SeqEntry::Reverse, "Reverse"},
        {SeqEntry::Sort, "Sort"},
        {SeqEntry::IndexBy, "IndexBy"},
        {SeqEntry::CountOf, "CountOf"},
        {SeqEntry::EnsureCapacity, "EnsureCapacity"},
        {SeqEntry::CreateFromList, "CreateInstanceFromPyList"},
        {SeqEntry::CreateFromSequence, "CreateInstanceFromPySequence"},
    };
    static constexpr tpl::ReadyQuery referenced[] = {wrpPye_bltp_iterable_is_not_valid};
    static constexpr PyTypeObject* type = &wrpPye_tyds_ArrListWrapper;
    // Array lists take a contiguous range to remove by its lowest index.
    static constexpr bool range_removal_from_lowest = true;
};
using ArrayList = Sequence<ArrayListKind>;

PyMethodDef arrlist_methods[] = {
    {"extend", ArrayList::extend, METH_O, nullptr},
    {"append", ArrayList::append, METH_O, nullptr},
    {"insert", ArrayList::insert, METH_VARARGS, nullptr},
    {"remove", ArrayList::remove, METH_O, nullptr},
    {"pop", ArrayList::pop, METH_VARARGS, nullptr},
    {"clear", ArrayList::clear, METH_NOARGS, nullptr},
    PEXALO_SEQ_METHODS(ArrayList),
    PEXALO_BUILTIN_MEMBERS(ArrayList::kind),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

PyTypeObject wrpPye_tyds_ArrListWrapper =
    ArrayList::type_record("pexalo.svg._wrpgen._interop._ArrListWrapper", arrlist_methods);

int wrpPye_conv_py_to_clr_arrlist(PyObject* obj, VariantArg* out) {
    return convert_class_collection_arg(ArrayList::kind, obj, out, "ArrayList");
}
