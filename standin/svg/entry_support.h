// What the entry points of the SVG object model share: the guard that keeps a deferred write pending,
// strings in and out, and the entry points written once for every value list and reflected property.
#pragma once

#include "standin/interop/generic/python_side.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/svg/lists.h"
#include "standin/svg/reflect.h"
#include "standin/svg/text.h"

#include <string>

namespace pexalo::standin::svg {

// Runs an entry point of the object model. Its values sync with the document themselves, so a write that
// a list keeps pending stays pending.
template <class Result, class Body> Result run(const char* entry, Result failed, Body&& body) {
    // The type of `failed` fixes Result, so an entry point names its C return type there:
    // ClrHandle{} for an item, std::uint64_t{} for a length, T{} for a field, std::int32_t{-1} for
    // the sequence calls. A body can also report an expected miss itself: SqGetItem and SqSetItem
    // return kItemOutOfRange once i reaches size(), so of three items i = 2 is served and i = 3 is
    // not. The returns of one body must agree in type, because the lambda's return type is deduced
    // from them.
    return guarded_keeping_deferred(entry, failed, std::forward<Body>(body));
}
// Picked by argument count: a call without a value for failure fits this overload alone, which is
// how Clear and the field setters arrive here. An entry point with something to hand back needs
// the overload above, since this one has no place for a result.
template <class Body> void run(const char* entry, Body&& body) {
    // The macros' bodies are lambdas that capture the entry point's parameters by reference, so
    // the body has to be finished before this call returns; one kept for later would read a dead
    // stack frame. `entry` is a string literal that the macros join from the class and member
    // names, "X.Clear" for a CLASS of X, so it outlives the call.
    guarded_keeping_deferred(entry, std::forward<Body>(body));
}

// What a field setter stores: a float must be finite.
inline float field_value(float v) {
    // The setter of PEXALO_SVG_FIELD calls this after copying the value out with get() and before
    // storing it with set(). When NaN or an infinity is refused here, set() is never reached and
    // the object keeps the value it had. Keep the check between those two steps.
    return finite(v);
}
// Lets the setter macro call field_value(v) for either T. Without this overload a bool would
// convert to float, pass the finite check and convert back. With both present, an int or a double
// argument is ambiguous and doesn't compile, which holds the macro to float and bool fields.
inline bool field_value(bool v) {
    return v;
}

// The value objects of a Python iterable or a managed enumerable handed to a list constructor.
template <class T>
std::vector<T> values_of_enumerable(const VariantArg* arg,
                                    const generic::ElementType<abi::generic::HandleForm>& element) {
    // A missing argument and an argument that carries no value are reported alike, under the
    // parameter's name. This has to come first because *arg is dereferenced below. An enumerable
    // that exists but has no elements is not null: it passes and gives an empty vector.
    if (arg == nullptr || arg->value == nullptr)
        throw_null("enumerable");
    // Holds plain T values and not the objects that carried them, so the result doesn't keep the
    // caller's value objects alive, and a later set() on one of them doesn't replace what was
    // collected here.
    std::vector<T> values;
    // `element` and the parameter tag go through to read_elements, which deals with the two kinds
    // of source, so this loop sees only managed objects. The values are stored in the order in
    // which the elements arrive, and an object that occurs twice gives two entries, as nothing
    // here looks for duplicates.
    for (const std::shared_ptr<Object>& object :
         generic::read_elements(*arg, element, generic::Parameter::Enumerable)) {
        // The cast yields null in two cases: the element is itself null, or it is an object that
        // doesn't hold a T. The test below therefore covers both, and get() is called only on a
        // value object of the right kind.
        auto value = std::dynamic_pointer_cast<ValueObject<T>>(object);
        // One unusable element refuses the whole enumerable. If the second of three is null, the
        // first is already in `values`, but the exception discards the vector and the third
        // element is not converted. A list constructor thus receives either every value or none.
        if (!value)
            throw_null("enumerable");
        values.push_back(value->get());
    }
    // Reached only when each element has been converted, so the size equals the number of elements
    // read, zero included.
    return values;
}

} // namespace pexalo::standin::svg

// The entry points of a value list: HASH and CLASS name the list, LIST its behaviour class.
#define PEXALO_SVG_VALUE_LIST(HASH, CLASS, LIST)                                                             \
    extern "C" void pxs_##HASH##_##CLASS##_call_000_Clear(ClrHandle h) {                                     \
        pexalo::standin::svg::run(#CLASS ".Clear", [&] { unwrap<LIST>(h)->clear(); });                       \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_Initialize(ClrHandle h, ClrHandle item) {           \
        return pexalo::standin::svg::run(#CLASS ".Initialize", ClrHandle{}, [&] {                            \
            return make_handle(unwrap<LIST>(h)->initialize(unwrap_or_null<LIST::Item>(item)));               \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_GetItem(ClrHandle h, std::uint64_t i) {             \
        return pexalo::standin::svg::run(#CLASS ".GetItem", ClrHandle{},                                     \
                                         [&] { return make_handle(unwrap<LIST>(h)->get(i)); });              \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_InsertItemBefore(ClrHandle h, ClrHandle item,       \
                                                                          std::uint64_t i) {                 \
        return pexalo::standin::svg::run(#CLASS ".InsertItemBefore", ClrHandle{}, [&] {                      \
            return make_handle(unwrap<LIST>(h)->insert_before(unwrap_or_null<LIST::Item>(item), i));         \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_ReplaceItem(ClrHandle h, ClrHandle item,            \
                                                                     std::uint64_t i) {                      \
        return pexalo::standin::svg::run(#CLASS ".ReplaceItem", ClrHandle{}, [&] {                           \
            return make_handle(unwrap<LIST>(h)->replace(unwrap_or_null<LIST::Item>(item), i));               \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_RemoveItem(ClrHandle h, std::uint64_t i) {          \
        return pexalo::standin::svg::run(#CLASS ".RemoveItem", ClrHandle{},                                  \
                                         [&] { return make_handle(unwrap<LIST>(h)->remove(i)); });           \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_call_000_AppendItem(ClrHandle h, ClrHandle item) {           \
        return pexalo::standin::svg::run(#CLASS ".AppendItem", ClrHandle{}, [&] {                            \
            return make_handle(unwrap<LIST>(h)->append(unwrap_or_null<LIST::Item>(item)));                   \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" std::uint64_t pxs_##HASH##_##CLASS##_get_Length(ClrHandle h) {                                \
        return pexalo::standin::svg::run(#CLASS ".get_Length", std::uint64_t{},                              \
                                         [&] { return std::uint64_t(unwrap<LIST>(h)->size()); });            \
    }                                                                                                        \
    extern "C" std::uint64_t pxs_##HASH##_##CLASS##_get_NumberOfItems(ClrHandle h) {                         \
        return pexalo::standin::svg::run(#CLASS ".get_NumberOfItems", std::uint64_t{},                       \
                                         [&] { return std::uint64_t(unwrap<LIST>(h)->size()); });            \
    }                                                                                                        \
    extern "C" std::int32_t pxs_##HASH##_##CLASS##_btp_SqGetItem(ClrHandle h, std::uint64_t i,               \
                                                                 ClrHandle* out) {                           \
        return pexalo::standin::svg::run(#CLASS ".SqGetItem", std::int32_t{-1}, [&] {                        \
            auto list = unwrap<LIST>(h);                                                                     \
            if (i >= list->size())                                                                           \
                return pexalo::standin::svg::kItemOutOfRange;                                                \
            *out = make_handle(list->get(i));                                                                \
            return pexalo::standin::svg::kItemOk;                                                            \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" std::int32_t pxs_##HASH##_##CLASS##_btp_SqSetItem(ClrHandle h, std::uint64_t i,               \
                                                                 ClrHandle item) {                           \
        return pexalo::standin::svg::run(#CLASS ".SqSetItem", std::int32_t{-1}, [&] {                        \
            auto list = unwrap<LIST>(h);                                                                     \
            if (i >= list->size())                                                                           \
                return pexalo::standin::svg::kItemOutOfRange;                                                \
            list->replace(unwrap_or_null<LIST::Item>(item), i);                                              \
            return pexalo::standin::svg::kItemOk;                                                            \
        });                                                                                                  \
    }

// A field of a value object as a property: FIELD of the value that OBJECT holds, of type T (float or bool).
#define PEXALO_SVG_FIELD(HASH, CLASS, OBJECT, T, PROP, FIELD)                                                \
    extern "C" T pxs_##HASH##_##CLASS##_get_##PROP(ClrHandle h) {                                            \
        return pexalo::standin::svg::run(#CLASS ".get_" #PROP, T{},                                          \
                                         [&] { return unwrap<OBJECT>(h)->get().FIELD; });                    \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_##PROP(ClrHandle h, T v) {                                    \
        pexalo::standin::svg::run(#CLASS ".set_" #PROP, [&] {                                                \
            auto o = unwrap<OBJECT>(h);                                                                      \
            auto value = o->get();                                                                           \
            value.FIELD = pexalo::standin::svg::field_value(v);                                              \
            o->set(value);                                                                                   \
        });                                                                                                  \
    }

// The getter of a reflected property: the holder of the element's table row (reflect.h).
#define PEXALO_SVG_REFLECT(HASH, CLASS, PROP)                                                                \
    extern "C" ClrHandle pxs_##HASH##_##CLASS##_get_##PROP(ClrHandle h) {                                    \
        return pexalo::standin::svg::run(#CLASS ".get_" #PROP, ClrHandle{},                                  \
                                         [&] { return pexalo::standin::svg::reflect(h, #CLASS, #PROP); });   \
    }

// A uint16 constant of a class.
#define PEXALO_SVG_CONST(HASH, CLASS, NAME, VALUE)                                                           \
    extern "C" std::uint16_t pxs_##HASH##_##CLASS##_getsa_##NAME() {                                         \
        return VALUE;                                                                                        \
    }
