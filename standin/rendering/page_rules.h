// The document's own @page rules, for a page set-up that gives them priority over its pages.
#pragma once

#include "standin/rendering/options.h"

#include <string>
#include <string_view>

namespace pexalo::standin::rendering {

// `box` (the options' page for page `index`, counted from 0) with what the @page rules of the SVG text's
// style sheets say of that page: `size` (lengths, a page size keyword and an orientation) and the margins.
// Rules for named pages, and values in units the page context can't resolve, are left out, as is text the
// parser can't read.
PageBox with_page_rules(PageBox box, std::string_view svg, const std::string& base, bool text, int index,
                        bool print);

} // namespace pexalo::standin::rendering
