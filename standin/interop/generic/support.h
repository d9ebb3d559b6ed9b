// The generic support types "Pexalo.WrpGen.Generic.SiApi<Kind>_<H>": their entry points, written once over
// an element form F and the managed element name, and registered per element hash by a generated file of
// its own (build/generated/standin/generic/<H>.cpp).
//
// Positions that the extension passes as the caller gave them (insert, pop, index search) follow the
// Python list rules, so that a managed list answers as a Python list would.
#pragma once

#include "bridge/abi/builtin_tables.h"
#include "standin/interop/builtin_support.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/guarded_entry.h"

#include <algorithm>

namespace pexalo::standin::generic {

constexpr std::int32_t kOk = 0, kEmpty = 1, kOutOfRange = 2, kFailed = -1;

// A Python-style position: negative counts from the end, then clamped to 0..size.
std::size_t clamp_position(std::size_t size, std::int64_t position);

template <class F, const char* Element> struct Support {
    using Traits = Managed<F>;
    using Value = typename Traits::Value;
    using Collection = TypedCollection<F>;
    using Entry = form::Entry<F>;
    using Arg = typename F::Arg;
    using Out = typename F::Out;

    static const GenericTypes& types() { return generic_types(Element); }
    static Held<Collection> of(void* h) { return unwrap<Collection>(h); }
    static bool in_range(const Collection& c, std::int64_t i) { return i >= 0 && i < c.count(); }

    // ---- enumeration -------------------------------------------------------------------------------
    static int32_t get_enumerator(void* h, PyObjectOutArg* out) {
        std::shared_ptr<Object> object = checked_object(h);
        auto source = std::dynamic_pointer_cast<const TypedSource<F>>(object);
        if (!source)
            throw InvalidCast("Unable to cast object of type '" + object->type().full_name + "' to type '" +
                              types().enumerable.full_name + "'.");
        auto enumerator = std::make_shared<TypedEnumerator<F>>(types().enumerator_class, std::move(source));
        *out = PyObjectOutArg{make_handle(enumerator), types().enumerator_class.key};
        return kOk;
    }
    static int32_t move_next(void* h, Out* out) {
        Held<TypedEnumerator<F>> enumerator = unwrap<TypedEnumerator<F>>(h);
        if (!enumerator->source().reads_pending_writes())
            flush_deferred_write();
        Value next{};
        if (!enumerator->next(next))
            return kEmpty;
        *out = Traits::write(std::move(next));
        return kOk;
    }

    // ---- reading -----------------------------------------------------------------------------------
    static int32_t sq_length(void* h) { return of(h)->count(); }
    static int32_t sq_contains(void* h, Arg v) {
        auto c = of(h);
        return std::int32_t(c->index_of(Traits::read(v), 0, c->items().size()) >= 0);
    }
    static int32_t count_of(void* h, Arg v) { return of(h)->count_of(Traits::read(v)); }
    static int32_t get_item(void* h, int32_t i, Out* out) {
        auto c = of(h);
        if (!in_range(*c, i))
            return kOutOfRange;
        *out = Traits::write(c->items()[std::size_t(i)]);
        return kOk;
    }
    static auto get_item_nocheck_value(void* h, int32_t i) { return Traits::write(of(h)->at(i)); }
    static int32_t get_item_nocheck_record(void* h, int32_t i, Out* out) {
        *out = Traits::write(of(h)->at(i));
        return kOk;
    }
    static int32_t index_by(void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                            Arg v) {
        auto c = of(h);
        std::size_t size = c->items().size();
        std::size_t begin = has_start ? clamp_position(size, start) : 0;
        std::size_t end = has_stop ? clamp_position(size, stop) : size;
        return c->index_of(Traits::read(v), begin, end);
    }

    // ---- writing in place --------------------------------------------------------------------------
    static int32_t set_item(void* h, int32_t i, Arg v) {
        auto c = of(h);
        if (!in_range(*c, i))
            return kOutOfRange;
        c->set(i, Traits::read(v));
        return kOk;
    }
    static int32_t set_item_nocheck(void* h, int32_t i, Arg v) {
        of(h)->set(i, Traits::read(v));
        return kOk;
    }
    // A whole collection of the same element type given for a slice; 0 leaves the copy to the caller.
    static int32_t set_items(void* h, const VariantArg* source, int32_t start, int32_t count, int32_t step) {
        auto other = source != nullptr && source->value != nullptr
                         ? std::dynamic_pointer_cast<Collection>(checked_object(source->value))
                         : nullptr;
        if (!other || other->count() != count)
            return 0;
        auto c = of(h);
        std::vector<Value> values = other->items(); // the source may be the collection itself
        for (std::int32_t k = 0; k < count; ++k)
            c->set(std::int64_t(start) + std::int64_t(k) * step, values[std::size_t(k)]);
        return 1;
    }
    static int32_t reverse(void* h) {
        auto& items = of(h)->in_place();
        std::reverse(items.begin(), items.end());
        return kOk;
    }
    static int32_t sort(void* h, int32_t descending) {
        of(h)->sort(descending != 0);
        return kOk;
    }

    // ---- growing and shrinking ---------------------------------------------------------------------
    static int32_t add(void* h, Arg v) {
        of(h)->resizable().push_back(Traits::read(v));
        return kOk;
    }
    static int32_t remove(void* h, Arg v) {
        auto c = of(h);
        std::int32_t at = c->index_of(Traits::read(v), 0, c->items().size());
        if (at < 0)
            return 0;
        auto& items = c->resizable();
        items.erase(items.begin() + at);
        return 1;
    }
    static int32_t clear(void* h) {
        of(h)->resizable().clear();
        return kOk;
    }
    static int32_t insert(void* h, int32_t i, Arg v) {
        auto c = of(h);
        Value value = Traits::read(v);
        auto& items = c->resizable();
        items.insert(items.begin() + std::ptrdiff_t(clamp_position(items.size(), i)), std::move(value));
        return kOk;
    }
    static int32_t remove_at(void* h, int32_t i) {
        auto c = of(h);
        if (!in_range(*c, i))
            return kOutOfRange;
        auto& items = c->resizable();
        items.erase(items.begin() + i);
        return kOk;
    }
    static int32_t pop(void* h, int32_t given, int32_t i, Out* out) {
        auto c = of(h);
        std::int64_t size = c->count();
        if (size == 0)
            return kEmpty;
        std::int64_t index = given == 0 ? size - 1 : (i < 0 ? i + size : i);
        if (index < 0 || index >= size)
            return kOutOfRange;
        auto& items = c->resizable();
        *out = Traits::write(items[std::size_t(index)]);
        items.erase(items.begin() + index);
        return kOk;
    }
    static int32_t inplace_concat(void* h, const VariantArg* other) {
        auto source = other != nullptr && other->value != nullptr
                          ? std::dynamic_pointer_cast<Collection>(checked_object(other->value))
                          : nullptr;
        if (!source)
            return 0;
        std::vector<Value> values = source->items(); // the source may be the collection itself
        auto& items = of(h)->resizable();
        items.insert(items.end(), values.begin(), values.end());
        return 1;
    }
    static int32_t inplace_repeat(void* h, int32_t count) {
        auto& items = of(h)->resizable();
        if (count <= 0) {
            items.clear();
            return kOk;
        }
        std::vector<Value> once = items;
        for (std::int32_t k = 1; k < count; ++k)
            items.insert(items.end(), once.begin(), once.end());
        return kOk;
    }
    // The `count` elements at start, start + step, ... with a negative step: the highest index first.
    static int32_t remove_items(void* h, int32_t start, int32_t count, int32_t step) {
        auto c = of(h);
        for (std::int32_t k = 0; k < count; ++k)
            check_index(std::int64_t(start) + std::int64_t(k) * step, c->items().size());
        auto& items = c->resizable();
        for (std::int32_t k = 0; k < count; ++k)
            items.erase(items.begin() + (std::int64_t(start) + std::int64_t(k) * step));
        return kOk;
    }
};

// "btp_*" over the managed type the support type stands for: those of the builtin support types, and a
// btp_CastAs of classes that takes a bare handle. Casts give only objects that the kind's entry points serve.
template <interop::TypeGetter Target, interop::Serves Served> struct GenericBuiltins {
    using B = interop::detail::Builtins<Target, Served>;
    static int32_t cast_as_cls(void* object, void** out) {
        VariantArg source{VariantHandleRef, object};
        return B::cast_as(&source, out);
    }

    static void add_interface(EntryPoints& e, const std::string& support) {
        interop::add_interface_builtins<Target, Served>(e, support.c_str());
    }
    static void add_class(EntryPoints& e, const std::string& support) {
        const char* type = support.c_str();
        add_entry<abi::BtpTypeOfFn, "btp_TypeOf", &B::type_of, 0>(e, type);
        add_entry<abi::BtpCastFn, "btp_CastTo", &B::cast_to, -1>(e, type);
        add_entry<abi::BtpReInterpretObjFn, "btp_ReInterpretObj", &B::reinterpret, 0>(e, type);
        add_entry<abi::BtpReInterpretObjFn, "btp_CastAs", &cast_as_cls, -1>(e, type);
        add_entry<abi::BtpIsAssignableClsFn, "btp_IsAssignable", &B::is_assignable_cls, 0>(e, type);
    }
};

template <const char* Element> const TypeInfo& enumerable_of() {
    return generic_types(Element).enumerable;
}
template <const char* Element> const TypeInfo& enumerator_of() {
    return generic_types(Element).enumerator;
}
template <const char* Element> const TypeInfo& collection_of() {
    return generic_types(Element).collection;
}
template <const char* Element> const TypeInfo& list_of() {
    return generic_types(Element).list;
}
template <const char* Element> const TypeInfo& array_of() {
    return generic_types(Element).array;
}
template <const char* Element> const TypeInfo& collection_class_of() {
    return generic_types(Element).collection_class;
}

std::string support_name(const char* stem, const char* hash);

// The entry points that lists, arrays and collection classes share, under the one guard.
template <class F, const char* Element> struct SupportEntries {
    using S = Support<F, Element>;
    using E = typename S::Entry;

    static void length(EntryPoints& e, const char* t) {
        add_entry<typename E::Length, "SqLength", &S::sq_length, kFailed>(e, t);
    }
    static void contains(EntryPoints& e, const char* t) {
        add_entry<typename E::Value, "SqContains", &S::sq_contains, 0>(e, t);
    }
    static void count_of(EntryPoints& e, const char* t) {
        add_entry<typename E::Value, "CountOf", &S::count_of, 0>(e, t);
    }
    // Reading and storing by position, sorting and searching.
    static void indexed(EntryPoints& e, const char* t) {
        add_entry<typename E::GetItem, "SqGetItem", &S::get_item, kFailed>(e, t);
        if constexpr (F::out_record)
            add_entry<typename E::GetItemNoCheck, "SqGetItemNoCheck", &S::get_item_nocheck_record, kFailed>(
                e, t);
        else
            add_entry<typename E::GetItemNoCheck, "SqGetItemNoCheck", &S::get_item_nocheck_value,
                      kZeroResult>(e, t);
        add_entry<typename E::SetItem, "SqSetItem", &S::set_item, kFailed>(e, t);
        add_entry<typename E::SetItem, "SqSetItemNoChek", &S::set_item_nocheck, kFailed>(e, t);
        add_entry<typename E::SetItems, "MpSetItems", &S::set_items, kFailed>(e, t);
        add_entry<typename E::Action, "Reverse", &S::reverse, kFailed>(e, t);
        add_entry<typename E::Int, "Sort", &S::sort, kFailed>(e, t);
        add_entry<typename E::IndexBy, "IndexBy", &S::index_by, kFailed>(e, t);
        count_of(e, t);
    }
    // Insertion and removal by position.
    static void positional(EntryPoints& e, const char* t) {
        add_entry<typename E::SetItem, "Insert", &S::insert, kFailed>(e, t);
        add_entry<typename E::Int, "RemoveAt", &S::remove_at, kFailed>(e, t);
        add_entry<typename E::Pop, "Pop", &S::pop, kFailed>(e, t);
        add_entry<typename E::RemoveItems, "MpRemoveItems", &S::remove_items, kFailed>(e, t);
        growth(e, t);
    }
    static void growth(EntryPoints& e, const char* t) {
        add_entry<typename E::InplaceConcat, "SqInplaceConcat", &S::inplace_concat, kFailed>(e, t);
        add_entry<typename E::Int, "SqInplaceRepeat", &S::inplace_repeat, kFailed>(e, t);
    }
    // Adding, removing and clearing by value.
    static void by_value(EntryPoints& e, const char* t) {
        add_entry<typename E::Value, "Add", &S::add, kFailed>(e, t);
        add_entry<typename E::Value, "Remove", &S::remove, 0>(e, t);
        add_entry<typename E::Action, "Clear", &S::clear, kFailed>(e, t);
        length(e, t);
        contains(e, t);
    }
};

// Registers every support type of one element hash. Binding a kind the unit table does not use is harmless.
template <class F, const char* Element> void register_element(EntryPoints& e, const char* hash) {
    using S = Support<F, Element>;
    using R = SupportEntries<F, Element>;
    using E = typename S::Entry;
    std::string enumerable = support_name(form::EnumerableStem, hash);
    add_entry<form::GetEnumeratorFn, "GetEnumerator", &S::get_enumerator, kFailed>(e, enumerable.c_str());
    GenericBuiltins<enumerable_of<Element>, interop::serves_as<TypedSource<F>>>::add_interface(e, enumerable);

    std::string enumerator = support_name(form::EnumeratorStem, hash);
    add_entry_keeping_deferred<typename E::MoveNext, "MoveNext", &S::move_next, kFailed>(e,
                                                                                         enumerator.c_str());
    GenericBuiltins<enumerator_of<Element>, interop::serves_as<TypedEnumerator<F>>>::add_interface(
        e, enumerator);

    std::string array = support_name(form::ArrayStem, hash);
    R::length(e, array.c_str());
    R::contains(e, array.c_str());
    R::indexed(e, array.c_str());
    GenericBuiltins<array_of<Element>, interop::serves_as<TypedCollection<F>>>::add_class(e, array);

    std::string list = support_name(form::ListStem, hash);
    R::indexed(e, list.c_str());
    R::positional(e, list.c_str());
    GenericBuiltins<list_of<Element>, interop::serves_as<TypedCollection<F>>>::add_interface(e, list);

    std::string collection = support_name(form::CollectionStem, hash);
    R::by_value(e, collection.c_str());
    R::growth(e, collection.c_str());
    R::count_of(e, collection.c_str());
    GenericBuiltins<collection_of<Element>, interop::serves_as<TypedCollection<F>>>::add_interface(
        e, collection);

    std::string klass = support_name(form::ClassCollectionStem, hash);
    R::by_value(e, klass.c_str());
    R::indexed(e, klass.c_str());
    R::positional(e, klass.c_str());
    GenericBuiltins<collection_class_of<Element>, interop::serves_as<TypedCollection<F>>>::add_class(e,
                                                                                                     klass);
}

} // namespace pexalo::standin::generic
