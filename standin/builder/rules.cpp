// Rule sets (CSS declarations), the IAttributeSetter role and the static length formatter.
#include "standin/builder/arguments.h"
#include "standin/builder/attribute_target.h"
#include "standin/builder/fluent.h"
#include "standin/builder/text.h"

#include "standin_api/svg.builder/IAttributeSetter.h"
#include "standin_api/svg.builder/RuleBuilder.h"
#include "standin_api/svg.builder/SVGBuilderExtensions.h"

using namespace pexalo::standin::api;

#include <algorithm>
#include <utility>
#include <vector>

namespace pexalo::standin::builder {

namespace {

// A CSS property name: letters, digits and '-' (custom properties start with "--"), not starting with a
// digit.
bool is_property_name(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Declarations in the order first given; setting a property again replaces its value in place.
class RuleBuilder : public Object, public AttributeTarget {
public:
    const TypeInfo& type() const override { return pexalo_ti_346A5E2E_RuleBuilder(); }

    void put_attribute(const std::string& name, std::optional<std::string> value) override {
        if (!is_property_name(name))
            throw ArgumentError("'" + name + "' is not a valid property name");
        auto found = std::find_if(m_rules.begin(), m_rules.end(),
                                  [&](const auto& rule) { return rule.first == name; });
        if (!value) {
            if (found != m_rules.end())
                m_rules.erase(found);
        } else if (found != m_rules.end()) {
            found->second = std::move(*value);
        } else {
            m_rules.emplace_back(name, std::move(*value));
        }
    }

    std::string text() const {
        std::string text;
        for (const auto& [name, value] : m_rules)
            text += (text.empty() ? "" : ";") + name + ":" + value;
        return text;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_rules;
};

} // namespace

void put_attribute(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    std::shared_ptr<Object> object = checked_object(self);
    auto* target = dynamic_cast<AttributeTarget*>(object.get());
    if (target == nullptr)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name +
                          "' to Pexalo.Svg.Builder.IAttributeSetter.");
    target->put_attribute(py::read_string(*name, "name"), py::read_optional_string(*value));
}

} // namespace pexalo::standin::builder

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

ClrHandle hook::RuleBuilder_ctor_000_RuleBuilder() {
    return construct<RuleBuilder>();
}

_object* hook::RuleBuilder_call_000_Build(ClrHandle self) {
    return build_text<RuleBuilder>(self);
}

void hook::RuleBuilder_call_000_Attribute(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    put_attribute(self, name, value);
}

void hook::IAttributeSetter_call_000_Attribute(ClrHandle self, const PyStringArg* name,
                                               const PyStringArg* value) {
    put_attribute(self, name, value);
}

_object* hook::SVGBuilderExtensions_call_000_FormatSvgLengths(const VariantArg* values, std::int32_t type) {
    std::optional<std::vector<double>> numbers = read_doubles(values);
    if (!numbers)
        throw_null("values");
    const char* unit = length_unit(type);
    std::string text;
    for (double v : *numbers)
        text += (text.empty() ? "" : " ") + number(v, "values") + unit;
    return py::make_str(text);
}
