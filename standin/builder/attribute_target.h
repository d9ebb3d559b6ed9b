// What `Attribute(name, value)` of the setter roles acts on: the element builders and the rule builder.
#pragma once

#include "bridge/abi/records.h"

#include <optional>
#include <string>

namespace pexalo::standin::builder {

class AttributeTarget {
public:
    virtual ~AttributeTarget() = default;
    // Sets the attribute, or removes it for a null value. A name the target can't hold is refused with
    // ArgumentException before anything changes.
    virtual void put_attribute(const std::string& name, std::optional<std::string> value) = 0;
};

// The entry point `Attribute(name, value)` on any target: the role's and every builder's own.
void put_attribute(ClrHandle self, const PyStringArg* name, const PyStringArg* value);

} // namespace pexalo::standin::builder
