// Entry points of selector queries on documents, fragments and elements. A selector that does not parse is
// a SyntaxError and changes nothing.
#include "standin/css/hook_support.h"
#include "standin/css/selectors.h"
#include "standin/dom/document.h"
#include "standin/dom/lists.h"
#include "standin/runtime/errors.h"

#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/DocumentFragment.h"
#include "standin_api/svg.dom/Element.h"
#include "standin_api/svg.dom/IParentNode.h"

using namespace pexalo::standin;
using namespace pexalo::standin::css;
namespace dom_hook = pexalo::hooks::svg_dom;

namespace {

std::unique_ptr<SelectorList> selectors(const PyStringArg* view) {
    std::string text = py::read_string(view, "selectors");
    std::unique_ptr<SelectorList> list = parse_selectors(text);
    if (!list)
        throw_dom("SyntaxError", "'" + text + "' is not a valid selector.");
    return list;
}

// Elements of `root`'s subtree (not `root` itself) that match, in tree order; stops at the first when
// `first` is set.
std::vector<std::shared_ptr<dom::Node>> query(const dom::Node& root, const SelectorList& list, bool first) {
    std::vector<std::shared_ptr<dom::Node>> found;
    const dom::Node* scope = &root;
    for (const dom::Node* n = root.next_in_tree(&root); n; n = n->next_in_tree(&root)) {
        if (n->node_type() != dom::NodeType::Element)
            continue;
        if (matches(list, *static_cast<const dom::Element*>(n), scope)) {
            found.push_back(const_cast<dom::Node*>(n)->shared());
            if (first)
                break;
        }
    }
    return found;
}

ClrHandle query_one(ClrHandle self, const PyStringArg* text) {
    auto root = unwrap<dom::Node>(self);
    auto list = selectors(text);
    auto found = query(*root, *list, true);
    return found.empty() ? ClrHandle{} : make_handle(found[0]);
}

ClrHandle query_all(ClrHandle self, const PyStringArg* text) {
    auto root = unwrap<dom::Node>(self);
    auto list = selectors(text);
    return make_handle(std::make_shared<dom::StaticNodeList>(root, query(*root, *list, false)));
}

} // namespace

ClrHandle dom_hook::Document_call_000_QuerySelector(ClrHandle self, const PyStringArg* selector) {
    return query_one(self, selector);
}
ClrHandle dom_hook::Document_call_000_QuerySelectorAll(ClrHandle self, const PyStringArg* selector) {
    return query_all(self, selector);
}
ClrHandle dom_hook::Element_call_000_QuerySelector(ClrHandle self, const PyStringArg* selector) {
    return query_one(self, selector);
}
ClrHandle dom_hook::Element_call_000_QuerySelectorAll(ClrHandle self, const PyStringArg* selector) {
    return query_all(self, selector);
}
ClrHandle dom_hook::IParentNode_call_000_QuerySelector(ClrHandle self, const PyStringArg* selectors) {
    return query_one(self, selectors);
}
ClrHandle dom_hook::IParentNode_call_000_QuerySelectorAll(ClrHandle self, const PyStringArg* selectors) {
    return query_all(self, selectors);
}
ClrHandle dom_hook::DocumentFragment_call_000_QuerySelector(ClrHandle self, const PyStringArg* selector) {
    return query_one(self, selector);
}
ClrHandle dom_hook::DocumentFragment_call_000_QuerySelectorAll(ClrHandle self, const PyStringArg* selector) {
    return query_all(self, selector);
}
bool dom_hook::Element_call_000_Matches(ClrHandle self, const PyStringArg* selector) {
    auto element = unwrap<dom::Element>(self);
    auto list = selectors(selector);
    return matches(*list, *element, element.get());
}
ClrHandle dom_hook::Element_call_000_Closest(ClrHandle self, const PyStringArg* selector) {
    auto element = unwrap<dom::Element>(self);
    auto list = selectors(selector);
    for (const dom::Node* n = element.get(); n && n->node_type() == dom::NodeType::Element; n = n->parent())
        if (matches(*list, *static_cast<const dom::Element*>(n), element.get()))
            return make_handle(const_cast<dom::Node*>(n)->shared());
    return ClrHandle{};
}
