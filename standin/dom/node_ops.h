// Operations over whole subtrees: cloning, equality, normalising text and namespace lookup. None of them
// recurses, so a deep tree costs no stack.
#pragma once

#include "standin/dom/document.h"

namespace pexalo::standin::dom {

// A copy of `node` made in `document`, with its subtree when `deep`. A document can't be cloned into
// another document (NotSupportedError); an attribute comes out unowned.
std::shared_ptr<Node> clone_node(const Node& node, Document& document, bool deep);
// A copy of a whole document, its type and addresses kept.
std::shared_ptr<Document> clone_document(const Document& document, bool deep);
// importNode: DOM's clone into `document`; documents and shadow roots are refused (NotSupportedError).
std::shared_ptr<Node> import_node(const Node& node, Document& document, bool deep);

// The standard's node equality: same type, names, values, attributes (in any order) and equal children.
bool is_equal_node(const Node& a, const Node& b);

// Merges adjacent Text nodes and drops empty ones in the subtree.
void normalize(Node& node);

// Namespace lookup from `node` up through its ancestors (the standard's "locate a namespace").
std::optional<std::string> lookup_namespace_uri(const Node& node, const std::optional<std::string>& prefix);
std::optional<std::string> lookup_prefix(const Node& node, const std::optional<std::string>& namespace_uri);

} // namespace pexalo::standin::dom
