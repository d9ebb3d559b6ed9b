// IList and ArrayList: their readiness, their wrapper types, the list kind (whose methods and protocol tables
// the collection base wrapper shares: List::sequence, List::mapping, List::properties) and their parameter
// converters.
#pragma once

#include "bridge/builtins/collection.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/sequence_kind.h"

[[nodiscard]] bool wrpPye_bltp_ilist_is_not_valid(std::string& message);

extern PyTypeObject wrpPye_tyds_IListWrapper;
extern PyTypeObject wrpPye_tyds_ArrListWrapper;

namespace pexalo::builtins {

// The managed list interface; its length comes from the collection support type.
struct ListKind {
    static constexpr const char* support_type = abi::ListSupportType;
    static constexpr BuiltinFamily family = BuiltinFamily::Interface;
    static constexpr SeqEntryName entries[] = {
        {SeqEntry::GetItem, "SqGetItem"},
        {SeqEntry::GetItemNoCheck, "SqGetItemNoCheck"},
        {SeqEntry::SetItem, "SqSetItem"},
        {SeqEntry::SetItemNoCheck, "SqSetItemNoCheck"},
        {SeqEntry::Add, "Add"},
        {SeqEntry::Insert, "Insert"},
        {SeqEntry::Remove, "Remove"},
        {SeqEntry::RemoveAt, "RemoveAt"},
        {SeqEntry::Pop, "Pop"},
        {SeqEntry::Clear, "Clear"},
        {SeqEntry::InplaceConcat, "SqInplaceConcat"},
        {SeqEntry::InplaceRepeat, "SqInplaceRepeat"},
        {SeqEntry::SetItems, "MpSetItems"},
        {SeqEntry::RemoveItems, "MpRemoveItems"},
        {SeqEntry::Reverse, "Reverse"},
        {SeqEntry::Sort, "Sort"},
        {SeqEntry::IndexBy, "IndexBy"},
        {SeqEntry::Contains, "SqContains"},
        {SeqEntry::CountOf, "CountOf"},
        {SeqEntry::CreateFromList, "CreateInstanceFromPyList"},
        {SeqEntry::CreateFromSequence, "CreateInstanceFromPySequence"},
    };
    static constexpr tpl::ReadyQuery referenced[] = {wrpPye_bltp_icollection_is_not_valid,
                                                     wrpPye_bltp_iterable_is_not_valid};
    static constexpr PyTypeObject* type = &wrpPye_tyds_IListWrapper;
    static constexpr bool range_removal_from_lowest = false;
    static constexpr Py_ssize_t (*length)(PyObject*) = wrpPye_bltp_icol_sq_length;
};
using List = Sequence<ListKind>;

} // namespace pexalo::builtins

// The list methods in table order, for the types that carry them before their own builtin members.
// clang-format off
#define PEXALO_ILIST_METHODS                                                                               \
    {"append", ::pexalo::builtins::List::append, METH_O, nullptr},                                         \
    {"insert", ::pexalo::builtins::List::insert, METH_VARARGS, nullptr},                                   \
    {"extend", ::pexalo::builtins::List::extend, METH_O, nullptr},                                         \
    {"remove", ::pexalo::builtins::List::remove, METH_O, nullptr},                                         \
    {"pop", ::pexalo::builtins::List::pop, METH_VARARGS, nullptr},                                         \
    {"clear", ::pexalo::builtins::List::clear, METH_NOARGS, nullptr},                                      \
    {"index", ::pexalo::builtins::List::index, METH_VARARGS, nullptr},                                     \
    {"count", ::pexalo::builtins::List::count, METH_O, nullptr},                                           \
    {"contains", ::pexalo::builtins::List::contains_method, METH_O, nullptr},                              \
    {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(::pexalo::builtins::List::sort)),  \
     METH_VARARGS | METH_KEYWORDS, nullptr},                                                               \
    {"reverse", ::pexalo::builtins::List::reverse, METH_NOARGS, nullptr},                                  \
    {"copy", ::pexalo::builtins::List::copy, METH_NOARGS, nullptr}
// clang-format on

// "O&" converters for parameters of the managed list interface and array-list class.
[[nodiscard]] int wrpPye_conv_py_to_clr_ilist(PyObject* obj, VariantArg* out);
[[nodiscard]] int wrpPye_conv_py_to_clr_arrlist(PyObject* obj, VariantArg* out);
