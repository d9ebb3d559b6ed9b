// Any text through the selector parser; a list that parses has a specificity and keeps parsing from its own
// source text.
#include "standin/css/selectors.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pexalo::standin::css;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    NamespaceMap ns;
    ns.prefixes.emplace_back("svg", "http://www.w3.org/2000/svg");
    std::unique_ptr<SelectorList> list = parse_selectors(input, &ns);
    if (!list)
        return 0;
    for (const ComplexSelector& c : list->selectors) {
        c.specificity();
        c.has_pseudo_element();
    }
    Parser parser(input);
    std::string text = serialize(parser.source(), parser.component_values());
    if (!parse_selectors(text, &ns))
        std::abort();
    return 0;
}
