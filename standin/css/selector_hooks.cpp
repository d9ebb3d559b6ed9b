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

ClrHandle query_one(ClrHandle self, const PyStringArg* text, const char* entry) {
    return guarded(entry, ClrHandle{}, [&] {
        auto root = unwrap<dom::Node>(self);
        auto list = selectors(text);
        auto found = query(*root, *list, true);
        return found.empty() ? ClrHandle{} : make_handle(found[0]);
    });
}

ClrHandle query_all(ClrHandle self, const PyStringArg* text, const char* entry) {
    return guarded(entry, ClrHandle{}, [&] {
        auto root = unwrap<dom::Node>(self);
        auto list = selectors(text);
        return make_handle(std::make_shared<dom::StaticNodeList>(query(*root, *list, false)));
    });
}

} // namespace

extern "C" {

ClrHandle pxs_E3E8772F_Document_call_000_QuerySelector(ClrHandle a0, const PyStringArg* a1) {
    return query_one(a0, a1, "Document.QuerySelector");
}
ClrHandle pxs_E3E8772F_Document_call_000_QuerySelectorAll(ClrHandle a0, const PyStringArg* a1) {
    return query_all(a0, a1, "Document.QuerySelectorAll");
}
ClrHandle pxs_22F85ADC_Element_call_000_QuerySelector(ClrHandle a0, const PyStringArg* a1) {
    return query_one(a0, a1, "Element.QuerySelector");
}
ClrHandle pxs_22F85ADC_Element_call_000_QuerySelectorAll(ClrHandle a0, const PyStringArg* a1) {
    return query_all(a0, a1, "Element.QuerySelectorAll");
}
ClrHandle pxs_E9E4D4A6_IParentNode_call_000_QuerySelector(ClrHandle a0, const PyStringArg* a1) {
    return query_one(a0, a1, "IParentNode.QuerySelector");
}
ClrHandle pxs_E9E4D4A6_IParentNode_call_000_QuerySelectorAll(ClrHandle a0, const PyStringArg* a1) {
    return query_all(a0, a1, "IParentNode.QuerySelectorAll");
}
ClrHandle pxs_43B358F8_DocumentFragment_call_000_QuerySelector(ClrHandle a0, const PyStringArg* a1) {
    return query_one(a0, a1, "DocumentFragment.QuerySelector");
}
ClrHandle pxs_43B358F8_DocumentFragment_call_000_QuerySelectorAll(ClrHandle a0, const PyStringArg* a1) {
    return query_all(a0, a1, "DocumentFragment.QuerySelectorAll");
}
bool pxs_22F85ADC_Element_call_000_Matches(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Element.Matches", false, [&] {
        auto element = unwrap<dom::Element>(a0);
        auto list = selectors(a1);
        return matches(*list, *element, element.get());
    });
}
ClrHandle pxs_22F85ADC_Element_call_000_Closest(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Element.Closest", ClrHandle{}, [&] {
        auto element = unwrap<dom::Element>(a0);
        auto list = selectors(a1);
        for (const dom::Node* n = element.get(); n && n->node_type() == dom::NodeType::Element;
             n = n->parent())
            if (matches(*list, *static_cast<const dom::Element*>(n), element.get()))
                return make_handle(const_cast<dom::Node*>(n)->shared());
        return ClrHandle{};
    });
}

} // extern "C"
