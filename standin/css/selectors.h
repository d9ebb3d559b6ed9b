// Selectors: parsed once into a small tree, matched right to left against elements of the document tree.
// Covers type, universal, id, class and attribute selectors, the combinators, the structural and logical
// pseudo-classes (:not, :is, :where, :nth-*(... of S), :root, :empty, :scope ...) and pseudo-elements,
// which match no element. Names compare case-sensitively, as in any XML document.
#pragma once

#include "standin/css/syntax.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::dom {
class Element;
class Node;
} // namespace pexalo::standin::dom

namespace pexalo::standin::css {

// (ids, classes and the like, types): compared in that order.
using Specificity = std::array<int, 3>;

struct ComplexSelector;

struct SimpleSelector {
    // Anchor stands first in the arguments of :has(): the element the relative selector starts from.
    enum class Kind { Type, Universal, Id, Class, Attribute, PseudoClass, PseudoElement, Anchor };
    enum class Match { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
    Kind kind = Kind::Universal;
    std::string name;  // tag, id, class, attribute or pseudo name (pseudo names lower-cased)
    std::string value; // attribute value
    Match match = Match::Exists;
    bool ignore_case = false;
    bool case_flag = false; // the i or s flag was written
    // Namespace of a type or attribute selector: unset for "any", an empty string for "no namespace".
    std::optional<std::string> ns;
    bool ns_given = false;
    std::optional<std::string> prefix; // the namespace prefix as written ("*", "" for "|a"), for the text
    long a = 0, b = 0;                 // :nth-*(an+b)
    std::vector<ComplexSelector> arguments; // :not(), :is(), :where(), :has(), :nth-*( of S)
};

struct CompoundSelector {
    std::vector<SimpleSelector> parts;
};

enum class Combinator { Descendant, Child, NextSibling, SubsequentSibling };

struct ComplexSelector {
    std::vector<CompoundSelector> compounds; // left to right
    std::vector<Combinator> combinators;     // combinators[i] joins compounds[i] and compounds[i + 1]
    Specificity specificity() const;
    bool has_pseudo_element() const;
};

struct SelectorList {
    std::vector<ComplexSelector> selectors;
};

// Namespace prefixes declared by @namespace rules; without them only "*|" and "|" are understood.
struct NamespaceMap {
    std::optional<std::string> default_ns;
    std::vector<std::pair<std::string, std::string>> prefixes;
    const std::string* find(const std::string& prefix) const;
};

// Whether a pseudo-element of that (lower-case) name is known.
bool is_pseudo_element(std::string_view name);

// Null when the text is not a valid selector list.
std::unique_ptr<SelectorList> parse_selectors(std::string_view text, const NamespaceMap* ns = nullptr);
std::unique_ptr<SelectorList> parse_selectors(const Source& source, const Components& values,
                                              const NamespaceMap* ns = nullptr);

// The list as CSSOM writes it: names, strings and an+b in their canonical forms, combinators and commas
// one space apart.
std::string serialize_selectors(const SelectorList& list);

// `scope` is what :scope matches (the element a query runs on; null: the root element).
bool matches(const ComplexSelector& selector, const dom::Element& element, const dom::Node* scope = nullptr);
bool matches(const SelectorList& list, const dom::Element& element, const dom::Node* scope = nullptr);
// The highest specificity among the selectors of the list that match, or nothing.
std::optional<Specificity> matching_specificity(const SelectorList& list, const dom::Element& element);

} // namespace pexalo::standin::css
