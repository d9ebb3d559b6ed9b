/*
 * Looks up the elements that ids, hrefs and url() values point to, and checks whether style sheets
 * would match as before once elements are put into the document. ids_of walks the tree once, and
 * the map it returns serves referred, url_target and templates. The chain that templates builds is
 * what given reads attributes from, nearest pattern first. The map holds plain pointers and is not
 * updated, so ids changed later, as cut_pattern_tiles does, are not seen through it.
 */
#include "standin/rendering/references.h"

#include "standin/css/selectors.h"
#include "standin/css/sheets.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/svg/text.h"

#include <unordered_set>

namespace pexalo::standin::rendering {

namespace {

// Whether a selector matches the same elements of the document once groups and masks are put into it: one
// compound that names no g or mask, nor attributes, pseudo-classes or every element, so that neither the
// elements put in nor where they put the others (a parent, a sibling, a place among siblings) changes what
// it matches. Its ids are kept from the ids given the elements put in.
bool keeps_to_its_elements(const css::ComplexSelector& selector, std::unordered_set<std::string>& taken) {
    // "svg rect" has two compounds and fails here; "rect.a#b" has one and passes, leaving "b" in
    // `taken`.
    if (selector.compounds.size() != 1)
        return false;
    for (const css::SimpleSelector& part : selector.compounds.front().parts) {
        using Kind = css::SimpleSelector::Kind;
        // fresh_id avoids the ids gathered here, since a renamed pattern would otherwise start to
        // match a rule written for that id.
        if (part.kind == Kind::Id)
            taken.insert(part.name);
        else if (part.kind != Kind::Class &&
                 (part.kind != Kind::Type || part.name == "g" || part.name == "mask"))
            return false;
    }
    return true;
}

// Imported sheets and nested groups share one depth count, and media conditions are not consulted,
// so a rule counts even where its group does not apply.
bool rules_keep_to_their_elements(const std::vector<css::RulePtr>& rules,
                                  std::unordered_set<std::string>& taken, int depth) {
    // Ends the recursion, also for sheets that import each other; too deep counts as a failure,
    // which leaves the patterns uncut.
    if (depth > 16)
        return false;
    for (const css::RulePtr& rule : rules) {
        if (rule->kind() == css::rule_type::Style) {
            for (const css::ComplexSelector& selector :
                 static_cast<const css::StyleRule&>(*rule).selectors().selectors)
                if (!keeps_to_its_elements(selector, taken))
                    return false;
        } else if (rule->kind() == css::rule_type::Import) {
            const std::shared_ptr<css::StyleSheet>& sheet =
                static_cast<const css::ImportRule&>(*rule).style_sheet();
            // An import without a sheet adds no rules and is passed over.
            if (sheet && !rules_keep_to_their_elements(sheet->rules(), taken, depth + 1))
                return false;
        } else if (auto* group = dynamic_cast<const css::RuleContainer*>(rule.get());
                   group != nullptr && !rules_keep_to_their_elements(group->rules(), taken, depth + 1)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool is_svg(const dom::Element& element, std::string_view name) {
    return element.namespace_uri() == dom::kSvgNamespace && element.local_name() == name;
}

// For a duplicate id the first element in tree order stays, as try_emplace does not overwrite.
Ids ids_of(dom::Document& document) {
    Ids ids;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node))
            if (const std::string* id = element->attribute_ns("", "id"))
                ids.try_emplace(*id, element);
    return ids;
}

// A plain href wins over xlink:href even when it leads nowhere; the second is read only where the
// first is absent.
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
    // For "url('#p') red" the bracket is at 8, so the four characters from 4 are '#p' in its
    // quotes; what follows, the fallback, is ignored.
    const std::size_t end = value.find(')');
    if (end == std::string_view::npos)
        return nullptr;
    std::string_view address = trimmed(value.substr(4, end - 4));
    // The length check keeps a lone quote from counting as both ends, which would make size() - 2
    // wrap round.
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
    // Seeded with the pattern itself, so a chain a, b, a ends as {a, b}.
    std::unordered_set<const dom::Element*> seen{&pattern};
    for (dom::Element* at = referred(pattern, ids);
         at != nullptr && is_svg(*at, "pattern") && seen.insert(at).second; at = referred(*at, ids))
        chain.push_back(at);
    return chain;
}

// An attribute that is present but empty still ends the search; null means that no pattern of the
// chain has it.
const std::string* given(const std::vector<dom::Element*>& chain, std::string_view name) {
    for (const dom::Element* at : chain)
        if (const std::string* value = at->attribute_ns("", name))
            return value;
    return nullptr;
}

// After false, `taken` may hold only part of the sheets' ids.
bool sheets_match_the_same_once_wrapped(const dom::Document& document,
                                        std::unordered_set<std::string>& taken) {
    for (const std::shared_ptr<css::StyleSheet>& sheet : css::document_sheets(document))
        if (!rules_keep_to_their_elements(sheet->rules(), taken, 0))
            return false;
    return true;
}

} // namespace pexalo::standin::rendering
