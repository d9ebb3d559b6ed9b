// Rule sets: the CSS declarations of a style attribute or rule, built one property at a time.
#pragma once

#include "standin/builder/attribute_target.h"
#include "standin/builder/named_values.h"
#include "standin/runtime/object.h"
#include "standin_types/svg.builder.h"

#include <optional>
#include <string>

namespace pexalo::standin::builder {

// Declarations in the order first given; setting a property again replaces its value in place.
class RuleBuilder : public Object, public AttributeTarget {
public:
    const TypeInfo& type() const override { return api::pexalo_ti_346A5E2E_RuleBuilder(); }

    void put_attribute(const std::string& name, std::optional<std::string> value) override;
    std::string text() const;

private:
    NamedValues m_rules;
};

} // namespace pexalo::standin::builder
