// Entry points of node iterators, tree walkers, node filters and the document's traversal factories.
#include "standin/dom/hooks.h"
#include "standin/traversal/traversal.h"
#include "standin_api/svg.dom.traversal.filters/NodeFilter.h"
#include "standin_api/svg.dom.traversal/IDocumentTraversal.h"
#include "standin_api/svg.dom.traversal/IElementTraversal.h"
#include "standin_api/svg.dom.traversal/INodeFilter.h"
#include "standin_api/svg.dom.traversal/INodeIterator.h"
#include "standin_api/svg.dom.traversal/ITraversal.h"
#include "standin_api/svg.dom.traversal/ITreeWalker.h"
#include "standin_api/svg.dom/Document.h"

using namespace pexalo::standin;
using namespace pexalo::standin::traversal;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace traversal_hook = pexalo::hooks::svg_dom_traversal;
namespace filters_hook = pexalo::hooks::svg_dom_traversal_filters;
using dom::hooks::handle;

namespace {

// Turns the optional filter argument into a pointer: a missing argument and one whose value is
// null both give a null filter, so a traversal can't tell the two apart.
std::shared_ptr<NodeFilter> filter_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return unwrap<NodeFilter>(arg->value);
}

// Refuses a null root before unwrap sees it, with the DOM error name NotSupportedError. All twelve
// factory entry points come through here by way of create.
std::shared_ptr<dom::Node> root_arg(ClrHandle root) {
    if (root == nullptr)
        throw_dom("NotSupportedError", "The root of a traversal can't be null.");
    return unwrap<dom::Node>(root);
}

// The one body behind the factory entry points. T is NodeIterator or TreeWalker, whose
// constructors both take root, mask and filter in this order. The object is built before *out is
// written, so an error thrown on the way leaves the caller's result untouched. The arguments of
// make_shared have no fixed order of evaluation: when both root and filter are bad, either error
// may come first.
template <class T>
void create(ClrHandle self, ClrHandle root, std::int64_t what, const VariantArg* filter,
            PyObjectOutArg* out) {
    // Called for its check alone. The document isn't handed on, and nothing here compares it with
    // the document of the root.
    checked_object(self);
    *out = object_out(std::make_shared<T>(root_arg(root), what, filter_arg(filter)));
}

// Unwraps to the shared base class, so that the Root, WhatToShow and Filter getters serve node
// iterators and tree walkers alike.
Held<Traversal> traversal_of(ClrHandle h) {
    return unwrap<Traversal>(h);
}
// NodeIterator and TreeWalker each have a non-virtual next_node and previous_node of their own, so
// the concrete class has to be settled here. The returned temporary lasts to the end of the
// caller's full expression, past the traversal step and the call of handle around it.
Held<NodeIterator> iterator(ClrHandle h) {
    return unwrap<NodeIterator>(h);
}
Held<TreeWalker> walker(ClrHandle h) {
    return unwrap<TreeWalker>(h);
}

} // namespace

// The shortest overload fills in the defaults: kShowAll, 0xFFFFFFFF, sets the low 32 bits of the
// mask, and the null filter argument becomes a null filter in filter_arg.
void dom_hook::Document_call_000_CreateNodeIterator(ClrHandle self, ClrHandle root, PyObjectOutArg* result) {
    create<NodeIterator>(self, root, kShowAll, nullptr, result);
}
void dom_hook::Document_call_001_CreateNodeIterator(ClrHandle self, ClrHandle root, std::int64_t what_to_show,
                                                    PyObjectOutArg* result) {
    create<NodeIterator>(self, root, what_to_show, nullptr, result);
}
void dom_hook::Document_call_002_CreateNodeIterator(ClrHandle self, ClrHandle root, std::int64_t what_to_show,
                                                    const VariantArg* filter, PyObjectOutArg* result) {
    create<NodeIterator>(self, root, what_to_show, filter, result);
}
void dom_hook::Document_call_000_CreateTreeWalker(ClrHandle self, ClrHandle root, PyObjectOutArg* result) {
    create<TreeWalker>(self, root, kShowAll, nullptr, result);
}
void dom_hook::Document_call_001_CreateTreeWalker(ClrHandle self, ClrHandle root, std::int64_t what_to_show,
                                                  PyObjectOutArg* result) {
    create<TreeWalker>(self, root, what_to_show, nullptr, result);
}
void dom_hook::Document_call_002_CreateTreeWalker(ClrHandle self, ClrHandle root, std::int64_t what_to_show,
                                                  const VariantArg* filter, PyObjectOutArg* result) {
    create<TreeWalker>(self, root, what_to_show, filter, result);
}
// The interface's factories repeat those of Document with the same arguments to create, so a
// changed default has to be changed in both groups.
void traversal_hook::IDocumentTraversal_call_000_CreateNodeIterator(ClrHandle self, ClrHandle root,
                                                                    PyObjectOutArg* result) {
    create<NodeIterator>(self, root, kShowAll, nullptr, result);
}
void traversal_hook::IDocumentTraversal_call_001_CreateNodeIterator(ClrHandle self, ClrHandle root,
                                                                    std::int64_t what_to_show,
                                                                    PyObjectOutArg* result) {
    create<NodeIterator>(self, root, what_to_show, nullptr, result);
}
void traversal_hook::IDocumentTraversal_call_002_CreateNodeIterator(ClrHandle self, ClrHandle root,
                                                                    std::int64_t what_to_show,
                                                                    const VariantArg* filter,
                                                                    PyObjectOutArg* result) {
    create<NodeIterator>(self, root, what_to_show, filter, result);
}
void traversal_hook::IDocumentTraversal_call_000_CreateTreeWalker(ClrHandle self, ClrHandle root,
                                                                  PyObjectOutArg* result) {
    create<TreeWalker>(self, root, kShowAll, nullptr, result);
}
void traversal_hook::IDocumentTraversal_call_001_CreateTreeWalker(ClrHandle self, ClrHandle root,
                                                                  std::int64_t what_to_show,
                                                                  PyObjectOutArg* result) {
    create<TreeWalker>(self, root, what_to_show, nullptr, result);
}
void traversal_hook::IDocumentTraversal_call_002_CreateTreeWalker(ClrHandle self, ClrHandle root,
                                                                  std::int64_t what_to_show,
                                                                  const VariantArg* filter,
                                                                  PyObjectOutArg* result) {
    create<TreeWalker>(self, root, what_to_show, filter, result);
}

ClrHandle traversal_hook::IElementTraversal_get_FirstElementChild(ClrHandle self) {
    return handle(dom::hooks::first_element_child(*unwrap<dom::Node>(self)));
}
ClrHandle traversal_hook::IElementTraversal_get_LastElementChild(ClrHandle self) {
    return handle(dom::hooks::last_element_child(*unwrap<dom::Node>(self)));
}
ClrHandle traversal_hook::IElementTraversal_get_PreviousElementSibling(ClrHandle self) {
    return handle(dom::hooks::previous_element_sibling(*unwrap<dom::Node>(self)));
}
ClrHandle traversal_hook::IElementTraversal_get_NextElementSibling(ClrHandle self) {
    return handle(dom::hooks::next_element_sibling(*unwrap<dom::Node>(self)));
}
std::int32_t traversal_hook::IElementTraversal_get_ChildElementCount(ClrHandle self) {
    return dom::hooks::child_element_count(*unwrap<dom::Node>(self));
}

// Asks the filter directly. The what-to-show mask and the guard against nested traversals sit in
// Traversal::filter_node and play no part here, and the filter's answer is returned as it is, even
// when it is none of 1, 2 and 3.
std::int16_t traversal_hook::INodeFilter_call_000_AcceptNode(ClrHandle self, ClrHandle n) {
    return unwrap<NodeFilter>(self)->accept_node(*dom::hooks::node_arg(n, "n"));
}
std::int16_t filters_hook::NodeFilter_call_000_AcceptNode(ClrHandle self, ClrHandle n) {
    return unwrap<NodeFilter>(self)->accept_node(*dom::hooks::node_arg(n, "n"));
}

ClrHandle traversal_hook::ITraversal_get_Root(ClrHandle self) {
    return handle(traversal_of(self)->root());
}
std::int64_t traversal_hook::ITraversal_get_WhatToShow(ClrHandle self) {
    return traversal_of(self)->what_to_show();
}
void traversal_hook::ITraversal_get_Filter(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(traversal_of(self)->filter());
}

ClrHandle traversal_hook::INodeIterator_call_000_NextNode(ClrHandle self) {
    return handle(iterator(self)->next_node());
}
ClrHandle traversal_hook::INodeIterator_call_000_PreviousNode(ClrHandle self) {
    return handle(iterator(self)->previous_node());
}
// Detaching does nothing, as the standard now has it: iterators stay usable.
void traversal_hook::INodeIterator_call_000_Detach(ClrHandle self) {
    // The result is dropped; the call is there so that self is still unwrapped as a NodeIterator,
    // as in the other entry points.
    iterator(self);
}
ClrHandle traversal_hook::INodeIterator_get_ReferenceNode(ClrHandle self) {
    return handle(iterator(self)->reference());
}
// The position of an iterator is beside the reference node, and this flag tells the side. It
// starts out true, so the reference node itself is still ahead.
bool traversal_hook::INodeIterator_get_PointerBeforeReferenceNode(ClrHandle self) {
    return iterator(self)->pointer_before_reference();
}

ClrHandle traversal_hook::ITreeWalker_call_000_ParentNode(ClrHandle self) {
    return handle(walker(self)->parent_node());
}
// FirstChild and LastChild are one traverse_children with the direction as a flag, and the sibling
// calls share traverse_siblings in the same way, so a change to either helper reaches both
// directions.
ClrHandle traversal_hook::ITreeWalker_call_000_FirstChild(ClrHandle self) {
    return handle(walker(self)->first_child());
}
ClrHandle traversal_hook::ITreeWalker_call_000_LastChild(ClrHandle self) {
    return handle(walker(self)->last_child());
}
ClrHandle traversal_hook::ITreeWalker_call_000_PreviousSibling(ClrHandle self) {
    return handle(walker(self)->previous_sibling());
}
ClrHandle traversal_hook::ITreeWalker_call_000_NextSibling(ClrHandle self) {
    return handle(walker(self)->next_sibling());
}
ClrHandle traversal_hook::ITreeWalker_call_000_PreviousNode(ClrHandle self) {
    return handle(walker(self)->previous_node());
}
ClrHandle traversal_hook::ITreeWalker_call_000_NextNode(ClrHandle self) {
    return handle(walker(self)->next_node());
}
ClrHandle traversal_hook::ITreeWalker_get_CurrentNode(ClrHandle self) {
    return handle(walker(self)->current());
}
// Any node may become the current one: set_current stores it without asking whether it lies below
// the root. The old node is let go only after the new one is pinned.
void traversal_hook::ITreeWalker_set_CurrentNode(ClrHandle self, ClrHandle value) {
    walker(self)->set_current(dom::hooks::node_arg(value, "value"));
}

std::int16_t filters_hook::NodeFilter_getsa_FILTER_ACCEPT() {
    return FilterAccept;
}
std::int16_t filters_hook::NodeFilter_getsa_FILTER_REJECT() {
    return FilterReject;
}
std::int16_t filters_hook::NodeFilter_getsa_FILTER_SKIP() {
    return FilterSkip;
}
std::int64_t filters_hook::NodeFilter_getsa_SHOW_ALL() {
    return kShowAll;
}
// The 1 is widened to 64 bits before the shift, to match the return type. COMMENT, with bit 7,
// gives 128.
#define PEXALO_SHOW(Name, bit)                                                                               \
    std::int64_t filters_hook::NodeFilter_getsa_SHOW_##Name() {                                              \
        return std::int64_t{1} << (bit);                                                                     \
    }
// Each bit is the DOM node type number less one: an element is type 1 and has bit 0, a document is
// type 9 and has bit 8, or 256.
PEXALO_SHOW(ELEMENT, 0)
PEXALO_SHOW(ATTRIBUTE, 1)
PEXALO_SHOW(TEXT, 2)
PEXALO_SHOW(CDATA_SECTION, 3)
PEXALO_SHOW(ENTITY_REFERENCE, 4)
PEXALO_SHOW(ENTITY, 5)
PEXALO_SHOW(PROCESSING_INSTRUCTION, 6)
PEXALO_SHOW(COMMENT, 7)
PEXALO_SHOW(DOCUMENT, 8)
PEXALO_SHOW(DOCUMENT_TYPE, 9)
PEXALO_SHOW(DOCUMENT_FRAGMENT, 10)
PEXALO_SHOW(NOTATION, 11)
#undef PEXALO_SHOW
