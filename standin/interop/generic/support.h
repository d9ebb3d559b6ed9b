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
#include "standin/runtime/entry_points.h"
#include "standin/runtime/marshal.h"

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
    static std::shared_ptr<Collection> of(void* h) { return unwrap<Collection>(h); }
    static bool in_range(const Collection& c, std::int64_t i) { return i >= 0 && i < c.count(); }

    // ---- enumeration -------------------------------------------------------------------------------
    static int32_t get_enumerator(void* h, PyObjectOutArg* out) {
        return guarded("GetEnumerator", kFailed, [&] {
            std::shared_ptr<Object> object = checked_object(h);
            auto source = std::dynamic_pointer_cast<const TypedSource<F>>(object);
            if (!source)
                throw InvalidCast("Unable to cast object of type '" + object->type().full_name +
                                  "' to type '" + types().enumerable.full_name + "'.");
            auto enumerator =
                std::make_shared<TypedEnumerator<F>>(types().enumerator_class, std::move(source));
            *out = PyObjectOutArg{make_handle(enumerator), types().enumerator_class.key};
            return kOk;
        });
    }
    static int32_t move_next(void* h, Out* out) {
        return guarded_keeping_deferred("MoveNext", kFailed, [&] {
            std::shared_ptr<TypedEnumerator<F>> enumerator = unwrap<TypedEnumerator<F>>(h);
            if (!enumerator->source().reads_pending_writes())
                flush_deferred_write();
            Value next{};
            if (!enumerator->next(next))
                return kEmpty;
            *out = Traits::write(next);
            return kOk;
        });
    }

    // ---- reading -----------------------------------------------------------------------------------
    static int32_t sq_length(void* h) {
        return guarded("SqLength", kFailed, [&] { return of(h)->count(); });
    }
    static int32_t sq_contains(void* h, Arg v) {
        return guarded("SqContains", 0, [&] {
            auto c = of(h);
            return std::int32_t(c->index_of(Traits::read(v), 0, c->items().size()) >= 0);
        });
    }
    static int32_t count_of(void* h, Arg v) {
        return guarded("CountOf", 0, [&] { return of(h)->count_of(Traits::read(v)); });
    }
    static int32_t get_item(void* h, int32_t i, Out* out) {
        return guarded("SqGetItem", kFailed, [&] {
            auto c = of(h);
            if (!in_range(*c, i))
                return kOutOfRange;
            *out = Traits::write(c->items()[std::size_t(i)]);
            return kOk;
        });
    }
    static auto get_item_nocheck_value(void* h, int32_t i) {
        return guarded("SqGetItemNoCheck", Out{}, [&] { return Traits::write(of(h)->at(i)); });
    }
    static int32_t get_item_nocheck_record(void* h, int32_t i, Out* out) {
        return guarded("SqGetItemNoCheck", kFailed, [&] {
            *out = Traits::write(of(h)->at(i));
            return kOk;
        });
    }
    static typename Entry::GetItemNoCheck get_item_nocheck() {
        if constexpr (F::out_record)
            return get_item_nocheck_record;
        else
            return get_item_nocheck_value;
    }
    static int32_t index_by(void* h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                            Arg v) {
        return guarded("IndexBy", kFailed, [&] {
            auto c = of(h);
            std::size_t size = c->items().size();
            std::size_t begin = has_start ? clamp_position(size, start) : 0;
            std::size_t end = has_stop ? clamp_position(size, stop) : size;
            return c->index_of(Traits::read(v), begin, end);
        });
    }

    // ---- writing in place --------------------------------------------------------------------------
    static int32_t set_item(void* h, int32_t i, Arg v) {
        return guarded("SqSetItem", kFailed, [&] {
            auto c = of(h);
            if (!in_range(*c, i))
                return kOutOfRange;
            c->set(i, Traits::read(v));
            return kOk;
        });
    }
    static int32_t set_item_nocheck(void* h, int32_t i, Arg v) {
        return guarded("SqSetItemNoChek", kFailed, [&] {
            of(h)->set(i, Traits::read(v));
            return kOk;
        });
    }
    // A whole collection of the same element type given for a slice; 0 leaves the copy to the caller.
    static int32_t set_items(void* h, const VariantArg* source, int32_t start, int32_t count, int32_t step) {
        return guarded("MpSetItems", kFailed, [&] {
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
        });
    }
    static int32_t reverse(void* h) {
        return guarded("Reverse", kFailed, [&] {
            auto& items = of(h)->in_place();
            std::reverse(items.begin(), items.end());
            return kOk;
        });
    }
    static int32_t sort(void* h, int32_t descending) {
        return guarded("Sort", kFailed, [&] {
            of(h)->sort(descending != 0);
            return kOk;
        });
    }

    // ---- growing and shrinking ---------------------------------------------------------------------
    static int32_t add(void* h, Arg v) {
        return guarded("Add", kFailed, [&] {
            of(h)->resizable().push_back(Traits::read(v));
            return kOk;
        });
    }
    static int32_t remove(void* h, Arg v) {
        return guarded("Remove", 0, [&] {
            auto c = of(h);
            std::int32_t at = c->index_of(Traits::read(v), 0, c->items().size());
            if (at < 0)
                return 0;
            auto& items = c->resizable();
            items.erase(items.begin() + at);
            return 1;
        });
    }
    static int32_t clear(void* h) {
        return guarded("Clear", kFailed, [&] {
            of(h)->resizable().clear();
            return kOk;
        });
    }
    static int32_t insert(void* h, int32_t i, Arg v) {
        return guarded("Insert", kFailed, [&] {
            auto c = of(h);
            Value value = Traits::read(v);
            auto& items = c->resizable();
            items.insert(items.begin() + std::ptrdiff_t(clamp_position(items.size(), i)), std::move(value));
            return kOk;
        });
    }
    static int32_t remove_at(void* h, int32_t i) {
        return guarded("RemoveAt", kFailed, [&] {
            auto c = of(h);
            if (!in_range(*c, i))
                return kOutOfRange;
            auto& items = c->resizable();
            items.erase(items.begin() + i);
            return kOk;
        });
    }
    static int32_t pop(void* h, int32_t given, int32_t i, Out* out) {
        return guarded("Pop", kFailed, [&] {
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
        });
    }
    static int32_t inplace_concat(void* h, const VariantArg* other) {
        return guarded("SqInplaceConcat", kFailed, [&] {
            auto source = other != nullptr && other->value != nullptr
                              ? std::dynamic_pointer_cast<Collection>(checked_object(other->value))
                              : nullptr;
            if (!source)
                return 0;
            std::vector<Value> values = source->items(); // the source may be the collection itself
            auto& items = of(h)->resizable();
            items.insert(items.end(), values.begin(), values.end());
            return 1;
        });
    }
    static int32_t inplace_repeat(void* h, int32_t count) {
        return guarded("SqInplaceRepeat", kFailed, [&] {
            auto& items = of(h)->resizable();
            if (count <= 0) {
                items.clear();
                return kOk;
            }
            std::vector<Value> once = items;
            for (std::int32_t k = 1; k < count; ++k)
                items.insert(items.end(), once.begin(), once.end());
            return kOk;
        });
    }
    // The `count` elements at start, start + step, ... with a negative step: the highest index first.
    static int32_t remove_items(void* h, int32_t start, int32_t count, int32_t step) {
        return guarded("MpRemoveItems", kFailed, [&] {
            auto c = of(h);
            for (std::int32_t k = 0; k < count; ++k)
                check_index(std::int64_t(start) + std::int64_t(k) * step, c->items().size());
            auto& items = c->resizable();
            for (std::int32_t k = 0; k < count; ++k)
                items.erase(items.begin() + (std::int64_t(start) + std::int64_t(k) * step));
            return kOk;
        });
    }
};

// "btp_*" over the managed type the support type stands for.
template <interop::TypeGetter Target> struct GenericBuiltins {
    static int32_t is_assignable_ifc(VariantArg* value) {
        return interop::builtin_is_assignable("btp_IsAssignable", Target(),
                                              value != nullptr ? value->value : nullptr);
    }
    static int32_t is_assignable_cls(void* handle) {
        return interop::builtin_is_assignable("btp_IsAssignable", Target(), handle);
    }
    static int32_t type_of(void** out) { return interop::builtin_type_of("btp_TypeOf", Target(), out); }
    static int32_t cast_to(const VariantArg* source, void** out) {
        return interop::builtin_cast("btp_CastTo", Target(), source, out, false);
    }
    static int32_t cast_as(const VariantArg* source, void** out) {
        return interop::builtin_cast("btp_CastAs", Target(), source, out, true);
    }
    static int32_t cast_as_cls(void* object, void** out) {
        VariantArg source{VariantHandleRef, object};
        return interop::builtin_cast("btp_CastAs", Target(), &source, out, true);
    }
    static int32_t reinterpret(void* object, void** out) {
        return interop::builtin_reinterpret("btp_ReInterpretObj", Target(), object, out);
    }

    static void add_interface(EntryPoints& e, const std::string& support) {
        e.add<abi::BtpTypeOfFn>(support.c_str(), "btp_TypeOf", &type_of);
        e.add<abi::BtpCastFn>(support.c_str(), "btp_CastTo", &cast_to);
        e.add<abi::BtpCastFn>(support.c_str(), "btp_CastAs", &cast_as);
        e.add<abi::BtpIsAssignableIfcFn>(support.c_str(), "btp_IsAssignable", &is_assignable_ifc);
    }
    static void add_class(EntryPoints& e, const std::string& support) {
        e.add<abi::BtpTypeOfFn>(support.c_str(), "btp_TypeOf", &type_of);
        e.add<abi::BtpCastFn>(support.c_str(), "btp_CastTo", &cast_to);
        e.add<abi::BtpReInterpretObjFn>(support.c_str(), "btp_ReInterpretObj", &reinterpret);
        e.add<abi::BtpReInterpretObjFn>(support.c_str(), "btp_CastAs", &cast_as_cls);
        e.add<abi::BtpIsAssignableClsFn>(support.c_str(), "btp_IsAssignable", &is_assignable_cls);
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

// Registers every support type of one element hash. Binding a kind the unit table does not use is harmless.
template <class F, const char* Element> void register_element(EntryPoints& e, const char* hash) {
    using S = Support<F, Element>;
    using E = typename S::Entry;
    std::string enumerable = support_name(form::EnumerableStem, hash);
    e.add<form::GetEnumeratorFn>(enumerable.c_str(), "GetEnumerator", &S::get_enumerator);
    GenericBuiltins<enumerable_of<Element>>::add_interface(e, enumerable);

    std::string enumerator = support_name(form::EnumeratorStem, hash);
    e.add<typename E::MoveNext>(enumerator.c_str(), "MoveNext", &S::move_next);
    GenericBuiltins<enumerator_of<Element>>::add_interface(e, enumerator);

    std::string array = support_name(form::ArrayStem, hash);
    e.add<typename E::Length>(array.c_str(), "SqLength", &S::sq_length);
    e.add<typename E::Value>(array.c_str(), "SqContains", &S::sq_contains);
    e.add<typename E::GetItem>(array.c_str(), "SqGetItem", &S::get_item);
    e.add<typename E::GetItemNoCheck>(array.c_str(), "SqGetItemNoCheck", S::get_item_nocheck());
    e.add<typename E::SetItem>(array.c_str(), "SqSetItem", &S::set_item);
    e.add<typename E::SetItem>(array.c_str(), "SqSetItemNoChek", &S::set_item_nocheck);
    e.add<typename E::SetItems>(array.c_str(), "MpSetItems", &S::set_items);
    e.add<typename E::Action>(array.c_str(), "Reverse", &S::reverse);
    e.add<typename E::Int>(array.c_str(), "Sort", &S::sort);
    e.add<typename E::IndexBy>(array.c_str(), "IndexBy", &S::index_by);
    e.add<typename E::Value>(array.c_str(), "CountOf", &S::count_of);
    GenericBuiltins<array_of<Element>>::add_class(e, array);

    std::string list = support_name(form::ListStem, hash);
    e.add<typename E::GetItem>(list.c_str(), "SqGetItem", &S::get_item);
    e.add<typename E::GetItemNoCheck>(list.c_str(), "SqGetItemNoCheck", S::get_item_nocheck());
    e.add<typename E::SetItem>(list.c_str(), "SqSetItem", &S::set_item);
    e.add<typename E::SetItem>(list.c_str(), "SqSetItemNoChek", &S::set_item_nocheck);
    e.add<typename E::SetItem>(list.c_str(), "Insert", &S::insert);
    e.add<typename E::Int>(list.c_str(), "RemoveAt", &S::remove_at);
    e.add<typename E::Pop>(list.c_str(), "Pop", &S::pop);
    e.add<typename E::InplaceConcat>(list.c_str(), "SqInplaceConcat", &S::inplace_concat);
    e.add<typename E::Int>(list.c_str(), "SqInplaceRepeat", &S::inplace_repeat);
    e.add<typename E::SetItems>(list.c_str(), "MpSetItems", &S::set_items);
    e.add<typename E::RemoveItems>(list.c_str(), "MpRemoveItems", &S::remove_items);
    e.add<typename E::Action>(list.c_str(), "Reverse", &S::reverse);
    e.add<typename E::Int>(list.c_str(), "Sort", &S::sort);
    e.add<typename E::IndexBy>(list.c_str(), "IndexBy", &S::index_by);
    e.add<typename E::Value>(list.c_str(), "CountOf", &S::count_of);
    GenericBuiltins<list_of<Element>>::add_interface(e, list);

    std::string collection = support_name(form::CollectionStem, hash);
    e.add<typename E::Length>(collection.c_str(), "SqLength", &S::sq_length);
    e.add<typename E::Value>(collection.c_str(), "Add", &S::add);
    e.add<typename E::Value>(collection.c_str(), "Remove", &S::remove);
    e.add<typename E::Action>(collection.c_str(), "Clear", &S::clear);
    e.add<typename E::InplaceConcat>(collection.c_str(), "SqInplaceConcat", &S::inplace_concat);
    e.add<typename E::Int>(collection.c_str(), "SqInplaceRepeat", &S::inplace_repeat);
    e.add<typename E::Value>(collection.c_str(), "SqContains", &S::sq_contains);
    e.add<typename E::Value>(collection.c_str(), "CountOf", &S::count_of);
    GenericBuiltins<collection_of<Element>>::add_interface(e, collection);

    std::string klass = support_name(form::ClassCollectionStem, hash);
    e.add<typename E::Length>(klass.c_str(), "SqLength", &S::sq_length);
    e.add<typename E::Value>(klass.c_str(), "Add", &S::add);
    e.add<typename E::Value>(klass.c_str(), "Remove", &S::remove);
    e.add<typename E::Action>(klass.c_str(), "Clear", &S::clear);
    e.add<typename E::Value>(klass.c_str(), "SqContains", &S::sq_contains);
    e.add<typename E::GetItem>(klass.c_str(), "SqGetItem", &S::get_item);
    e.add<typename E::GetItemNoCheck>(klass.c_str(), "SqGetItemNoCheck", S::get_item_nocheck());
    e.add<typename E::SetItem>(klass.c_str(), "SqSetItem", &S::set_item);
    e.add<typename E::SetItem>(klass.c_str(), "SqSetItemNoChek", &S::set_item_nocheck);
    e.add<typename E::SetItem>(klass.c_str(), "Insert", &S::insert);
    e.add<typename E::Int>(klass.c_str(), "RemoveAt", &S::remove_at);
    e.add<typename E::Pop>(klass.c_str(), "Pop", &S::pop);
    e.add<typename E::InplaceConcat>(klass.c_str(), "SqInplaceConcat", &S::inplace_concat);
    e.add<typename E::Int>(klass.c_str(), "SqInplaceRepeat", &S::inplace_repeat);
    e.add<typename E::SetItems>(klass.c_str(), "MpSetItems", &S::set_items);
    e.add<typename E::RemoveItems>(klass.c_str(), "MpRemoveItems", &S::remove_items);
    e.add<typename E::Action>(klass.c_str(), "Reverse", &S::reverse);
    e.add<typename E::Int>(klass.c_str(), "Sort", &S::sort);
    e.add<typename E::IndexBy>(klass.c_str(), "IndexBy", &S::index_by);
    e.add<typename E::Value>(klass.c_str(), "CountOf", &S::count_of);
    GenericBuiltins<collection_class_of<Element>>::add_class(e, klass);
}

} // namespace pexalo::standin::generic
