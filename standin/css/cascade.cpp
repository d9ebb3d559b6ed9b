#include "standin/css/cascade.h"

#include "standin/css/computed_colors.h"
#include "standin/css/computed_lengths.h"
#include "standin/css/imports.h"
#include "standin/css/properties.h"
#include "standin/css/sheets.h"
#include "standin/css/shorthands.h"
#include "standin/css/syntax.h"
#include "standin/css/tree_access.h"
#include "standin/dom/document.h"
#include "standin/runtime/stale_sweep.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace pexalo::standin::css {

namespace {

enum Level { Presentation = 0, SheetRule = 1, Inline = 2, Override = 3 };

struct Candidate {
    bool important;
    int level;
    Specificity specificity;
    std::size_t order;
    std::string value;

    auto key() const { return std::tie(important, level, specificity, order); }
};

using Candidates = std::map<std::string, Candidate>;

void offer(Candidates& c, const std::string& name, const std::string& value, bool important, int level,
           const Specificity& spec, std::size_t order) {
    Longhands longhands = expand_shorthand(name, value);
    for (const auto& [n, v] : longhands)
        if (!in_range(n, v))
            return; // invalid: the whole declaration is dropped, as if it were not written
    for (auto& [n, v] : longhands) {
        Candidate cand{important, level, spec, order, v};
        auto it = c.find(n);
        if (it == c.end())
            c.emplace(n, std::move(cand));
        else if (it->second.key() <= cand.key())
            it->second = std::move(cand);
    }
}

void offer_block(Candidates& c, const DeclarationBlock& block, int level, const Specificity& spec,
                 std::size_t& order) {
    for (const PropertyEntry& e : block.entries())
        offer(c, e.name, e.value, e.important, level, spec, order++);
}

// The highest specificity of the selectors of `list` that match the element, or its pseudo-element.
std::optional<Specificity> match(const SelectorList& list, const dom::Element& e, const std::string& pseudo) {
    if (pseudo.empty())
        return matching_specificity(list, e);
    std::optional<Specificity> best;
    for (const ComplexSelector& c : list.selectors) {
        const CompoundSelector& last = c.compounds.back();
        auto pe = std::find_if(last.parts.begin(), last.parts.end(), [](const SimpleSelector& s) {
            return s.kind == SimpleSelector::Kind::PseudoElement;
        });
        if (pe == last.parts.end() || pe->name != pseudo)
            continue;
        ComplexSelector stripped = c;
        auto& parts = stripped.compounds.back().parts;
        parts.erase(parts.begin() + (pe - last.parts.begin()), parts.end());
        if (parts.empty())
            parts.push_back(SimpleSelector{});
        if (matches(stripped, e))
            best = std::max(best.value_or(Specificity{-1, 0, 0}), c.specificity());
    }
    return best;
}

// Calls `visit(rule)` for each style rule of `rules`, in order, within the @media, @supports and imports that
// hold for the media.
template <class Visit>
void for_applicable_rules(const std::vector<RulePtr>& rules, const MediaEnvironment& media, int depth,
                          Visit& visit) {
    if (depth > kMaxImportDepth + kMaxDepth)
        return;
    for (const RulePtr& r : rules) {
        switch (r->kind()) {
        case rule_type::Style:
            visit(static_cast<const StyleRule&>(*r));
            break;
        case rule_type::Media: {
            auto& group = static_cast<const GroupRule&>(*r);
            if (group.media()->matches(media))
                for_applicable_rules(group.rules(), media, depth + 1, visit);
            break;
        }
        case rule_type::Supports: {
            auto& group = static_cast<const GroupRule&>(*r);
            if (group.supported())
                for_applicable_rules(group.rules(), media, depth + 1, visit);
            break;
        }
        case rule_type::Import: {
            auto& import = static_cast<const ImportRule&>(*r);
            if (import.style_sheet() && import.media()->matches(media))
                for_applicable_rules(import.style_sheet()->rules(), media, depth + 1, visit);
            break;
        }
        default:
            break;
        }
    }
}

// A style rule that applies, and the cascade's order of its first declaration.
struct PlacedRule {
    const StyleRule* rule;
    std::size_t order;
};

// What a cascade consults besides the element: the document's sheets and its viewport.
struct Context {
    std::vector<std::shared_ptr<StyleSheet>> sheets;
    MediaEnvironment media;
    // For a property asked after, the rules that apply and declare it: made when first asked for, so that
    // asking after one property for many elements matches only the rules that declare it.
    mutable std::unordered_map<std::string, std::vector<PlacedRule>> declaring;

    template <class Visit> void for_each_rule(Visit& visit) const {
        for (const std::shared_ptr<StyleSheet>& sheet : sheets)
            if (!sheet->disabled() && sheet->media()->matches(media))
                for_applicable_rules(sheet->rules(), media, 0, visit);
    }

    const std::vector<PlacedRule>& rules_declaring(const std::string& name) const {
        auto [at, made] = declaring.try_emplace(name);
        if (!made)
            return at->second;
        std::size_t order = 0;
        auto visit = [&](const StyleRule& rule) {
            const std::vector<PropertyEntry>& entries = rule.style()->block().entries();
            if (std::any_of(entries.begin(), entries.end(),
                            [&](const PropertyEntry& e) { return e.name == name; }))
                at->second.push_back({&rule, order});
            order += entries.size();
        };
        for_each_rule(visit);
        return at->second;
    }
};

// Calls `take(block, specificity)` for the declarations of each style rule of the sheets that matches the
// element or its pseudo-element, in order; `order` counts the declarations of those that do not match as
// well.
template <class Take>
void for_matching_sheet_rules(const Context& context, const dom::Element& e, const std::string& pseudo,
                              std::size_t& order, Take& take) {
    auto visit = [&](const StyleRule& style) {
        if (auto spec = match(style.selectors(), e, pseudo))
            take(style.style()->block(), *spec);
        else
            order += style.style()->block().entries().size();
    };
    context.for_each_rule(visit);
}

std::shared_ptr<StyleDeclaration> existing_override(const dom::Element& e, const std::string& pseudo);

// A presentation attribute's value as a property value: a length of an attribute may go without its unit,
// which is then the user unit, the pixel.
std::optional<std::string> presentation_value(std::string_view name, const std::string& text) {
    std::optional<std::string> value = normalize_value(text);
    static constexpr std::string_view kLengths[] = {"font-size", "letter-spacing", "word-spacing",
                                                    "baseline-shift", "kerning"};
    if (!value || std::find(std::begin(kLengths), std::end(kLengths), name) == std::end(kLengths))
        return value;
    std::vector<Token> tokens = tokenize(*value);
    if (tokens.size() == 2 && tokens[0].is(TokenType::Number) && tokens[1].is(TokenType::EndOfFile))
        return *value + "px";
    return value;
}

Candidates cascade(const dom::Element& e, const std::string& pseudo, const Context& context) {
    Candidates c;
    std::size_t order = 0;
    if (pseudo.empty() && e.namespace_uri() == dom::kSvgNamespace)
        for (const PropertyInfo& p : known_properties())
            if (p.presentation)
                if (const std::string* v = e.attribute_ns("", p.name))
                    if (std::optional<std::string> value = presentation_value(p.name, *v))
                        offer(c, std::string(p.name), *value, false, Presentation, {0, 0, 0}, order++);
    auto take = [&](const DeclarationBlock& block, const Specificity& spec) {
        offer_block(c, block, SheetRule, spec, order);
    };
    for_matching_sheet_rules(context, e, pseudo, order, take);
    if (pseudo.empty())
        if (const std::string* text = e.attribute_ns("", "style"))
            offer_block(c, DeclarationBlock::parse(*text), Inline, {0, 0, 0}, order);
    if (auto o = existing_override(e, pseudo))
        offer_block(c, DeclarationBlock::parse(o->css_text()), Override, {0, 0, 0}, order);
    return c;
}

using Values = ComputedValues;

Values computed_values(const dom::Element& e, const std::string& pseudo, const Values* parent,
                       const Context& context) {
    Candidates c = cascade(e, pseudo, context);
    Values out;
    for (const PropertyInfo& p : known_properties()) {
        if (!p.initial)
            continue;
        auto inherited = [&] { return parent ? parent->at(p.name) : std::string(p.initial); };
        auto it = c.find(std::string(p.name));
        std::string value;
        if (it == c.end())
            value = p.inherited ? inherited() : std::string(p.initial);
        else if (iequals(it->second.value, "inherit"))
            value = inherited();
        else if (iequals(it->second.value, "initial"))
            value = p.initial;
        else if (iequals(it->second.value, "unset"))
            value = p.inherited ? inherited() : std::string(p.initial);
        else
            value = it->second.value;
        out.emplace(p.name, std::move(value));
    }
    resolve_relative_lengths(out, parent);
    resolve_colors(out, parent);
    return out;
}

struct OverrideEntry {
    std::weak_ptr<dom::Element> element;
    std::shared_ptr<StyleDeclaration> style;
};
struct Overrides {
    std::map<std::pair<const dom::Element*, std::string>, OverrideEntry> entries;
    StaleSweep sweep;
};
Overrides& overrides() {
    static auto* map = new Overrides();
    return *map;
}

} // namespace

namespace {

// What the cascade of the document last computed in reads, while it and every style stays as it was (the
// versions that tell a computed style to compute again): its style sheets, found by a walk through the
// whole document, and the computed values of the ancestors of the element last computed, those at every
// kStep-th level from the top and those below the last of these. The style of an element then costs no
// walk through the document, and the cascades of the ancestors below the deepest one kept that it shares
// (of one, for the next element of a walk down), never more than kStep, rather than of all its ancestors;
// the memo holds a set of values for each kStep levels, and at most kStep more. Each thread has its own.
class CascadeMemo {
public:
    static constexpr std::size_t kStep = 64;

    const Context& context_of(const dom::Document& doc) {
        const std::pair<std::uint64_t, std::uint64_t> version{doc.tree_version(), style_generation()};
        if (&doc == m_document && version == m_version && m_alive.lock().get() == &doc)
            return m_context;
        m_levels.clear();
        m_index.clear();
        m_context = Context{}; // before the walk: reading sheets may change the versions
        m_context.sheets = document_sheets(doc);
        m_context.media = media_environment(&doc);
        m_document = &doc, m_alive = doc.weak_from_this();
        m_version = {doc.tree_version(), style_generation()};
        return m_context;
    }

    // The values of the element's parent, in the document of the context last given. Found up from the
    // parent to the nearest ancestor kept: the same element has the same ancestors while nothing changed.
    std::optional<Values> parent_values(const dom::Element& element) {
        std::vector<const dom::Element*> below; // the ancestors below the one kept, the nearest first
        std::size_t found = m_levels.size();
        for (const dom::Element* p = tree::parent_element(element); p; p = tree::parent_element(*p)) {
            auto it = m_index.find(p);
            if (it != m_index.end() && m_levels[it->second].element.lock().get() == p) {
                found = it->second;
                break;
            }
            below.push_back(p);
        }
        // The levels kept are a chain down from the top: those below the one found are not ancestors.
        keep_levels(found == m_levels.size() ? 0 : found + 1);
        std::optional<Values> parent;
        std::size_t depth = 0;
        if (!m_levels.empty()) {
            depth = m_levels.back().depth + 1;
            parent = m_levels.back().values;
        }
        for (auto it = below.rbegin(); it != below.rend(); ++it, ++depth) {
            parent = computed_values(**it, "", parent ? &*parent : nullptr, m_context);
            if (depth % kStep == 0) { // the levels between the last two kept at a step go
                std::erase_if(m_levels, [](const Level& l) { return l.depth % kStep != 0; });
                reindex();
            }
            m_index[*it] = m_levels.size();
            m_levels.push_back({depth, (*it)->weak_from_this(), *parent});
        }
        return parent;
    }

private:
    struct Level {
        std::size_t depth;
        std::weak_ptr<const Object> element; // tells a gone element from a new one at its address
        Values values;
    };

    void keep_levels(std::size_t count) {
        if (count == m_levels.size())
            return;
        m_levels.resize(count);
        reindex();
    }
    void reindex() {
        m_index.clear();
        for (std::size_t i = 0; i < m_levels.size(); ++i)
            m_index[static_cast<const dom::Element*>(m_levels[i].element.lock().get())] = i;
    }
    const dom::Document* m_document = nullptr;
    std::weak_ptr<const Object> m_alive; // tells a gone document from a new one at its address
    std::pair<std::uint64_t, std::uint64_t> m_version;
    Context m_context;
    std::vector<Level> m_levels;                                  // by depth
    std::unordered_map<const dom::Element*, std::size_t> m_index; // the position of each in m_levels
};

CascadeMemo& cascade_memo() {
    thread_local CascadeMemo memo;
    return memo;
}

} // namespace

DeclarationBlock compute_style(const dom::Element& element, const std::string& pseudo_element) {
    CascadeMemo& memo = cascade_memo();
    const Context none;
    std::optional<Values> parent;
    const dom::Document* doc = element.owner_document();
    const Context& context = doc != nullptr ? memo.context_of(*doc) : none;
    if (doc != nullptr) {
        parent = memo.parent_values(element);
    } else {
        std::vector<const dom::Element*> chain;
        for (const dom::Element* p = tree::parent_element(element); p; p = tree::parent_element(*p))
            chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            parent = computed_values(**it, "", parent ? &*parent : nullptr, context);
    }
    Values own = computed_values(element, "", parent ? &*parent : nullptr, context);
    if (!pseudo_element.empty()) // a pseudo-element inherits from its element
        own = computed_values(element, pseudo_element, &own, context);
    DeclarationBlock block;
    for (const PropertyInfo& p : known_properties())
        if (p.initial)
            block.add_parsed({std::string(p.name), own.at(p.name), false});
    return block;
}

std::vector<PropertyEntry> weighed_declarations(const dom::Element& element, std::string_view name) {
    std::vector<std::pair<Candidate, PropertyEntry>> found;
    auto take_at = [&](const DeclarationBlock& block, int level, const Specificity& spec, std::size_t order) {
        for (const PropertyEntry& entry : block.entries()) {
            if (entry.name == name)
                found.push_back({{entry.important, level, spec, order, {}}, entry});
            ++order;
        }
    };
    if (const dom::Document* doc = element.owner_document())
        for (const PlacedRule& placed : cascade_memo().context_of(*doc).rules_declaring(std::string(name)))
            if (auto spec = match(placed.rule->selectors(), element, ""))
                take_at(placed.rule->style()->block(), SheetRule, *spec, placed.order);
    // Each of the style attribute's declarations by itself: a later one that the block keeps in its place may
    // be one in error for the property, which CSS would have passed over.
    if (const std::string* text = element.attribute_ns("", "style")) {
        Parser parser(*text);
        std::size_t order = 0;
        for (const Declaration& declaration : parser.declarations())
            take_at(DeclarationBlock::from(parser.source(), {declaration}), Inline, {0, 0, 0}, order++);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first.key() < y.first.key(); });
    std::vector<PropertyEntry> out;
    for (auto& [weight, entry] : found)
        out.push_back(std::move(entry));
    return out;
}

namespace {
// "::before", ":before" and "before" name the same pseudo-element.
std::string pseudo_name(const std::string& text) {
    std::string pseudo = ascii_lower(text);
    while (!pseudo.empty() && pseudo[0] == ':')
        pseudo.erase(0, 1);
    return pseudo;
}
} // namespace

std::shared_ptr<StyleDeclaration> computed_style(const std::shared_ptr<dom::Element>& element,
                                                 std::string pseudo_element) {
    std::string pseudo = pseudo_name(pseudo_element);
    std::weak_ptr<dom::Element> weak = element;
    auto version = [weak]() -> std::uint64_t {
        auto e = weak.lock();
        dom::Document* doc = e ? e->owner_document() : nullptr;
        return (doc ? doc->tree_version() : 0) * 1000003u + style_generation();
    };
    // A pseudo-element that is not known has no style: its declaration is empty (CSSOM).
    bool known = pseudo.empty() || is_pseudo_element(pseudo);
    auto compute = [weak, pseudo, known] {
        auto e = weak.lock();
        return e && known ? compute_style(*e, pseudo) : DeclarationBlock();
    };
    return make_computed_style(version, compute, element);
}

namespace {
// The override style of an element without making one: computing styles must not fill the registry.
std::shared_ptr<StyleDeclaration> existing_override(const dom::Element& e, const std::string& pseudo) {
    auto& map = overrides().entries;
    auto it = map.find(std::make_pair(&e, pseudo));
    if (it == map.end() || it->second.element.lock().get() != &e)
        return nullptr;
    return it->second.style;
}
} // namespace

std::shared_ptr<StyleDeclaration> override_style(const std::shared_ptr<dom::Element>& element,
                                                 const std::string& pseudo_element) {
    Overrides& map = overrides();
    auto key = std::make_pair(static_cast<const dom::Element*>(element.get()), pseudo_name(pseudo_element));
    auto it = map.entries.find(key);
    if (it != map.entries.end() && it->second.element.lock() == element)
        return it->second.style;
    map.sweep.before_insert(map.entries, [](const auto& e) { return e.second.element.expired(); });
    auto style = make_free_style();
    map.entries[key] = OverrideEntry{element, style};
    return style;
}

} // namespace pexalo::standin::css
