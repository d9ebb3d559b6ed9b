// How the passes over a document for the drawing engine find what its references name: the element of
// each id, as the engine takes it, the target of an element's href and that of a url() in a property.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pexalo::standin::dom {
class Document;
class Element;
} // namespace pexalo::standin::dom

namespace pexalo::standin::rendering {

bool is_svg(const dom::Element& element, std::string_view name);

// The element that each id names: the first of the tree that has it.
using Ids = std::unordered_map<std::string, dom::Element*>;
Ids ids_of(dom::Document& document);

// The element of the tree that a reference names; href wins over xlink:href, as the engine takes them.
dom::Element* referred(const dom::Element& element, const Ids& ids);

// The element that the url() a property's value starts with names in the document ("url(#a)", its
// address quoted or not, a fallback after it); none for another value or an id that nothing has.
dom::Element* url_target(std::string_view value, const Ids& ids);

// A pattern and the patterns it takes what it leaves unsaid from, nearest first, as far as a cycle.
std::vector<dom::Element*> templates(dom::Element& pattern, const Ids& ids);

// What the nearest pattern of the chain that gives `name` gives, or none.
const std::string* given(const std::vector<dom::Element*>& chain, std::string_view name);

// Whether every rule of the document's sheets, for any media, matches the same elements once groups and
// other elements are put into it, and elements moved into them: each selector is one compound of types
// (but g and mask), ids and classes. The ids the rules name are added to `taken`, for the elements
// put in to keep from them.
bool sheets_match_the_same_once_wrapped(const dom::Document& document,
                                        std::unordered_set<std::string>& taken);

} // namespace pexalo::standin::rendering
