#include "standin/rendering/references.h"

#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/svg/text.h"

#include <unordered_set>

namespace pexalo::standin::rendering {

bool is_svg(const dom::Element& element, std::string_view name) {
    return element.namespace_uri() == dom::kSvgNamespace && element.local_name() == name;
}

Ids ids_of(dom::Document& document) {
    Ids ids;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node))
            if (const std::string* id = element->attribute_ns("", "id"))
                ids.try_emplace(*id, element);
    return ids;
}

dom::Element* referred(const dom::Element& element, const Ids& ids) {
    const std::string* href = element.attribute_ns("", "href");
    if (href == nullptr)
        href = element.attribute_ns(dom::kXlinkNamespace, "href");
    if (href == nullptr || !href->starts_with('#'))
        return nullptr;
    auto found = ids.find(href->substr(1));
    return found == ids.end() ? nullptr : found->second;
}

dom::Element* url_target(std::string_view value, const Ids& ids) {
    auto trimmed = [](std::string_view text) {
        while (!text.empty() && svg::is_space(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && svg::is_space(text.back()))
            text.remove_suffix(1);
        return text;
    };
    value = trimmed(value);
    if (!value.starts_with("url("))
        return nullptr;
    const std::size_t end = value.find(')');
    if (end == std::string_view::npos)
        return nullptr;
    std::string_view address = trimmed(value.substr(4, end - 4));
    if (address.size() >= 2 && (address.front() == '"' || address.front() == '\'') &&
        address.back() == address.front())
        address = address.substr(1, address.size() - 2);
    if (!address.starts_with('#'))
        return nullptr;
    auto found = ids.find(std::string(address.substr(1)));
    return found == ids.end() ? nullptr : found->second;
}

std::vector<dom::Element*> templates(dom::Element& pattern, const Ids& ids) {
    std::vector<dom::Element*> chain{&pattern};
    std::unordered_set<const dom::Element*> seen{&pattern};
    for (dom::Element* at = referred(pattern, ids);
         at != nullptr && is_svg(*at, "pattern") && seen.insert(at).second; at = referred(*at, ids))
        chain.push_back(at);
    return chain;
}

const std::string* given(const std::vector<dom::Element*>& chain, std::string_view name) {
    for (const dom::Element* at : chain)
        if (const std::string* value = at->attribute_ns("", name))
            return value;
    return nullptr;
}

} // namespace pexalo::standin::rendering
