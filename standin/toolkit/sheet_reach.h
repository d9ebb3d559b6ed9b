// What a document's style sheets look at, beyond an element's own name, id and classes: the optimizer
// leaves what a selector may depend on as it is.
#pragma once

#include "standin/dom/document.h"

#include <set>
#include <string>
#include <string_view>

namespace pexalo::standin::toolkit {

struct SheetReach {
    // The document has a sheet that the cascade applies (in a style element, linked by an instruction, or
    // imported by either): it may set any property of any element.
    bool any = false;
    // A selector counts or names an element's siblings or children (a sibling combinator, a position
    // among siblings, :empty, :has()): taking nodes out may change what it matches.
    bool structure = false;
    // The local names of the attributes that selectors test.
    std::set<std::string> attributes;
    // What follows a '#' in the sheets' text: the ids that their rules refer to (url(#paint)) or select.
    std::set<std::string> ids;
};

// Calls `found` with each name after a '#' in `text`, up to a quote, bracket, space or separator.
template <class Found> void ids_in(std::string_view text, Found&& found) {
    for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && text[end] != ')' && text[end] != '"' && text[end] != '\'' &&
               text[end] != ' ' && text[end] != ';' && text[end] != ',')
            ++end;
        found(std::string(text.substr(at + 1, end - at - 1)));
    }
}

SheetReach sheet_reach(const dom::Document& document);

} // namespace pexalo::standin::toolkit
