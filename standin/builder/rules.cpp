// Rule sets (CSS declarations) and the attribute setter role that they share with the element builders.
#include "standin/builder/rules.h"
#include "standin/builder/text.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/pyvalue.h"

#include <algorithm>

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

} // namespace

void RuleBuilder::put_attribute(const std::string& name, std::optional<std::string> value) {
    if (!is_property_name(name))
        throw ArgumentError("'" + name + "' is not a valid property name");
    if (value) {
        check_css_text(*value, CssPlace::Value, "value");
        m_rules.set(name, std::move(*value));
    } else {
        m_rules.remove(name);
    }
}

std::string RuleBuilder::text() const {
    std::string text;
    for (const auto& [name, value] : m_rules.items())
        text += (text.empty() ? "" : ";") + name + ":" + value;
    return text;
}

void put_attribute(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    std::shared_ptr<Object> object = checked_object(self);
    auto* target = dynamic_cast<AttributeTarget*>(object.get());
    if (target == nullptr)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name +
                          "' to Pexalo.Svg.Builder.IAttributeSetter.");
    target->put_attribute(py::read_string(*name, "name"), py::read_optional_string(*value));
}

} // namespace pexalo::standin::builder
