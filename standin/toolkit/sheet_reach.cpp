/*
 * Collects what a document's style sheets depend on into one SheetReach. The walk goes from sheets
 * to rules to selectors, and returns to the sheet level for imports. Ids are taken from each
 * sheet's text, attributes and structure from its parsed selectors. Every step only adds to the
 * shared result, so it is the union over all sheets read and their order does not matter.
 */
#include "standin/toolkit/sheet_reach.h"

#include "standin/css/selectors.h"
#include "standin/css/sheets.h"

#include <string_view>

namespace pexalo::standin::toolkit {
namespace {

bool structural(std::string_view pseudo_class) {
    // Prefixes cover whole families: "nth-" matches both nth-child and nth-last-child.
    for (std::string_view prefix : {"nth-", "first-", "last-", "only-"})
        if (pseudo_class.starts_with(prefix))
            return true;
    return pseudo_class == "empty" || pseudo_class == "has" || pseudo_class == "blank";
}

void read(const css::ComplexSelector& selector, SheetReach& reach) {
    // Only sibling combinators count here: a + b sets structure, a > b alone does not.
    for (css::Combinator c : selector.combinators)
        if (c == css::Combinator::NextSibling || c == css::Combinator::SubsequentSibling)
            reach.structure = true;
    for (const css::CompoundSelector& compound : selector.compounds)
        for (const css::SimpleSelector& simple : compound.parts) {
            if (simple.kind == css::SimpleSelector::Kind::Attribute)
                reach.attributes.insert(simple.name);
            if (simple.kind == css::SimpleSelector::Kind::PseudoClass && structural(simple.name))
                reach.structure = true;
            // Selectors passed as arguments are read in full, so an attribute tested inside :not()
            // is recorded like one outside it.
            for (const css::ComplexSelector& argument : simple.arguments)
                read(argument, reach);
        }
}

// Declared early because the two overloads call each other. Depth grows per import, not per group:
// a sheet at depth 15 still has its imports read, one at 16 does not, so an import cycle ends.
void read(const css::StyleSheet& sheet, SheetReach& reach, int depth);

// The rules of a sheet, those in groups (@media, @supports) and imported sheets included; `depth` bounds
// the imports, as loading them does.
void read(const std::vector<css::RulePtr>& rules, SheetReach& reach, int depth) {
    for (const css::RulePtr& rule : rules) {
        if (const auto* style = dynamic_cast<const css::StyleRule*>(rule.get()))
            for (const css::ComplexSelector& selector : style->selectors().selectors)
                read(selector, reach);
        else if (const auto* group = dynamic_cast<const css::GroupRule*>(rule.get()))
            read(group->rules(), reach, depth);
        else if (const auto* import = dynamic_cast<const css::ImportRule*>(rule.get()))
            if (import->style_sheet() && depth < 16)
                read(*import->style_sheet(), reach, depth + 1);
    }
}

void read(const css::StyleSheet& sheet, SheetReach& reach, int depth) {
    // Reading the text also finds ids in property values, such as url(#paint), which the selector
    // walk never visits.
    ids_in(sheet.css_text(), [&](std::string id) { reach.ids.insert(std::move(id)); });
    read(sheet.rules(), reach, depth);
}

} // namespace

SheetReach sheet_reach(const dom::Document& document) {
    SheetReach reach;
    for (const auto& sheet : css::document_sheets(document)) {
        reach.any = true;
        read(*sheet, reach, 0);
    }
    return reach;
}

} // namespace pexalo::standin::toolkit
