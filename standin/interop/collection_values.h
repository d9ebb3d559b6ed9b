// Elements of the non-generic managed collections: values of managed type object. A managed object is held
// as itself; a value that came from Python (a number, a string, a date ...) is boxed. Reading converts an
// object-typed argument record, writing builds the Python value through the handed-over callbacks.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/object.h"
#include "standin/runtime/python.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin {

using ManagedValue = std::shared_ptr<Object>; // null is the managed null

enum class BoxKind { Bool, Int32, Int64, UInt64, Double, String, Bytes, Decimal, DateTime, DateTimeOffset, TimeSpan, Guid };

// A boxed value. Numbers, dates and time spans are value types; strings and byte arrays are not.
class BoxedValue : public Object {
public:
    BoxKind kind;
    std::int64_t integer = 0; // Bool, Int32, Int64, UInt64 (same bits), TimeSpan ticks
    double real = 0;
    std::u16string text;
    std::vector<std::uint8_t> bytes;    // Bytes; Guid (16 bytes)
    std::array<std::int64_t, 2> words{}; // DateTime (ticks and kind, offset), DateTimeOffset (local, offset)
    std::array<std::uint32_t, 4> decimal{};

    explicit BoxedValue(BoxKind k) : kind(k) {}
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::int32_t hash_code() const override;
    bool equals(const Object& other) const override;
};

ManagedValue box_int(std::int64_t value);
ManagedValue box_string(std::u16string text);

// Managed equality of two elements (object.Equals: values compare by kind and value, objects by identity or
// their own equality).
bool elements_equal(const ManagedValue& a, const ManagedValue& b);
// The default comparer: null first; numbers by value, strings by code units, dates and spans by ticks.
// Elements that cannot be compared raise InvalidOperationException.
bool element_less(const ManagedValue& a, const ManagedValue& b);

// An object-typed argument as an element. Python lists and tuples become managed array lists and arrays of
// their items. Throws on a kind it cannot read.
ManagedValue read_element(const VariantArg& value);
// The Python value of an element: a new reference (throws PythonErrorPending when the callback failed).
py::PyObj* write_element(const ManagedValue& element);

} // namespace pexalo::standin
