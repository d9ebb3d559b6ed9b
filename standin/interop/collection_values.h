// Elements of the non-generic managed collections: values of managed type object. A managed object is held
// as itself, the null reference as a null pointer, and a value that came from Python (a number, a string,
// a date ...) boxed. Python lists and tuples become managed array lists and arrays of their items.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/object.h"
#include "standin/runtime/pyvalue.h"

#include <memory>

namespace pexalo::standin {

using ManagedValue = std::shared_ptr<Object>;

// A boxed value: every alternative of py::Value but the object, None and sequence forms.
class BoxedValue : public Object {
public:
    explicit BoxedValue(py::Value v) : value(std::move(v)) {}
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::int32_t hash_code() const override;
    bool equals(const Object& other) const override;

    const py::Value value;
};

ManagedValue box_int(std::int64_t value);
ManagedValue box_string(std::u16string text);

// Managed equality of two elements (object.Equals: boxed values by kind and value, objects by their own
// equality).
bool elements_equal(const ManagedValue& a, const ManagedValue& b);
// The default comparer: null first; numbers by value, strings by code units, booleans, dates and spans by
// their ticks. Elements that cannot be compared raise InvalidOperationException.
bool element_less(const ManagedValue& a, const ManagedValue& b);

// An object-typed argument as an element; throws on a kind it cannot read.
ManagedValue read_element(const VariantArg& value);
// The Python value of an element, a new reference (throws PythonErrorPending when building failed).
py::PyObj* write_element(const ManagedValue& element);

} // namespace pexalo::standin
