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
using dom::hooks::handle;

namespace {

void write(PyObjectOutArg* out, std::shared_ptr<Object> object) {
    const std::int64_t key = object ? object->type().key : 0;
    *out = PyObjectOutArg{object ? make_handle(std::move(object)) : nullptr, key};
}

std::shared_ptr<NodeFilter> filter_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return unwrap<NodeFilter>(arg->value);
}

std::shared_ptr<dom::Node> root_arg(ClrHandle root) {
    if (root == nullptr)
        throw_dom("NotSupportedError", "The root of a traversal can't be null.");
    return unwrap<dom::Node>(root);
}

template <class T>
void create(ClrHandle self, ClrHandle root, std::int64_t what, const VariantArg* filter,
            PyObjectOutArg* out) {
    checked_object(self);
    write(out, std::make_shared<T>(root_arg(root), what, filter_arg(filter)));
}

std::shared_ptr<Traversal> traversal_of(ClrHandle h) {
    return unwrap<Traversal>(h);
}
std::shared_ptr<NodeIterator> iterator(ClrHandle h) {
    return unwrap<NodeIterator>(h);
}
std::shared_ptr<TreeWalker> walker(ClrHandle h) {
    return unwrap<TreeWalker>(h);
}

} // namespace

extern "C" {

void pxs_E3E8772F_Document_call_000_CreateNodeIterator(ClrHandle a0, ClrHandle a1, PyObjectOutArg* a2) {
    guarded("Document.CreateNodeIterator", [&] { create<NodeIterator>(a0, a1, kShowAll, nullptr, a2); });
}
void pxs_E3E8772F_Document_call_001_CreateNodeIterator(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                       PyObjectOutArg* a3) {
    guarded("Document.CreateNodeIterator", [&] { create<NodeIterator>(a0, a1, a2, nullptr, a3); });
}
void pxs_E3E8772F_Document_call_002_CreateNodeIterator(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                       const VariantArg* a3, PyObjectOutArg* a4) {
    guarded("Document.CreateNodeIterator", [&] { create<NodeIterator>(a0, a1, a2, a3, a4); });
}
void pxs_E3E8772F_Document_call_000_CreateTreeWalker(ClrHandle a0, ClrHandle a1, PyObjectOutArg* a2) {
    guarded("Document.CreateTreeWalker", [&] { create<TreeWalker>(a0, a1, kShowAll, nullptr, a2); });
}
void pxs_E3E8772F_Document_call_001_CreateTreeWalker(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                     PyObjectOutArg* a3) {
    guarded("Document.CreateTreeWalker", [&] { create<TreeWalker>(a0, a1, a2, nullptr, a3); });
}
void pxs_E3E8772F_Document_call_002_CreateTreeWalker(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                     const VariantArg* a3, PyObjectOutArg* a4) {
    guarded("Document.CreateTreeWalker", [&] { create<TreeWalker>(a0, a1, a2, a3, a4); });
}
void pxs_AC34B5F5_IDocumentTraversal_call_000_CreateNodeIterator(ClrHandle a0, ClrHandle a1,
                                                                 PyObjectOutArg* a2) {
    guarded("IDocumentTraversal.CreateNodeIterator",
            [&] { create<NodeIterator>(a0, a1, kShowAll, nullptr, a2); });
}
void pxs_AC34B5F5_IDocumentTraversal_call_001_CreateNodeIterator(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                                 PyObjectOutArg* a3) {
    guarded("IDocumentTraversal.CreateNodeIterator", [&] { create<NodeIterator>(a0, a1, a2, nullptr, a3); });
}
void pxs_AC34B5F5_IDocumentTraversal_call_002_CreateNodeIterator(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                                 const VariantArg* a3, PyObjectOutArg* a4) {
    guarded("IDocumentTraversal.CreateNodeIterator", [&] { create<NodeIterator>(a0, a1, a2, a3, a4); });
}
void pxs_AC34B5F5_IDocumentTraversal_call_000_CreateTreeWalker(ClrHandle a0, ClrHandle a1,
                                                               PyObjectOutArg* a2) {
    guarded("IDocumentTraversal.CreateTreeWalker",
            [&] { create<TreeWalker>(a0, a1, kShowAll, nullptr, a2); });
}
void pxs_AC34B5F5_IDocumentTraversal_call_001_CreateTreeWalker(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                               PyObjectOutArg* a3) {
    guarded("IDocumentTraversal.CreateTreeWalker", [&] { create<TreeWalker>(a0, a1, a2, nullptr, a3); });
}
void pxs_AC34B5F5_IDocumentTraversal_call_002_CreateTreeWalker(ClrHandle a0, ClrHandle a1, std::int64_t a2,
                                                               const VariantArg* a3, PyObjectOutArg* a4) {
    guarded("IDocumentTraversal.CreateTreeWalker", [&] { create<TreeWalker>(a0, a1, a2, a3, a4); });
}

ClrHandle pxs_5DB530F8_IElementTraversal_get_FirstElementChild(ClrHandle a0) {
    return guarded("IElementTraversal.FirstElementChild", ClrHandle{},
                   [&] { return handle(dom::hooks::first_element_child(*unwrap<dom::Node>(a0))); });
}
ClrHandle pxs_5DB530F8_IElementTraversal_get_LastElementChild(ClrHandle a0) {
    return guarded("IElementTraversal.LastElementChild", ClrHandle{},
                   [&] { return handle(dom::hooks::last_element_child(*unwrap<dom::Node>(a0))); });
}
ClrHandle pxs_5DB530F8_IElementTraversal_get_PreviousElementSibling(ClrHandle a0) {
    return guarded("IElementTraversal.PreviousElementSibling", ClrHandle{},
                   [&] { return handle(dom::hooks::previous_element_sibling(*unwrap<dom::Node>(a0))); });
}
ClrHandle pxs_5DB530F8_IElementTraversal_get_NextElementSibling(ClrHandle a0) {
    return guarded("IElementTraversal.NextElementSibling", ClrHandle{},
                   [&] { return handle(dom::hooks::next_element_sibling(*unwrap<dom::Node>(a0))); });
}
std::int32_t pxs_5DB530F8_IElementTraversal_get_ChildElementCount(ClrHandle a0) {
    return guarded("IElementTraversal.ChildElementCount", std::int32_t{},
                   [&] { return dom::hooks::child_element_count(*unwrap<dom::Node>(a0)); });
}

std::int16_t pxs_4325090F_INodeFilter_call_000_AcceptNode(ClrHandle a0, ClrHandle a1) {
    return guarded("INodeFilter.AcceptNode", std::int16_t{},
                   [&] { return unwrap<NodeFilter>(a0)->accept_node(*dom::hooks::node_arg(a1, "n")); });
}
std::int16_t pxs_B72F8246_NodeFilter_call_000_AcceptNode(ClrHandle a0, ClrHandle a1) {
    return guarded("NodeFilter.AcceptNode", std::int16_t{},
                   [&] { return unwrap<NodeFilter>(a0)->accept_node(*dom::hooks::node_arg(a1, "n")); });
}

ClrHandle pxs_33E98267_ITraversal_get_Root(ClrHandle a0) {
    return guarded("ITraversal.Root", ClrHandle{}, [&] { return handle(traversal_of(a0)->root()); });
}
std::int64_t pxs_33E98267_ITraversal_get_WhatToShow(ClrHandle a0) {
    return guarded("ITraversal.WhatToShow", std::int64_t{}, [&] { return traversal_of(a0)->what_to_show(); });
}
void pxs_33E98267_ITraversal_get_Filter(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ITraversal.Filter", [&] { write(a1, traversal_of(a0)->filter()); });
}

ClrHandle pxs_3948F65B_INodeIterator_call_000_NextNode(ClrHandle a0) {
    return guarded("INodeIterator.NextNode", ClrHandle{}, [&] { return handle(iterator(a0)->next_node()); });
}
ClrHandle pxs_3948F65B_INodeIterator_call_000_PreviousNode(ClrHandle a0) {
    return guarded("INodeIterator.PreviousNode", ClrHandle{},
                   [&] { return handle(iterator(a0)->previous_node()); });
}
// Detaching does nothing, as the standard now has it: iterators stay usable.
void pxs_3948F65B_INodeIterator_call_000_Detach(ClrHandle a0) {
    guarded("INodeIterator.Detach", [&] { iterator(a0); });
}
ClrHandle pxs_3948F65B_INodeIterator_get_ReferenceNode(ClrHandle a0) {
    return guarded("INodeIterator.ReferenceNode", ClrHandle{},
                   [&] { return handle(iterator(a0)->reference()); });
}
bool pxs_3948F65B_INodeIterator_get_PointerBeforeReferenceNode(ClrHandle a0) {
    return guarded("INodeIterator.PointerBeforeReferenceNode", false,
                   [&] { return iterator(a0)->pointer_before_reference(); });
}

ClrHandle pxs_03FE4A33_ITreeWalker_call_000_ParentNode(ClrHandle a0) {
    return guarded("ITreeWalker.ParentNode", ClrHandle{}, [&] { return handle(walker(a0)->parent_node()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_call_000_FirstChild(ClrHandle a0) {
    return guarded("ITreeWalker.FirstChild", ClrHandle{}, [&] { return handle(walker(a0)->first_child()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_call_000_LastChild(ClrHandle a0) {
    return guarded("ITreeWalker.LastChild", ClrHandle{}, [&] { return handle(walker(a0)->last_child()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_call_000_PreviousSibling(ClrHandle a0) {
    return guarded("ITreeWalker.PreviousSibling", ClrHandle{},
                   [&] { return handle(walker(a0)->previous_sibling()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_call_000_NextSibling(ClrHandle a0) {
    return guarded("ITreeWalker.NextSibling", ClrHandle{},
                   [&] { return handle(walker(a0)->next_sibling()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_call_000_PreviousNode(ClrHandle a0) {
    return guarded("ITreeWalker.PreviousNode", ClrHandle{},
                   [&] { return handle(walker(a0)->previous_node()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_call_000_NextNode(ClrHandle a0) {
    return guarded("ITreeWalker.NextNode", ClrHandle{}, [&] { return handle(walker(a0)->next_node()); });
}
ClrHandle pxs_03FE4A33_ITreeWalker_get_CurrentNode(ClrHandle a0) {
    return guarded("ITreeWalker.CurrentNode", ClrHandle{}, [&] { return handle(walker(a0)->current()); });
}
void pxs_03FE4A33_ITreeWalker_set_CurrentNode(ClrHandle a0, ClrHandle a1) {
    guarded("ITreeWalker.CurrentNode", [&] { walker(a0)->set_current(dom::hooks::node_arg(a1, "value")); });
}

std::int16_t pxs_B72F8246_NodeFilter_getsa_FILTER_ACCEPT() {
    return FilterAccept;
}
std::int16_t pxs_B72F8246_NodeFilter_getsa_FILTER_REJECT() {
    return FilterReject;
}
std::int16_t pxs_B72F8246_NodeFilter_getsa_FILTER_SKIP() {
    return FilterSkip;
}
std::int64_t pxs_B72F8246_NodeFilter_getsa_SHOW_ALL() {
    return kShowAll;
}
#define PEXALO_SHOW(Name, bit)                                                                               \
    std::int64_t pxs_B72F8246_NodeFilter_getsa_SHOW_##Name() {                                               \
        return std::int64_t{1} << (bit);                                                                     \
    }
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

} // extern "C"
