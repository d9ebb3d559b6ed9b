#include "standin/toolkit/optimizer.h"

#include "standin/css/declarations.h"
#include "standin/css/properties.h"
#include "standin/drawing/color_text.h"
#include "standin/runtime/decimal.h"
#include "standin/svg/values.h"
#include "standin/toolkit/number_list.h"
#include "standin/toolkit/sheet_reach.h"
#include "standin_types/svg.toolkit.optimizers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::toolkit {

const TypeInfo& OptimizationOptions::type() const {
    return api::pexalo_ti_51DEF3E2_SVGOptimizationOptions();
}

namespace {

using dom::Element;
using dom::Node;
using dom::NodeType;

bool is_svg(const Element& e, std::string_view name) {
    return e.namespace_uri() == dom::kSvgNamespace && e.local_name() == name;
}

template <class... Names> bool is_svg_any(const Element& e, Names... names) {
    return (is_svg(e, names) || ...);
}

Element* as_element(Node* n) {
    return n != nullptr && n->node_type() == NodeType::Element ? static_cast<Element*>(n) : nullptr;
}

// The elements of a subtree in tree order, each with the positions of its parent element and of the
// element its subtree ends before, so that what a pass asks of an element's ancestors or descendants is
// found for all of them in one pass over the list rather than a walk for each: a deep tree costs its size.
// The list keeps the elements pinned, so that a pass may remove one while the list still holds its
// descendants (a pass then steps over the removed subtree), and so that an edit, which pins what it edits,
// finds the ancestors pinned already rather than pinning each up to the root.
//
// What an entity reference holds is read, as what the document shows (its ids, style sheets and
// namespaces count), but never edited: a saved document writes the reference, not what it holds, and the
// DOM refuses such edits. The passes leave every read-only element (one inside a reference) as it is.
class ElementList {
public:
    static constexpr std::size_t kNone = ~std::size_t(0);

    explicit ElementList(Node& root) {
        // Walked without recursion: `open` holds the elements whose subtrees are being listed.
        std::vector<std::size_t> open;
        std::vector<std::shared_ptr<Node>> keep;
        for (Node* n = &root;;) {
            if (Element* e = as_element(n)) {
                // An element's parent is the innermost open element when its parent is an element at all
                // (not an entity reference) and is listed (not above the root).
                const bool parent_listed = e->parent_element() != nullptr && !open.empty();
                m_parent.push_back(parent_listed ? open.back() : kNone);
                m_container.push_back(open.empty() ? kNone : open.back());
                m_end.push_back(kNone);
                open.push_back(m_items.size());
                keep.push_back(e->shared());
                m_items.push_back(e);
            }
            if (n->first_child() != nullptr) {
                n = n->first_child();
                continue;
            }
            for (;;) {
                if (n->node_type() == NodeType::Element) {
                    m_end[open.back()] = m_items.size();
                    open.pop_back();
                }
                if (n == &root) {
                    m_pins = std::move(keep); // in tree order: each finds its parent pinned
                    return;
                }
                if (n->next_sibling() != nullptr) {
                    n = n->next_sibling();
                    break;
                }
                n = n->parent();
            }
        }
    }
    std::size_t size() const { return m_items.size(); }
    Element* operator[](std::size_t i) const { return m_items[i]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto rbegin() const { return m_items.rbegin(); }
    auto rend() const { return m_items.rend(); }
    // The position of the parent element, or kNone.
    std::size_t parent(std::size_t i) const { return m_parent[i]; }
    // The position after the element's subtree.
    std::size_t end_of(std::size_t i) const { return m_end[i]; }
    // The position of a listed element.
    std::size_t position(const Element* e) const {
        if (m_positions.empty())
            for (std::size_t i = 0; i < m_items.size(); ++i)
                m_positions.emplace(m_items[i], i);
        return m_positions.at(e);
    }

    // For each element, whether `test` holds for it or one of its ancestor elements; with `self` false,
    // for an ancestor alone.
    template <class Test> std::vector<char> any_above(Test test, bool self = true) const {
        std::vector<char> inclusive(size()), found(size());
        for (std::size_t i = 0; i < size(); ++i) {
            const std::size_t p = m_parent[i];
            const bool above = p != kNone && inclusive[p];
            inclusive[i] = above || test(*m_items[i]);
            found[i] = self ? inclusive[i] : above;
        }
        return found;
    }
    // For each element, whether `test` holds for it or an element of its subtree (those in entity
    // references too); with `self` false, for an element of its subtree alone.
    template <class Test> std::vector<char> any_below(Test test, bool self = true) const {
        std::vector<char> below(size()), found(size());
        for (std::size_t i = size(); i-- > 0;) { // children before their parents
            const bool inclusive = below[i] || test(*m_items[i]);
            if (inclusive && m_container[i] != kNone)
                below[m_container[i]] = 1;
            found[i] = self ? inclusive : below[i];
        }
        return found;
    }
    // For each element, what `own` gives for it, or else what its parent element takes; `initial` at the
    // top. `own` gives an optional value.
    template <class Own> std::vector<std::string> inherit(Own own, const std::string& initial) const {
        std::vector<std::string> values(size());
        for (std::size_t i = 0; i < size(); ++i) {
            auto v = own(*m_items[i]);
            values[i] = v ? std::move(*v) : m_parent[i] != kNone ? values[m_parent[i]] : initial;
        }
        return values;
    }
    // The same over every element ancestor, through entity references.
    template <class Own> std::vector<char> inherit_in_tree(Own own) const {
        std::vector<char> values(size());
        for (std::size_t i = 0; i < size(); ++i) {
            std::optional<bool> v = own(*m_items[i]);
            values[i] = v ? *v : m_container[i] != kNone && values[m_container[i]];
        }
        return values;
    }

private:
    dom::PinnedNodes m_pins; // let go of in reverse, children first
    std::vector<Element*> m_items;
    std::vector<std::size_t> m_parent, m_container, m_end;
    mutable std::unordered_map<const Element*, std::size_t> m_positions;
};

ElementList elements(Node& root) {
    return ElementList(root);
}

bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

// A property as a style attribute of plain declarations declares it: the last declaration of its name.
std::optional<std::string> plain_style_property(std::string_view s, const std::string& name) {
    std::optional<std::string> found;
    while (!s.empty()) {
        std::size_t end = s.find(';');
        std::string_view item = s.substr(0, end);
        std::size_t colon = item.find(':');
        if (colon != std::string_view::npos && trimmed(item.substr(0, colon)) == name)
            found = trimmed(item.substr(colon + 1));
        s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
    }
    return found;
}

// Whether a style attribute is of plain declarations, which any reader reads alike: lower-case names, and
// no priority, string, comment, escape, block, or semicolon inside a function.
bool plain_style(std::string_view s) {
    int depth = 0;
    bool in_name = true;
    for (char c : s) {
        if (std::string_view("!\\'\"/{}[]@").find(c) != std::string_view::npos || (c == ';' && depth > 0) ||
            (in_name && c >= 'A' && c <= 'Z'))
            return false;
        depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
        in_name = c == ';' || (in_name && c != ':');
    }
    return true;
}

// What a property of a style attribute stands for when its readers may differ: CSS gives an important
// declaration precedence and reads escapes, strings and comments, where drawing may read a declaration as
// written. It reads as a reference that nothing resolves, which no pass takes for none, zero or a plain
// paint, so that each leaves alone what it would change.
const std::string kUnsureValue = "url(#)";

// A property as the element's style attribute declares it.
std::optional<std::string> style_property(const Element& e, const std::string& name) {
    const std::string* style = e.attribute("style");
    if (style == nullptr)
        return std::nullopt;
    std::optional<std::string> plain = plain_style_property(*style, name);
    if (plain_style(*style))
        return plain;
    const css::DeclarationBlock block = css::DeclarationBlock::parse(*style);
    const css::PropertyEntry* declared = block.find(name);
    if (!declared && !plain)
        return std::nullopt;
    return declared && plain && declared->value == *plain ? plain : kUnsureValue;
}

// A property as the element itself sets it: its style attribute, then its presentation attribute.
std::optional<std::string> own_property(const Element& e, const std::string& name) {
    if (auto found = style_property(e, name))
        return found;
    if (const std::string* value = e.attribute(name))
        return trimmed(*value);
    return std::nullopt;
}

// The value an inherited property takes on each element, from the attributes alone; `initial` where no
// ancestor sets it.
std::vector<std::string> inherited(const ElementList& all, const std::string& name,
                                   const std::string& initial) {
    return all.inherit(
        [&](const Element& e) {
            std::optional<std::string> v = own_property(e, name);
            return v && *v == "inherit" ? std::nullopt : v;
        },
        initial);
}

// Whether each element draws markers: the marker properties are inherited.
std::vector<char> has_markers(const ElementList& all) {
    std::vector<char> markers(all.size());
    for (const char* name : {"marker-start", "marker-mid", "marker-end", "marker"}) {
        const std::vector<std::string> values = inherited(all, name, "none");
        for (std::size_t i = 0; i < all.size(); ++i)
            markers[i] |= values[i] != "none";
    }
    return markers;
}

// The ids an element refers to: "#id" in any of its attributes, and the ids that its timing attributes
// name ("id.end"). What style sheets refer to is in their reach.
template <class Found> void references_of(const Element& e, Found&& found) {
    auto scan = [&](std::string_view text) { ids_in(text, found); };
    for (const auto& attr : e.attributes()) {
        const std::string& value = attr.value();
        scan(value);
        const std::string& name = attr.name().local_name;
        if (name == "begin" || name == "end")
            for (std::size_t dot = value.find('.'); dot != std::string::npos;
                 dot = value.find('.', dot + 1)) {
                std::size_t start = value.find_last_of(" ;+", dot);
                start = start == std::string::npos ? 0 : start + 1;
                found(value.substr(start, dot - start));
            }
    }
}

// Every id the document and its style sheets refer to.
std::set<std::string> referenced_ids(Node& root, const SheetReach& reach) {
    std::set<std::string> ids = reach.ids;
    for (Element* e : elements(root))
        references_of(*e, [&](std::string id) { ids.insert(std::move(id)); });
    return ids;
}

bool has_id(const Element& e) {
    return e.attribute("id") != nullptr;
}

bool referenced(const Element& e, const std::set<std::string>& ids) {
    const std::string* id = e.attribute("id");
    return id != nullptr && ids.count(*id) > 0;
}

// For each element, whether it or one of its ancestors is one of `names` (SVG elements).
template <class... Names> std::vector<char> within(const ElementList& all, Names... names) {
    return all.any_above([&](const Element& e) { return is_svg_any(e, names...); });
}

// For each element, whether it is a part of a text (not the text itself), whose characters take their
// room in its layout even when they are not drawn.
std::vector<char> inside_text(const ElementList& all) {
    return all.any_above([](const Element& e) { return is_svg(e, "text"); }, false);
}

// For each element, whether an ancestor (not the element) sets a filter, mask or clip path: they cover
// the bounding box of what they apply to, to which invisible shapes count as much as visible ones.
std::vector<char> inside_effect(const ElementList& all) {
    return all.any_above(
        [](const Element& e) {
            for (const char* name : {"filter", "mask", "clip-path"})
                if (auto v = own_property(e, name); v && *v != "none")
                    return true;
            return false;
        },
        false);
}

// For each element, whether it may be drawn somewhere else too: it or an ancestor is referred to, by a
// use element say, where it inherits the properties of the referring element rather than of its own
// ancestors.
std::vector<char> reused(const ElementList& all, const std::set<std::string>& ids) {
    return all.any_above([&](const Element& e) { return referenced(e, ids); });
}

// For each element, whether it is or holds a style sheet or script, which applies wherever it stands.
std::vector<char> holds_sheet(const ElementList& all) {
    return all.any_below([](const Element& e) { return is_svg_any(e, "style", "script"); });
}

// For each element, whether it or an element it holds is referred to.
std::vector<char> subtree_referenced(const ElementList& all, const std::set<std::string>& ids) {
    return all.any_below([&](const Element& e) { return referenced(e, ids); });
}

// For each element, whether it holds an animation.
std::vector<char> animated(const ElementList& all) {
    return all.any_below(
        [](const Element& e) {
            return is_svg_any(e, "animate", "set", "animateTransform", "animateMotion", "animateColor");
        },
        false);
}

// Whether a pass may change or remove the element: it is no part of an entity reference's replacement.
bool editable(const Element& e) {
    return !e.read_only();
}

// Removes an element that is still in the document: each pass steps over what it removed, so it meets only
// those. A child of a switch stays, whatever it draws: the switch draws its first child whose conditions
// hold, and without this one that may be another. Whether it was removed.
bool remove(Element* e) {
    Node* parent = e->parent();
    const Element* parent_element = e->parent_element();
    if (parent == nullptr || (parent_element != nullptr && is_svg(*parent_element, "switch")))
        return false;
    parent->remove_child(e);
    return true;
}

// Visits the elements in tree order, stepping over the subtree of each that `visit` removed.
template <class Visit> void each_in_order(const ElementList& all, Visit visit) {
    for (std::size_t i = 0; i < all.size();)
        i = visit(i) ? all.end_of(i) : i + 1;
}

// ---- the switches -------------------------------------------------------------------------------------

// Removes the SVG elements of a name, but those that hold something referred to or a style sheet.
void remove_elements(Node& root, std::string_view name, const SheetReach& reach) {
    std::set<std::string> ids = referenced_ids(root, reach);
    ElementList all = elements(root);
    const std::vector<char> referred = subtree_referenced(all, ids), sheets = holds_sheet(all);
    each_in_order(all, [&](std::size_t i) {
        Element* e = all[i];
        return is_svg(*e, name) && editable(*e) && !referred[i] && !sheets[i] && remove(e);
    });
}

// The attribute passes read the attributes of SVG elements alone: those of an element of another
// namespace (XHTML in a foreignObject, RDF in metadata) mean what its own language says, where an empty
// value or a list of numbers may be content (an image's alt="", an RDF description's about="").
bool svg_attributes(const Element& e) {
    return e.namespace_uri() == dom::kSvgNamespace && editable(e);
}

// An empty attribute stays where another of its local name stands beside it in another namespace (an
// empty href still outweighs an xlink:href), and where a selector tests an attribute of its name.
void remove_empty_attributes(Node& root, const std::set<std::string>& tested) {
    for (Element* e : elements(root)) {
        if (!svg_attributes(*e))
            continue;
        // The local names borne more than once, counted only when an attribute is blank at all.
        std::unordered_map<std::string_view, int> borne;
        auto shadows = [&](const dom::AttributeSlot& empty) {
            if (borne.empty())
                for (const auto& other : e->attributes())
                    ++borne[other.name().local_name];
            return borne[empty.name().local_name] > 1;
        };
        std::vector<std::pair<std::string, std::string>> empty;
        for (const auto& attr : e->attributes())
            if (attr.name().namespace_uri != dom::kXmlnsNamespace && blank(attr.value()) && !shadows(attr) &&
                !tested.count(attr.name().local_name))
                empty.emplace_back(attr.name().namespace_uri, attr.name().local_name);
        for (const auto& [ns, local] : empty)
            e->remove_attribute_ns(ns, local);
    }
}

// Whether a shape's size is zero as drawn: a size in its style outweighs the attribute, and one in error
// (such as "0.") stands for the default, which for an ellipse's radius is the other radius.
bool zero_size(const Element& e) {
    auto zero = [&](const char* name) {
        std::optional<std::string> t = own_property(e, name);
        if (!t || has_bare_point(*t))
            return false;
        double d = 0;
        auto [end, ec] = read_decimal(t->data(), t->data() + t->size(), d);
        return ec == std::errc() && d == 0 && (end == t->data() + t->size() || std::string_view(end) == "px");
    };
    if (is_svg(e, "rect"))
        return zero("width") || zero("height");
    if (is_svg(e, "circle"))
        return zero("r");
    if (is_svg(e, "ellipse"))
        return zero("rx") || zero("ry");
    return false;
}

// Elements that draw nothing: display none, opacity 0, or a zero size. Paint servers, clips, masks,
// markers, filters, symbols and style or script are used by reference and drawn elsewhere, so they stay,
// and so does an element that holds one that is referred to. An invisible element still takes its room:
// in a text, in a clip path (which ignores opacity), and in the bounding box of an ancestor's filter, mask
// or clip.
void remove_hidden(Node& root, const SheetReach& reach) {
    if (reach.any)
        return; // a style sheet may override any presentation attribute
    std::set<std::string> ids = referenced_ids(root, reach);
    ElementList all = elements(root);
    const std::vector<char> animations = animated(all), referred = subtree_referenced(all, ids),
                            in_text = inside_text(all), in_clip = within(all, "clipPath"),
                            in_effect = inside_effect(all);
    each_in_order(all, [&](std::size_t i) {
        Element* e = all[i];
        if (e->namespace_uri() != dom::kSvgNamespace || !editable(*e) || has_id(*e) || animations[i] ||
            referred[i] || in_text[i])
            return false;
        if (is_svg_any(*e, "svg", "linearGradient", "radialGradient", "pattern", "clipPath", "mask", "marker",
                       "filter", "symbol", "style", "script", "defs", "font", "font-face"))
            return false;
        if (e->parent_element() == nullptr)
            return false;
        auto display = own_property(*e, "display");
        auto opacity = own_property(*e, "opacity");
        bool transparent = (opacity && (*opacity == "0" || *opacity == "0%")) || zero_size(*e);
        if (transparent && (in_clip[i] || in_effect[i]))
            transparent = false;
        return ((display && *display == "none") || transparent) && remove(e);
    });
}

// The children of defs that nothing drawn refers to, directly or through others: the references are
// followed once from what stands outside them, so that a long chain costs its length, and a cycle that
// nothing else reaches goes too. A child of defs inside another belongs to its own.
void remove_unused_defs(Node& root, const SheetReach& reach) {
    ElementList all = elements(root);
    const std::vector<char> sheets = holds_sheet(all);
    std::vector<Element*> candidates;
    std::vector<int> enclosing;                    // per candidate: the candidate it stands in, or -1
    std::unordered_map<const Element*, int> owner; // per element: the innermost candidate it is in
    std::unordered_map<std::string, int> holder;   // per id: the innermost candidate that holds it
    std::vector<std::vector<Element*>> members(1); // per candidate + 1: the elements it owns; [0] outside
    for (std::size_t i = 0; i < all.size(); ++i) {
        Element* e = all[i];
        const Element* parent = e->parent_element();
        int in = parent != nullptr && owner.count(parent) ? owner[parent] : -1;
        if (parent != nullptr && is_svg(*parent, "defs") && editable(*e) && !sheets[i]) {
            enclosing.push_back(in);
            in = int(candidates.size());
            candidates.push_back(e);
            members.emplace_back();
        }
        owner[e] = in;
        members[std::size_t(in + 1)].push_back(e);
        if (const std::string* id = e->attribute("id"); id != nullptr && in >= 0)
            holder.try_emplace(*id, in);
    }
    std::vector<bool> live(candidates.size(), false);
    std::vector<int> pending{-1}; // the elements outside every candidate are drawn
    auto refer = [&](const std::string& id) {
        auto it = holder.find(id);
        // What holds the id is drawn where it is referred to, and with it what it stands in.
        for (int h = it == holder.end() ? -1 : it->second; h >= 0 && !live[std::size_t(h)];
             h = enclosing[std::size_t(h)]) {
            live[std::size_t(h)] = true;
            pending.push_back(h);
        }
    };
    for (const std::string& id : reach.ids) // style sheets apply wherever they stand
        refer(id);
    while (!pending.empty()) {
        int c = pending.back();
        pending.pop_back();
        for (Element* e : members[std::size_t(c + 1)])
            references_of(*e, refer);
    }
    // What stands in a candidate removed went with it.
    std::vector<bool> removed(candidates.size(), false);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!live[i])
            removed[i] = (enclosing[i] >= 0 && removed[std::size_t(enclosing[i])]) || remove(candidates[i]);
}

// Whether the children of `n` (but `except`) show nothing: no element, no text but white space. An entity
// reference counts as what it holds; one that holds nothing (an entity this document doesn't declare) may
// stand for anything, and counts as content.
bool only_blank_text(const Node& n, const Node* except = nullptr) {
    std::vector<const Node*> pending{&n}; // the node, then the references met: no recursion
    while (!pending.empty()) {
        const Node* parent = pending.back();
        pending.pop_back();
        for (const Node* c = parent->first_child(); c != nullptr; c = c->next_sibling()) {
            if (c == except)
                continue;
            switch (c->node_type()) {
            case NodeType::Element:
                return false;
            case NodeType::Text:
            case NodeType::CDataSection:
                if (!blank(c->text_content().value_or("")))
                    return false;
                break;
            case NodeType::EntityReference:
                if (c->first_child() == nullptr)
                    return false;
                pending.push_back(c);
                break;
            default:
                break;
            }
        }
    }
    return true;
}

// For each element, whether the text in it keeps its white space: the nearest xml:space above or on it
// says so.
std::vector<char> preserves_space(const ElementList& all) {
    return all.inherit_in_tree([](const Element& e) -> std::optional<bool> {
        if (const std::string* space = e.attribute_ns(dom::kXmlNamespace, "space"))
            return *space == "preserve";
        return std::nullopt;
    });
}

// Text elements that show nothing. White space shows where it is kept (an underline draws under it). A
// span or text path inside a text stays, even an empty one: it ends a run of the layout, which the
// renderer shapes on its own. `preserved`: whether the element keeps its white space; what it holds has
// no element, so that is whether its text does.
bool empty_text(const Element& e, bool preserved) {
    if (!only_blank_text(e) || !blank(e.text_content().value_or("")))
        return false;
    if (preserved)
        for (const Node* n = &e; n != nullptr; n = n->next_in_tree(&e))
            if (n->node_type() == NodeType::Text && !n->text_content().value_or("").empty())
                return false;
    return true;
}

// Whether the element sets a filter: a filter region in user space draws (a flood, an image) whatever the
// element holds, an empty text or container too.
bool filtered(const Element& e) {
    auto filter = own_property(e, "filter");
    return filter && *filter != "none";
}

void remove_empty_text(Node& root) {
    ElementList all = elements(root);
    const std::vector<char> preserved = preserves_space(all);
    each_in_order(all, [&](std::size_t i) {
        Element* e = all[i];
        return is_svg(*e, "text") && editable(*e) && !has_id(*e) && !filtered(*e) &&
               empty_text(*e, preserved[i]) && remove(e);
    });
}

// Containers without content, but those with a filter.
void remove_empty_containers(Node& root) {
    ElementList all = elements(root);
    // Children before their parents, so that a container emptied by the removals goes too.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Element* e = *it;
        if (is_svg_any(*e, "g", "defs", "a", "switch", "symbol") && e->parent_element() != nullptr &&
            editable(*e) && !has_id(*e) && !filtered(*e) && only_blank_text(*e))
            remove(e);
    }
}

// Whether two commas stand between transforms with nothing but white space between them: the attribute
// grammar takes them, drawing does not.
bool repeated_comma(std::string_view text) {
    for (std::size_t comma = text.find(','); comma != std::string_view::npos;
         comma = text.find(',', comma + 1)) {
        std::size_t next = text.find_first_not_of(" \t\n\r", comma + 1);
        if (next != std::string_view::npos && text[next] == ',')
            return true;
    }
    return false;
}

// The transforms of a transform attribute that is drawn as written: nothing for one in error.
std::optional<std::vector<svg::Transform>> drawn_transforms(const std::string& text) {
    if (has_bare_point(text) || repeated_comma(text))
        return std::nullopt;
    try {
        return svg::parse_transform_list(text);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<svg::Matrix> drawn_transform(const std::string& text) {
    std::optional<std::vector<svg::Transform>> list = drawn_transforms(text);
    return list ? std::optional(svg::consolidate(*list)) : std::nullopt;
}

// Whether a transform attribute is drawn as written, and with `invertible`, by a matrix that has an
// inverse. Only such lists may be joined: a list in error is ignored whole, with what it was joined to, and
// what a group without an inverse holds is not drawn, where some elements given it stop the whole picture.
// The determinant is the product of those of the transforms, each exact where the product of their
// matrices in floats may leave a remainder of what is zero.
bool joinable_transform(const std::string& text, bool invertible) {
    std::optional<std::vector<svg::Transform>> list = drawn_transforms(text);
    if (!list || !invertible)
        return list.has_value();
    double det = 1;
    for (const svg::Transform& t : *list) {
        const svg::Matrix& m = t.matrix;
        det *= double(m.a) * m.d - double(m.b) * m.c;
        if (!std::isfinite(m.e) || !std::isfinite(m.f))
            return false;
    }
    return std::isnormal(det);
}

// Whether a group's attribute means on its only child what it means on the group: a property the child
// inherits, or one that applies to the child as to the group. What else a group may bear (a size, a
// position, path data, a link) means nothing there and would be the child's own; a clip, mask or filter
// applies to the group's area, and an id may be referred to.
bool moves_to_child(std::string_view name) {
    static const std::set<std::string_view, std::less<>> kMoving = [] {
        std::set<std::string_view, std::less<>> names{"opacity", "display"};
        for (const css::PropertyInfo& p : css::known_properties())
            if (p.presentation && p.inherited)
                names.insert(p.name);
        return names;
    }();
    return kMoving.count(name) > 0;
}

// The attributes of a group that may move to its only child: none that the child sets itself, by an
// attribute or in its style (which would override what moved).
bool movable(const Element& group, const Element& child) {
    for (const auto& attr : group.attributes()) {
        const auto& name = attr.name();
        if (!name.namespace_uri.empty())
            return false;
        if (style_property(child, name.local_name))
            return false;
        if (name.local_name == "transform") { // joined to the child's own
            const std::string* own = child.attribute("transform");
            if (!joinable_transform(attr.value(), true) ||
                (own != nullptr && !joinable_transform(*own, false)))
                return false;
            continue;
        }
        if (child.attribute(name.local_name) != nullptr || !moves_to_child(name.local_name))
            return false;
    }
    return true;
}

// Puts a group's children in its place, and removes it. Each child goes straight from the group to the
// group's parent: as the parent's grandchild, it can't be an ancestor of the parent, and the DOM need not
// look up the tree to know it.
void dissolve(Element* g) {
    Node* parent = g->parent();
    std::vector<Node*> children;
    for (Node* c = g->first_child(); c != nullptr; c = c->next_sibling())
        children.push_back(c);
    for (Node* c : children)
        parent->insert_before(c->shared(), g);
    parent->remove_child(g);
}

// A group without attributes goes whatever it holds, so those go first, parents before their children:
// each group's children then move once, to the nearest ancestor that stays, rather than up every level of a
// chain of such groups. A group with attributes goes only into an only child that may take them, as it
// stands once what it holds is collapsed: those are met children first. Either way each group met is still
// in the document, and collapsing it keeps what its ancestors hold. A group's parent is never a switch where
// it was not one: a group whose parent is a switch stays.
// The transforms that groups give a child that has one: each goes before what the child has, and the next
// group up goes before that, so that a chain of groups above one element writes its transform once, not once
// for each group with all those below it.
class JoinedTransforms {
public:
    void add(Element& e, const std::string& transform) {
        auto [it, added] = m_index.try_emplace(&e, m_pending.size());
        if (added)
            m_pending.emplace_back(&e, std::vector<std::string>());
        m_pending[it->second].second.push_back(transform);
    }
    void write() {
        for (auto& [e, above] : m_pending) {
            std::string joined;
            for (auto it = above.rbegin(); it != above.rend(); ++it)
                joined.append(*it).append(" ");
            e->set_attribute("transform", joined + *e->attribute("transform"));
        }
    }

private:
    std::vector<std::pair<Element*, std::vector<std::string>>> m_pending; // in the order first met
    std::unordered_map<const Element*, std::size_t> m_index;
};

void collapse_groups(Node& root, const SheetReach& reach) {
    if (reach.any)
        return; // selectors may match on the groups
    JoinedTransforms joined;
    std::set<std::string> ids = referenced_ids(root, reach);
    ElementList all = elements(root);
    const std::vector<char> animations = animated(all);
    auto collapsible = [&](std::size_t i) {
        Element* g = all[i];
        Element* parent_element = g->parent_element();
        return is_svg(*g, "g") && parent_element != nullptr && editable(*g) &&
               !is_svg(*parent_element, "switch") && !animations[i];
    };
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->attribute_count() == 0 && collapsible(i))
            dissolve(all[i]);
    for (std::size_t i = all.size(); i-- > 0;) {
        Element* g = all[i];
        if (g->attribute_count() == 0 || !collapsible(i))
            continue;
        Element* only = nullptr;
        int element_children = 0;
        for (Node* c = g->first_child(); c != nullptr; c = c->next_sibling())
            if (Element* e = as_element(c))
                only = e, ++element_children;
        // A child that is referred to is drawn elsewhere too, without the group's attributes.
        if (element_children != 1 || !only_blank_text(*g, only) || !movable(*g, *only) ||
            referenced(*only, ids))
            continue;
        const std::span<const dom::AttributeSlot> moved = g->attributes();
        for (const auto& attr : std::vector<dom::AttributeSlot>(moved.begin(), moved.end())) {
            const std::string& name = attr.name().local_name;
            if (name != "transform")
                only->set_attribute(name, attr.value());
            else if (only->attribute("transform") == nullptr)
                only->set_attribute(name, attr.value());
            else
                joined.add(*only, attr.value());
        }
        dissolve(g);
    }
    joined.write();
}

void remove_useless_stroke_and_fill(Node& root, const SheetReach& reach) {
    if (reach.any)
        return;
    static const char* kStroke[] = {"stroke-width",     "stroke-opacity",    "stroke-linecap",
                                    "stroke-linejoin",  "stroke-miterlimit", "stroke-dasharray",
                                    "stroke-dashoffset"};
    std::set<std::string> ids = referenced_ids(root, reach);
    // What each element inherits is read before the pass. Its edits change none of it: a stroke attribute
    // goes only where the parent's stroke is none, as the element's own then is.
    ElementList all = elements(root);
    const std::vector<char> animations = animated(all), reuses = reused(all, ids), markers = has_markers(all);
    const std::vector<std::string> strokes = inherited(all, "stroke", "none"),
                                   fills = inherited(all, "fill", "black");
    for (std::size_t i = 0; i < all.size(); ++i) {
        Element* e = all[i];
        if (!is_svg_any(*e, "path", "rect", "circle", "ellipse", "line", "polyline", "polygon") ||
            !editable(*e) || animations[i] || reuses[i])
            continue;
        if (strokes[i] == "none") {
            if (!markers[i]) // markers scale with the stroke width
                for (const char* name : kStroke)
                    e->remove_attribute(name);
            const std::size_t parent = all.parent(i);
            if (e->attribute("stroke") && (parent == ElementList::kNone || strokes[parent] == "none"))
                e->remove_attribute("stroke");
        }
        if (fills[i] == "none") {
            e->remove_attribute("fill-opacity");
            e->remove_attribute("fill-rule");
        }
    }
}

void clean_lists(Node& root, int precision, const std::set<std::string>& tested) {
    for (Element* e : elements(root)) {
        if (!svg_attributes(*e))
            continue;
        for (const char* name : {"viewBox", "points", "stroke-dasharray"}) {
            const std::string* v = e->attribute(name);
            if (v == nullptr || trimmed(*v) == "none" || tested.count(name))
                continue;
            // viewBox and dash lengths keep their full precision; only separators are cleaned there.
            int digits = std::string_view(name) == "points" ? precision : 8;
            if (auto cleaned = clean_number_list(*v, digits); cleaned && !cleaned->empty() && *cleaned != *v)
                e->set_attribute(name, *cleaned);
        }
    }
}

void remove_unused_namespaces(Node& root) {
    std::set<std::string> used;
    for (Element* e : elements(root)) {
        used.insert(e->namespace_uri());
        for (const auto& attr : e->attributes())
            if (attr.name().namespace_uri != dom::kXmlnsNamespace)
                used.insert(attr.name().namespace_uri);
    }
    for (Element* e : elements(root)) {
        if (!editable(*e))
            continue;
        std::vector<std::string> unused;
        for (const auto& attr : e->attributes())
            if (attr.name().namespace_uri == dom::kXmlnsNamespace && !attr.name().prefix.empty() &&
                !used.count(attr.value()))
                unused.push_back(attr.name().local_name);
        for (const auto& local : unused)
            e->remove_attribute_ns(dom::kXmlnsNamespace, local);
    }
}

void remove_indents(Node& root) {
    ElementList all = elements(root);
    // White space anywhere in a text (in a link inside it too) is content, as it is in foreign content.
    const std::vector<char> content =
                                within(all, "text", "title", "desc", "style", "script", "foreignObject"),
                            preserved = preserves_space(all);
    std::vector<Node*> blanks;
    for (Node* n = &root; n != nullptr; n = n->next_in_tree(&root)) {
        if (n->node_type() != NodeType::Text || n->read_only() || !blank(n->text_content().value_or("")))
            continue;
        // Not read-only, so not in an entity reference: its parent element is the nearest.
        Element* parent = n->parent_element();
        if (parent == nullptr || parent->namespace_uri() != dom::kSvgNamespace)
            continue;
        const std::size_t at = all.position(parent);
        if (content[at] || preserved[at])
            continue;
        blanks.push_back(n);
    }
    for (Node* n : blanks)
        n->parent()->remove_child(n);
}

// A transform may be baked into a path when nothing else depends on the path's coordinate system, and
// when what it inherits is known: a path that a use element draws inherits the use's stroke.
struct Inherited {
    std::vector<char> reused, markers;
    std::vector<std::string> fill, stroke;
};

std::optional<svg::Matrix> bakeable_transform(const Element& path, bool has_arcs, const Inherited& facts,
                                              std::size_t i) {
    const std::string* text = path.attribute("transform");
    if (text == nullptr || style_property(path, "transform") || facts.reused[i])
        return std::nullopt; // a transform in the style overrides the attribute
    for (const char* name : {"clip-path", "mask", "filter"})
        if (own_property(path, name))
            return std::nullopt;
    if (facts.markers[i])
        return std::nullopt; // drawn in the path's coordinate system
    for (const std::string* paint : {&facts.fill[i], &facts.stroke[i]})
        if (paint->find("url(") != std::string::npos)
            return std::nullopt;
    std::optional<svg::Matrix> drawn = drawn_transform(*text);
    if (!drawn)
        return std::nullopt;
    const svg::Matrix& m = *drawn;
    double det = double(m.a) * m.d - double(m.b) * m.c;
    bool similarity = std::fabs(double(m.a) - m.d) < 1e-6 && std::fabs(double(m.b) + m.c) < 1e-6 && det > 0;
    bool rigid = similarity && std::fabs(det - 1) < 1e-6;
    // A stroke would scale with the transform; arcs follow only rotations and uniform scaling.
    if (!rigid && facts.stroke[i] != "none")
        return std::nullopt;
    if (has_arcs && !similarity)
        return std::nullopt;
    return m;
}

void optimize_paths(Node& root, const PathOptimizationOptions& options, const SheetReach& reach) {
    ElementList all = elements(root);
    const std::vector<char> animations = animated(all);
    // What a path inherits, for baking transforms in: the pass edits only paths' own data and transforms.
    const bool bake = !reach.any && options.apply_transforms;
    Inherited facts;
    if (bake)
        facts = Inherited{reused(all, referenced_ids(root, reach)), has_markers(all),
                          inherited(all, "fill", "black"), inherited(all, "stroke", "none")};
    for (std::size_t i = 0; i < all.size(); ++i) {
        Element* e = all[i];
        if (!is_svg(*e, "path") || !editable(*e) || animations[i])
            continue;
        const std::string* d = e->attribute("d");
        if (d == nullptr)
            continue;
        bool arcs = d->find_first_of("Aa") != std::string::npos;
        std::optional<svg::Matrix> m = bake ? bakeable_transform(*e, arcs, facts, i) : std::nullopt;
        double matrix[6];
        if (m) {
            double values[6] = {m->a, m->b, m->c, m->d, m->e, m->f};
            std::copy(values, values + 6, matrix);
        }
        std::string before = *d;
        std::string after = optimize_path_data(before, options, m ? matrix : nullptr);
        if (after == before && m)
            continue; // the data did not parse: the transform stays where it is
        if (after.size() < before.size() || m)
            e->set_attribute("d", after);
        if (m)
            e->remove_attribute("transform");
    }
}

} // namespace

void optimize(dom::Document& document, const OptimizationOptions& o) {
    Node& root = document;
    // Where a selector counts siblings or children, no pass takes nodes out; where it tests an
    // attribute, that attribute stays as written.
    const SheetReach reach = sheet_reach(document);
    const bool may_take_out = !reach.structure;
    if (o.remove_metadata && may_take_out)
        remove_elements(root, "metadata", reach);
    if (o.remove_descriptions && may_take_out)
        remove_elements(root, "desc", reach);
    if (o.remove_empty_attributes)
        remove_empty_attributes(root, reach.attributes);
    if (o.remove_hidden_elements)
        remove_hidden(root, reach);
    if (o.remove_unused_defs && may_take_out)
        remove_unused_defs(root, reach);
    if (o.remove_empty_text && may_take_out)
        remove_empty_text(root);
    if (o.remove_empty_containers && may_take_out)
        remove_empty_containers(root);
    if (o.collapse_groups)
        collapse_groups(root, reach);
    if (o.remove_useless_stroke_and_fill)
        remove_useless_stroke_and_fill(root, reach);
    int precision = o.paths ? o.paths->float_precision : 3;
    if (o.clean_list_of_values)
        clean_lists(root, precision, reach.attributes);
    if (o.paths && !reach.attributes.count("d"))
        optimize_paths(root, *o.paths, reach);
    if (o.remove_unused_namespaces)
        remove_unused_namespaces(root);
    if (o.remove_indents_and_line_breaks && may_take_out)
        remove_indents(root);
}

} // namespace pexalo::standin::toolkit
