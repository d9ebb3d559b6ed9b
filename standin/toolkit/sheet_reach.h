// What a document's style sheets look at, beyond an element's own name, id and classes: the optimizer
// leaves what a selector may depend on as it is.
#pragma once

#include "standin/dom/document.h"

#include <set>
#include <string>

namespace pexalo::standin::toolkit {

struct SheetReach {
    // A selector counts or names an element's siblings or children (a sibling combinator, a position
    // among siblings, :empty, :has()): taking nodes out may change what it matches.
    bool structure = false;
    // The local names of the attributes that selectors test.
    std::set<std::string> attributes;
};

SheetReach sheet_reach(const dom::Document& document);

} // namespace pexalo::standin::toolkit
