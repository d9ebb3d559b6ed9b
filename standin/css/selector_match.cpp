#include "standin/css/selectors.h"

#include "standin/css/tree_access.h"

#include <algorithm>

namespace pexalo::standin::css {

namespace {

using Kind = SimpleSelector::Kind;
using Match = SimpleSelector::Match;

// ---- matching -------------------------------------------------------------------------------------------

bool contains_word(std::string_view list, std::string_view word) {
    if (word.empty())
        return false;
    std::size_t pos = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (pos < list.size()) {
        while (pos < list.size() && space(list[pos]))
            ++pos;
        std::size_t end = pos;
        while (end < list.size() && !space(list[end]))
            ++end;
        if (list.substr(pos, end - pos) == word)
            return true;
        pos = end;
    }
    return false;
}

bool attribute_value_matches(const SimpleSelector& s, std::string_view v) {
    std::string lv, ls;
    std::string_view value = v, want = s.value;
    if (s.ignore_case) {
        lv = ascii_lower(v);
        ls = ascii_lower(s.value);
        value = lv;
        want = ls;
    }
    switch (s.match) {
    case Match::Exists:
        return true;
    case Match::Equals:
        return value == want;
    case Match::Includes:
        return want.find_first_of(" \t\n\r\f") == std::string_view::npos && contains_word(value, want);
    case Match::DashMatch:
        return value == want || (value.size() > want.size() && value.substr(0, want.size()) == want &&
                                 value[want.size()] == '-');
    case Match::Prefix:
        return !want.empty() && value.substr(0, want.size()) == want;
    case Match::Suffix:
        return !want.empty() && value.size() >= want.size() &&
               value.substr(value.size() - want.size()) == want;
    case Match::Substring:
        return !want.empty() && value.find(want) != std::string_view::npos;
    }
    return false;
}

bool matches_attribute(const SimpleSelector& s, const dom::Element& e) {
    if (!s.ns_given || (s.ns && s.ns->empty())) {
        const std::string* v = tree::attribute(e, s.name);
        if (v)
            return attribute_value_matches(s, *v);
        if (s.ns_given)
            return false;
    }
    bool found = false;
    tree::for_each_attribute(e, [&](std::string_view ns, std::string_view local, std::string_view value) {
        if (found || local != s.name)
            return;
        if (s.ns && ns != *s.ns)
            return;
        found = attribute_value_matches(s, value);
    });
    return found;
}

long position(const dom::Element& e, bool from_end, bool of_type, const std::vector<ComplexSelector>* of,
              const dom::Node* scope);

bool matches_complex(const ComplexSelector& sel, std::size_t index, const dom::Element& e,
                     const dom::Node* scope);

bool matches_any(const std::vector<ComplexSelector>& list, const dom::Element& e, const dom::Node* scope) {
    for (const ComplexSelector& c : list)
        if (!c.has_pseudo_element() && matches_complex(c, c.compounds.size() - 1, e, scope))
            return true;
    return false;
}

bool nth_matches(long a, long b, long index) {
    if (a == 0)
        return index == b;
    long diff = index - b;
    return diff % a == 0 && diff / a >= 0;
}

// The element a :has() argument is matched from; :has() does not nest, so one is enough.
const dom::Element* g_anchor = nullptr;

bool matches_relative(const ComplexSelector& c, const dom::Element& e, const dom::Node* scope) {
    std::size_t last = c.compounds.size() - 1;
    auto any_in = [&](const dom::Node& root, bool include_root) {
        if (include_root && matches_complex(c, last, static_cast<const dom::Element&>(root), scope))
            return true;
        for (const dom::Node* n = root.next_in_tree(&root); n; n = n->next_in_tree(&root))
            if (tree::is_element(*n) && matches_complex(c, last, static_cast<const dom::Element&>(*n), scope))
                return true;
        return false;
    };
    Combinator first = c.combinators.front();
    if (first == Combinator::Descendant || first == Combinator::Child)
        return any_in(e, false);
    for (const dom::Element* s = tree::next_element(e); s; s = tree::next_element(*s))
        if (any_in(*s, true))
            return true;
    return false;
}

bool matches_has(const SimpleSelector& s, const dom::Element& e, const dom::Node* scope) {
    const dom::Element* saved = g_anchor;
    g_anchor = &e;
    bool found = false;
    for (const ComplexSelector& c : s.arguments)
        if ((found = matches_relative(c, e, scope)))
            break;
    g_anchor = saved;
    return found;
}

bool matches_pseudo_class(const SimpleSelector& s, const dom::Element& e, const dom::Node* scope) {
    const std::string& n = s.name;
    if (n == "has")
        return matches_has(s, e, scope);
    if (n == "not")
        return !matches_any(s.arguments, e, scope);
    if (n == "is" || n == "where")
        return matches_any(s.arguments, e, scope);
    if (n == "root")
        return tree::is_root(e);
    if (n == "scope")
        return scope && tree::is_element(*scope) ? scope == &e : tree::is_root(e);
    if (n == "empty")
        return tree::is_empty(e);
    if (n == "first-child")
        return !tree::previous_element(e);
    if (n == "last-child")
        return !tree::next_element(e);
    if (n == "only-child")
        return !tree::previous_element(e) && !tree::next_element(e);
    if (n == "first-of-type")
        return position(e, false, true, nullptr, scope) == 1;
    if (n == "last-of-type")
        return position(e, true, true, nullptr, scope) == 1;
    if (n == "only-of-type")
        return position(e, false, true, nullptr, scope) == 1 && position(e, true, true, nullptr, scope) == 1;
    if (n.rfind("nth-", 0) == 0) {
        bool from_end = n.find("last") != std::string::npos;
        bool of_type = n.find("of-type") != std::string::npos;
        const std::vector<ComplexSelector>* of = s.arguments.empty() ? nullptr : &s.arguments;
        if (of && !matches_any(*of, e, scope))
            return false;
        return nth_matches(s.a, s.b, position(e, from_end, of_type, of, scope));
    }
    if (n == "lang") {
        const std::string* lang = tree::language(e);
        return lang && (iequals(*lang, s.value) ||
                        (lang->size() > s.value.size() && iequals(lang->substr(0, s.value.size()), s.value) &&
                         (*lang)[s.value.size()] == '-'));
    }
    if (n == "defined" || n == "any-link" || n == "link")
        return n == "defined";
    return false; // states a static document never has: hover, focus, checked ...
}

bool matches_simple(const SimpleSelector& s, const dom::Element& e, const dom::Node* scope) {
    switch (s.kind) {
    case Kind::Type:
    case Kind::Universal:
        if (s.ns && tree::namespace_uri(e) != *s.ns)
            return false;
        return s.kind == Kind::Universal || tree::local_name(e) == s.name;
    case Kind::Id: {
        const std::string* id = tree::attribute(e, "id");
        return id && *id == s.name;
    }
    case Kind::Class: {
        const std::string* cls = tree::attribute(e, "class");
        return cls && contains_word(*cls, s.name);
    }
    case Kind::Attribute:
        return matches_attribute(s, e);
    case Kind::PseudoClass:
        return matches_pseudo_class(s, e, scope);
    case Kind::PseudoElement:
        return false;
    case Kind::Anchor:
        return &e == g_anchor;
    }
    return false;
}

bool matches_compound(const CompoundSelector& c, const dom::Element& e, const dom::Node* scope) {
    for (const SimpleSelector& s : c.parts)
        if (!matches_simple(s, e, scope))
            return false;
    return true;
}

bool same_type(const dom::Element& a, const dom::Element& b) {
    return tree::local_name(a) == tree::local_name(b) && tree::namespace_uri(a) == tree::namespace_uri(b);
}

long position(const dom::Element& e, bool from_end, bool of_type, const std::vector<ComplexSelector>* of,
              const dom::Node* scope) {
    long index = 1;
    for (const dom::Element* s = from_end ? tree::next_element(e) : tree::previous_element(e); s;
         s = from_end ? tree::next_element(*s) : tree::previous_element(*s)) {
        if (of_type && !same_type(*s, e))
            continue;
        if (of && !matches_any(*of, *s, scope))
            continue;
        ++index;
    }
    return index;
}

bool matches_complex(const ComplexSelector& sel, std::size_t index, const dom::Element& e,
                     const dom::Node* scope) {
    if (!matches_compound(sel.compounds[index], e, scope))
        return false;
    if (index == 0)
        return true;
    switch (sel.combinators[index - 1]) {
    case Combinator::Child: {
        const dom::Element* p = tree::parent_element(e);
        return p && matches_complex(sel, index - 1, *p, scope);
    }
    case Combinator::Descendant:
        for (const dom::Element* p = tree::parent_element(e); p; p = tree::parent_element(*p))
            if (matches_complex(sel, index - 1, *p, scope))
                return true;
        return false;
    case Combinator::NextSibling: {
        const dom::Element* p = tree::previous_element(e);
        return p && matches_complex(sel, index - 1, *p, scope);
    }
    case Combinator::SubsequentSibling:
        for (const dom::Element* p = tree::previous_element(e); p; p = tree::previous_element(*p))
            if (matches_complex(sel, index - 1, *p, scope))
                return true;
        return false;
    }
    return false;
}

} // namespace

bool matches(const ComplexSelector& selector, const dom::Element& element, const dom::Node* scope) {
    return !selector.has_pseudo_element() &&
           matches_complex(selector, selector.compounds.size() - 1, element, scope);
}

bool matches(const SelectorList& list, const dom::Element& element, const dom::Node* scope) {
    return matches_any(list.selectors, element, scope);
}

std::optional<Specificity> matching_specificity(const SelectorList& list, const dom::Element& element) {
    std::optional<Specificity> best;
    for (const ComplexSelector& c : list.selectors)
        if (matches(c, element))
            best = std::max(best.value_or(Specificity{-1, 0, 0}), c.specificity());
    return best;
}

} // namespace pexalo::standin::css
