#include "bridge/builtins/array.h"

#include "bridge/builtins/collection_args.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/sequence_kind.h"

using namespace pexalo;
using namespace pexalo::builtins;

namespace {

// No removal entry points: the array's length is fixed.
struct ArrayKind {
    static constexpr const char* support_type = abi::ArraySupportType;
    static constexpr BuiltinFamily family = BuiltinFamily::Class;
    static constexpr SeqEntryName entries[] = {
        {SeqEntry::Length, "SqLength"},
        {SeqEntry::Contains, "SqContains"},
        {SeqEntry::GetItem, "SqGetItem"},
        {SeqEntry::GetItemNoCheck, "SqGetItemNoCheck"},
        {SeqEntry::SetItem, "SqSetItem"},
        {SeqEntry::SetItemNoCheck, "SqSetItemNoChek"},
        {SeqEntry::SetItems, "MpSetItems"},
        {SeqEntry::Reverse, "Reverse"},
        {SeqEntry::Sort, "Sort"},
        {SeqEntry::IndexBy, "IndexBy"},
        {SeqEntry::CountOf, "CountOf"},
        {SeqEntry::CreateFromList, "CreateInstanceFromPyList"},
        {SeqEntry::CreateFromSequence, "CreateInstanceFromPySequence"},
    };
    static constexpr tpl::ReadyQuery referenced[] = {wrpPye_bltp_iterable_is_not_valid};
    static constexpr PyTypeObject* type = &wrpPye_tyds_ArrayWrapper;
    static constexpr bool range_removal_from_lowest = false;
};
using Array = Sequence<ArrayKind>;

PyMethodDef array_methods[] = {
    PEXALO_SEQ_METHODS(Array),
    PEXALO_BUILTIN_MEMBERS(Array::kind),
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

bool wrpPye_bltp_array_is_not_valid(std::string& message) {
    return Array::is_not_valid(message);
}

PyTypeObject wrpPye_tyds_ArrayWrapper =
    Array::type_record("pexalo.svg._wrpgen._interop._ArrayWrapper", array_methods);

int wrpPye_conv_py_to_clr_array(PyObject* obj, VariantArg* out) {
    return convert_class_collection_arg(Array::kind, obj, out, "Array");
}
