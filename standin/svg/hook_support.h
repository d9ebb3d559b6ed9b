// What the entry points of the SVG object model share: strings in and out, field values, list arguments, and
// the entry points written once for every value list, value field and constant. The generated entry points
// of the object model keep a deferred write pending: its values sync with the document themselves.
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

// What a field setter stores: a float must be finite.
inline float field_value(float v) {
    // The setter of PEXALO_SVG_FIELD copies the whole held value, replaces one field with the
    // result of this call and writes the whole value back. A value holding 1 and 2 whose second
    // field is set to 5 is thus stored as 1 and 5. This call sits between the copy and
    // object->set, so when finite throws, only the local copy is dropped and the object keeps its
    // old value.
    return finite(v);
}
// Overload resolution picks this version when the T of PEXALO_SVG_FIELD is bool. The two overloads
// cover exactly float and bool: a field of type int or double converts equally well to either, so
// the call would be ambiguous and fail to compile. A new field type therefore needs its own
// overload, which is also the place for its range check.
inline bool field_value(bool v) {
    return v;
}

// The value objects of a Python iterable or a managed enumerable handed to a list constructor.
template <class T>
std::vector<T> values_of_enumerable(const VariantArg* arg,
                                    const generic::ElementType<abi::generic::HandleForm>& element) {
    // Null can arrive in two forms: no argument record at all, or a record whose value is null.
    // Both are reported as a null enumerable. The pointer has to be tested first, because the
    // second test reads through it, and both must precede read_elements, which is handed *arg.
    if (arg == nullptr || arg->value == nullptr)
        throw_null("enumerable");
    // Values gather in a local vector, so the caller gets all of them or none: if the third of
    // three elements is rejected, the two already read are discarded with the vector and no partly
    // filled list can result.
    std::vector<T> values;
    // The elements come back as plain Object pointers whatever T is, so their kind still has to be
    // established one by one below. The element description must therefore fit T: it tells
    // read_elements what to read, while T decides what the loop accepts.
    for (const std::shared_ptr<Object>& object :
         generic::read_elements(*arg, element, generic::Parameter::Enumerable)) {
        // The cast yields null both for a null element and for an object of another kind, such as
        // an angle object when T is Length, since ValueObject<Angle> and ValueObject<Length> are
        // unrelated types. One test thus covers both cases, and the exception names the enumerable
        // as a whole, not the position of the element.
        auto value = std::dynamic_pointer_cast<ValueObject<T>>(object);
        if (!value)
            throw_null("enumerable");
        // The vector stores a T, not the value object, so what is built from it has no tie to the
        // objects passed in. Order and repeats are kept: the sequence a, b, a gives three entries,
        // the first and third equal but separate.
        values.push_back(value->get());
    }
    // An enumerable without elements skips the loop and gives an empty vector, which is a valid
    // result here; only a null enumerable or an unsuitable element is refused.
    return values;
}

} // namespace pexalo::standin::svg

// The entry points of a value list: MODULE names its hook namespace (`datatypes` for
// pexalo::hooks::svg_datatypes, through the alias `datatypes_hook`), CLASS the list, LIST its behaviour
// class.
#define PEXALO_SVG_VALUE_LIST(MODULE, CLASS, LIST)                                                           \
    void MODULE##_hook::CLASS##_call_000_Clear(ClrHandle self) {                                             \
        unwrap<LIST>(self)->clear();                                                                         \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_call_000_Initialize(ClrHandle self, ClrHandle new_item) {               \
        return make_handle(unwrap<LIST>(self)->initialize(unwrap_or_null<LIST::Item>(new_item)));            \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_call_000_GetItem(ClrHandle self, std::uint64_t index) {                 \
        return make_handle(unwrap<LIST>(self)->get(index));                                                  \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_call_000_InsertItemBefore(ClrHandle self, ClrHandle new_item,           \
                                                               std::uint64_t index) {                        \
        return make_handle(unwrap<LIST>(self)->insert_before(unwrap_or_null<LIST::Item>(new_item), index));  \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_call_000_ReplaceItem(ClrHandle self, ClrHandle new_item,                \
                                                          std::uint64_t index) {                             \
        return make_handle(unwrap<LIST>(self)->replace(unwrap_or_null<LIST::Item>(new_item), index));        \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_call_000_RemoveItem(ClrHandle self, std::uint64_t index) {              \
        return make_handle(unwrap<LIST>(self)->remove(index));                                               \
    }                                                                                                        \
    ClrHandle MODULE##_hook::CLASS##_call_000_AppendItem(ClrHandle self, ClrHandle new_item) {               \
        return make_handle(unwrap<LIST>(self)->append(unwrap_or_null<LIST::Item>(new_item)));                \
    }                                                                                                        \
    std::uint64_t MODULE##_hook::CLASS##_get_Length(ClrHandle self) {                                        \
        return std::uint64_t(unwrap<LIST>(self)->size());                                                    \
    }                                                                                                        \
    std::uint64_t MODULE##_hook::CLASS##_get_NumberOfItems(ClrHandle self) {                                 \
        return std::uint64_t(unwrap<LIST>(self)->size());                                                    \
    }                                                                                                        \
    std::int32_t MODULE##_hook::CLASS##_btp_SqGetItem(ClrHandle self, std::uint64_t index,                   \
                                                      ClrHandle* result) {                                   \
        auto list = unwrap<LIST>(self);                                                                      \
        if (index >= list->size())                                                                           \
            return pexalo::standin::svg::kItemOutOfRange;                                                    \
        *result = make_handle(list->get(index));                                                             \
        return pexalo::standin::svg::kItemOk;                                                                \
    }                                                                                                        \
    std::int32_t MODULE##_hook::CLASS##_btp_SqSetItem(ClrHandle self, std::uint64_t index,                   \
                                                      ClrHandle value) {                                     \
        auto list = unwrap<LIST>(self);                                                                      \
        if (index >= list->size())                                                                           \
            return pexalo::standin::svg::kItemOutOfRange;                                                    \
        list->replace(unwrap_or_null<LIST::Item>(value), index);                                             \
        return pexalo::standin::svg::kItemOk;                                                                \
    }

// A field of a value object as a property: FIELD of the value that OBJECT holds, of type T (float or bool).
#define PEXALO_SVG_FIELD(MODULE, CLASS, OBJECT, T, PROP, FIELD)                                              \
    T MODULE##_hook::CLASS##_get_##PROP(ClrHandle self) {                                                    \
        return unwrap<OBJECT>(self)->get().FIELD;                                                            \
    }                                                                                                        \
    void MODULE##_hook::CLASS##_set_##PROP(ClrHandle self, T value) {                                        \
        auto object = unwrap<OBJECT>(self);                                                                  \
        auto held = object->get();                                                                           \
        held.FIELD = pexalo::standin::svg::field_value(value);                                               \
        object->set(held);                                                                                   \
    }

// A uint16 constant of a class.
#define PEXALO_SVG_CONST(MODULE, CLASS, NAME, VALUE)                                                         \
    std::uint16_t MODULE##_hook::CLASS##_getsa_##NAME() {                                                    \
        return VALUE;                                                                                        \
    }
