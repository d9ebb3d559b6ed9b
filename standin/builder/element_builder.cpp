#include "standin/builder/element_builder.h"

#include "standin/builder/text.h"

#include <algorithm>

namespace pexalo::standin::builder {

void ElementBuilder::set(const std::string& name, std::string value) {
    auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                              [&](const auto& attribute) { return attribute.first == name; });
    if (found != m_attributes.end())
        found->second = std::move(value);
    else
        m_attributes.emplace_back(name, std::move(value));
}

void ElementBuilder::remove(const std::string& name) {
    std::erase_if(m_attributes, [&](const auto& attribute) { return attribute.first == name; });
}

void ElementBuilder::put_attribute(const std::string& name, std::optional<std::string> value) {
    check_attribute_name(name);
    if (value)
        set(name, std::move(*value));
    else
        remove(name);
}

} // namespace pexalo::standin::builder
