// The list, array and array-list wrappers, written once: a host over the entry points of one managed
// sequence support type, the readiness of its wrapper, the tables the shared sequence algorithms read, and
// the slot functions and methods over those tables.
//
// A kind K names what differs: `support_type` and `family` (the managed support type, and whether the wrapper
// is a class or an interface); `entries`, its entry points by role in binding order, named as managed code
// names them; `referenced`, the readiness queries of the hosts it relies on; `type`, its wrapper type object;
// `length`, only where the length comes from another support type (else its own SqLength); and
// `range_removal_from_lowest`, how it removes a contiguous range. A role the kind doesn't name leaves its
// table entry null: the operation doesn't exist for the kind.
#pragma once

#include "bridge/abi/collection_tables.h"
#include "bridge/builtins/frame.h"
#include "bridge/builtins/list_ops.h"
#include "bridge/builtins/type_record.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <span>

namespace pexalo::builtins {

enum class SeqEntry : std::uint8_t {
    Length,
    Contains,
    GetItem,
    GetItemNoCheck,
    SetItem,
    SetItemNoCheck,
    Add,
    Insert,
    Remove,
    RemoveAt,
    Pop,
    Clear,
    InplaceConcat,
    InplaceRepeat,
    SetItems,
    RemoveItems,
    Reverse,
    Sort,
    IndexBy,
    CountOf,
    EnsureCapacity,
    CreateFromList,
    CreateFromSequence,
};

struct SeqEntryName {
    SeqEntry role;
    const char* name;
};

template <class K> constexpr std::array<const char*, std::size(K::entries)> seq_entry_names() {
    std::array<const char*, std::size(K::entries)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = K::entries[i].name;
    return out;
}
template <class K>
inline constexpr std::array<const char*, std::size(K::entries)> kSeqEntryNames = seq_entry_names<K>();

template <class K> class SequenceHost : public BuiltinHost {
public:
    static const SequenceHost& get() {
        static const SequenceHost host;
        return host;
    }
    static constexpr bool has(SeqEntry role) { return slot(role) < std::size(K::entries); }
    template <class Fn> Fn entry(SeqEntry role) const { return own<Fn>(slot(role)); }

private:
    static constexpr std::size_t slot(SeqEntry role) {
        std::size_t i = 0;
        while (i < std::size(K::entries) && K::entries[i].role != role)
            ++i;
        return i;
    }
    SequenceHost() : BuiltinHost(K::support_type, kSeqEntryNames<K>, K::family) {}
};

template <class K> struct Sequence {
    using Host = SequenceHost<K>;
    static const Host& host() { return Host::get(); }
    template <class Fn> static Fn at(SeqEntry role) { return host().template entry<Fn>(role); }

    // Readiness: a class answers for its whole chain, an interface for its own host only.
    static const PyHostState& state() {
        static const PyHostState state = make_host_state(host(), K::referenced);
        return state;
    }
    static bool is_not_valid(std::string& message) {
        if constexpr (K::family == BuiltinFamily::Interface)
            return host_is_not_valid(host(), message);
        else
            return tpl::query_state(state(), message);
    }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }

    static const BuiltinHost* builtin_host() { return &host(); }
    static constexpr BuiltinKind kind{K::type, K::family, builtin_host, ready};

    // The length slot: the kind's own SqLength unless it names another.
    static Py_ssize_t element_count(PyObject* self) {
        if constexpr (requires { K::length; })
            return K::length(self);
        else
            return managed_length(at<abi::CollLengthFn>(SeqEntry::Length)(handle_of(self)));
    }

    static constexpr ListAccess list{
        .seq =
            {
                .length = element_count,
                .get_item = [](void* h, int32_t i, PyObject** out) {
                    return at<abi::CollGetItemFn>(SeqEntry::GetItem)(h, i, out);
                },
                .get_item_nocheck = [](void* h, int32_t i) {
                    return at<abi::CollGetItemNoCheckFn>(SeqEntry::GetItemNoCheck)(h, i);
                },
                .set_item = [](void* h, int32_t i, VariantArg* v) {
                    return at<abi::CollSetItemFn>(SeqEntry::SetItem)(h, i, v);
                },
                .set_item_nocheck = [](void* h, int32_t i,
                                       VariantArg* v) { at<abi::CollSetItemFn>(SeqEntry::SetItemNoCheck)(h, i, v); },
                .set_items = [](void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) {
                    return at<abi::CollSetItemsFn>(SeqEntry::SetItems)(h, src, start, count, step);
                },
                .remove_at = Host::has(SeqEntry::RemoveAt) ? +[](void* h, int32_t i) {
                    return at<abi::CollIntFn>(SeqEntry::RemoveAt)(h, i);
                } : nullptr,
                .remove_items = Host::has(SeqEntry::RemoveItems) ? +[](void* h, int32_t start, int32_t count, int32_t step) {
                    at<abi::CollRemoveItemsFn>(SeqEntry::RemoveItems)(h, start, count, step);
                } : nullptr,
                .range_removal_from_lowest = K::range_removal_from_lowest,
                .contains = [](void* h, VariantArg* v) { return at<abi::CollValueFn>(SeqEntry::Contains)(h, v); },
                .count_of = [](void* h, VariantArg* v) { return at<abi::CollValueFn>(SeqEntry::CountOf)(h, v); },
                .index_by = [](void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                               VariantArg* v) {
                    return at<abi::CollIndexByFn>(SeqEntry::IndexBy)(h, has_start, start, has_stop, stop, v);
                },
                .reverse = [](void* h) { at<abi::CollActionFn>(SeqEntry::Reverse)(h); },
                .sort = [](void* h, int32_t descending) { at<abi::CollIntFn>(SeqEntry::Sort)(h, descending); },
            },
        .add = Host::has(SeqEntry::Add) ? +[](void* h, VariantArg* v) { at<abi::CollValueFn>(SeqEntry::Add)(h, v); } : nullptr,
        .insert = Host::has(SeqEntry::Insert) ? +[](void* h, int32_t i, VariantArg* v) { at<abi::CollSetItemFn>(SeqEntry::Insert)(h, i, v); } : nullptr,
        .remove = Host::has(SeqEntry::Remove) ? +[](void* h, VariantArg* v) { return at<abi::CollValueFn>(SeqEntry::Remove)(h, v); } : nullptr,
        .pop = Host::has(SeqEntry::Pop) ? +[](void* h, int32_t given, int32_t i, PyObject** out) {
            return at<abi::CollPopFn>(SeqEntry::Pop)(h, given, i, out);
        } : nullptr,
        .clear = Host::has(SeqEntry::Clear) ? +[](void* h) { at<abi::CollActionFn>(SeqEntry::Clear)(h); } : nullptr,
        .inplace_concat = Host::has(SeqEntry::InplaceConcat) ? +[](void* h, VariantArg* v) { return at<abi::CollValueFn>(SeqEntry::InplaceConcat)(h, v); } : nullptr,
        .inplace_repeat = Host::has(SeqEntry::InplaceRepeat) ? +[](void* h, int32_t count) { at<abi::CollIntFn>(SeqEntry::InplaceRepeat)(h, count); } : nullptr,
        .ensure_capacity = Host::has(SeqEntry::EnsureCapacity) ? +[](void* h, int32_t capacity) { at<abi::CollIntFn>(SeqEntry::EnsureCapacity)(h, capacity); } : nullptr,
    };
    static constexpr const SeqAccess& seq = list.seq;
    static constexpr ElementReader reader{.length = element_count, .fill = fill_by_index, .seq = &list.seq};

    static PyObject* length(PyObject* self, void*) {
        Py_ssize_t length = element_count(self);
        return length < 0 ? nullptr : PyLong_FromSsize_t(length);
    }

    // Sequence and mapping slots.
    static PyObject* concat(PyObject* self, PyObject* other) { return concat_elements(reader, self, other); }
    static PyObject* repeat(PyObject* self, Py_ssize_t count) { return repeat_elements(reader, self, count); }
    static PyObject* item(PyObject* self, Py_ssize_t index) { return seq_item(seq, self, index); }
    static int ass_item(PyObject* self, Py_ssize_t index, PyObject* value) {
        return seq_ass_item(seq, self, index, value);
    }
    static int contains(PyObject* self, PyObject* value) { return seq_contains(seq, self, value); }
    static PyObject* inplace_concat(PyObject* self, PyObject* other) {
        return list_inplace_concat(list, self, other);
    }
    static PyObject* inplace_repeat(PyObject* self, Py_ssize_t count) {
        return list_inplace_repeat(list, self, count);
    }
    static PyObject* subscript(PyObject* self, PyObject* key) { return seq_subscript(seq, self, key); }
    static int ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
        return seq_ass_subscript(seq, self, key, value);
    }

    // Methods.
    static PyObject* append(PyObject* self, PyObject* value) { return list_append(list, self, value); }
    static PyObject* insert(PyObject* self, PyObject* args) { return list_insert(list, self, args); }
    static PyObject* extend(PyObject* self, PyObject* other) { return list_extend(list, self, other); }
    static PyObject* remove(PyObject* self, PyObject* value) { return list_remove(list, self, value); }
    static PyObject* pop(PyObject* self, PyObject* args) { return list_pop(list, self, args); }
    static PyObject* clear(PyObject* self, PyObject*) { return list_clear(list, self); }
    static PyObject* index(PyObject* self, PyObject* args) { return seq_index(seq, self, args); }
    static PyObject* count(PyObject* self, PyObject* value) { return seq_count(seq, self, value); }
    static PyObject* contains_method(PyObject* self, PyObject* value) {
        return seq_contains_method(seq, self, value);
    }
    static PyObject* sort(PyObject* self, PyObject* args, PyObject* kwds) {
        return seq_sort(seq, self, args, kwds);
    }
    static PyObject* reverse(PyObject* self, PyObject*) { return seq_reverse(seq, self); }
    static PyObject* copy(PyObject* self, PyObject*) { return repeat_elements(reader, self, 1); }

    // The protocol tables. Without in-place entries `a += x` and `a *= n` rebind the name to a new list.
    static inline PySequenceMethods sequence{
        .sq_length = element_count,
        .sq_concat = concat,
        .sq_repeat = repeat,
        .sq_item = item,
        .sq_ass_item = ass_item,
        .sq_contains = contains,
        .sq_inplace_concat = Host::has(SeqEntry::InplaceConcat) ? inplace_concat : nullptr,
        .sq_inplace_repeat = Host::has(SeqEntry::InplaceRepeat) ? inplace_repeat : nullptr,
    };
    static inline PyMappingMethods mapping{
        .mp_length = element_count,
        .mp_subscript = subscript,
        .mp_ass_subscript = ass_subscript,
    };
    static inline PyGetSetDef properties[] = {
        {"length", length, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    static PyTypeObject type_record(const char* name, PyMethodDef* methods) {
        return collection_type_record(name, methods, BuiltinMembers<kind>::tp_new, &sequence, &mapping,
                                      properties);
    }
};

} // namespace pexalo::builtins

// The search and order methods every sequence kind has, in table order.
#define PEXALO_SEQ_METHODS(S)                                                                                \
    {"index", S::index, METH_VARARGS, nullptr}, {"count", S::count, METH_O, nullptr},                        \
        {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(S::sort)),                       \
         METH_VARARGS | METH_KEYWORDS, nullptr},                                                             \
        {"reverse", S::reverse, METH_NOARGS, nullptr}, {"copy", S::copy, METH_NOARGS, nullptr}, {            \
        "contains", S::contains_method, METH_O, nullptr                                                      \
    }
