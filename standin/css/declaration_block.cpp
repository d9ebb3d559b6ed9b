// Declaration blocks as text: the declarations that parse, in order and with their priorities.
#include "standin/css/declarations.h"

#include "standin/css/properties.h"
#include "standin/css/shorthands.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace pexalo::standin::css {

std::string normalize_property_name(std::string_view name) {
    if (name.size() >= 2 && name[0] == '-' && name[1] == '-')
        return std::string(name);
    return ascii_lower(name);
}

namespace {
// What no property value holds: a stray ";", "!" or closing bracket, a bad string or URL, a number beyond
// the double range, and but in custom properties a {} block.
bool valid_value(const Components& values, bool custom) {
    if (values.empty() || any_too_deep(values) || any_out_of_range(values))
        return false;
    for (const ComponentValue& cv : values)
        if (cv.is(TokenType::Semicolon) || cv.is(TokenType::BadString) || cv.is(TokenType::BadUrl) ||
            cv.is(TokenType::RightParen) || cv.is(TokenType::RightBracket) || cv.is(TokenType::RightBrace) ||
            cv.is_delim('!') || (!custom && cv.is_block(TokenType::LeftBrace)))
            return false;
    return true;
}

bool is_custom(std::string_view name) {
    return name.size() >= 2 && name[0] == '-' && name[1] == '-';
}

// The shorthands that declarations keep as their longhands, with those longhands in the order the
// shorthand's value names them; most longhands first, which is the order CSSOM prefers them in.
struct Shorthand {
    std::string name;
    std::vector<std::string> members;
};
const std::vector<Shorthand>& shorthands() {
    static const std::vector<Shorthand> all = [] {
        const char* const sides[] = {"top", "right", "bottom", "left"};
        std::vector<Shorthand> out;
        Shorthand border{"border", {}};
        for (const char* side : sides)
            for (const char* part : {"-width", "-style", "-color"})
                border.members.push_back(std::string("border-") + side + part);
        out.push_back(border);
        out.push_back({"font",
                       {"font-style", "font-variant", "font-weight", "font-stretch", "font-size",
                        "line-height", "font-family"}});
        for (const char* name : {"background", "border-color", "border-style", "border-width", "margin",
                                 "padding", "list-style", "marker", "cue", "pause"}) {
            Shorthand s{name, {}};
            for (std::string_view l : longhands_of(name))
                s.members.emplace_back(l);
            out.push_back(std::move(s));
        }
        for (const char* side : sides)
            out.push_back(
                {std::string("border-") + side,
                 {std::string("border-") + side + "-width", std::string("border-") + side + "-style",
                  std::string("border-") + side + "-color"}});
        out.push_back({"outline", {"outline-width", "outline-style", "outline-color"}});
        std::stable_sort(out.begin(), out.end(), [](const Shorthand& a, const Shorthand& b) {
            return a.members.size() > b.members.size();
        });
        return out;
    }();
    return all;
}

// Whether some shorthand may write `name` as part of itself.
bool in_shorthand(std::string_view name) {
    static const std::unordered_set<std::string_view> members = [] {
        std::unordered_set<std::string_view> out;
        for (const Shorthand& s : shorthands())
            out.insert(s.members.begin(), s.members.end());
        return out;
    }();
    return members.count(name) != 0;
}

const Shorthand* shorthand(std::string_view name) {
    for (const Shorthand& s : shorthands())
        if (s.name == name)
            return &s;
    return nullptr;
}

// A value that substitutes variables is known only when it is computed: a shorthand keeps it as written.
bool substitutes(std::string_view value) {
    return ascii_lower(value).find("var(") != std::string::npos;
}

bool css_wide(std::string_view v) {
    return iequals(v, "inherit") || iequals(v, "initial") || iequals(v, "unset");
}

// `parts` joined by spaces, those equal to their initial values left out; `empty` when all are.
std::string without_initial(const std::vector<std::string>& parts, const std::vector<const char*>& initial,
                            const std::string& empty) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!iequals(parts[i], initial[i]))
            out += (out.empty() ? "" : " ") + parts[i];
    return out.empty() ? empty : out;
}

// The shorthand's value for the values of its longhands, before the check that it reads back to them.
std::string compose(const std::string& name, const std::vector<std::string>& v) {
    if (name == "margin" || name == "padding" || (name.rfind("border-", 0) == 0 && v.size() == 4)) {
        std::string out = v[0];
        if (v[1] != v[0] || v[2] != v[0] || v[3] != v[1])
            out += " " + v[1];
        if (v[2] != v[0] || v[3] != v[1])
            out += " " + v[2];
        if (v[3] != v[1])
            out += " " + v[3];
        return out;
    }
    if (name == "border") {
        for (std::size_t i = 3; i < v.size(); ++i)
            if (v[i] != v[i % 3])
                return std::string();
        return without_initial({v[0], v[1], v[2]}, {"medium", "none", "currentcolor"}, "none");
    }
    if (name == "outline" || name.rfind("border-", 0) == 0)
        return without_initial(v, {"medium", "none", "currentcolor"}, "none");
    if (name == "font") {
        std::string out =
            without_initial({v[0], v[1], v[2], v[3]}, {"normal", "normal", "normal", "normal"}, "");
        out += (out.empty() ? "" : " ") + v[4];
        if (!iequals(v[5], "normal"))
            out += "/" + v[5];
        return out + " " + v[6];
    }
    if (name == "background")
        return without_initial(v, {"transparent", "none", "repeat", "scroll", "0% 0%"}, "none");
    if (name == "list-style")
        return without_initial(v, {"disc", "outside", "none"}, "disc");
    if (name == "marker")
        return v[1] == v[0] && v[2] == v[0] ? v[0] : std::string();
    return v[1] == v[0] ? v[0] : v[0] + " " + v[1]; // cue, pause
}
} // namespace

bool is_shorthand(std::string_view name) {
    return shorthand(normalize_property_name(name)) != nullptr;
}

std::optional<std::string> normalize_value(std::string_view value, bool custom) {
    Parser parser(value);
    Components values = trim(parser.component_values());
    if (!valid_value(values, custom))
        return std::nullopt;
    return custom ? serialize_verbatim(parser.source(), values) : serialize_value(parser.source(), values);
}

DeclarationBlock DeclarationBlock::parse(std::string_view text) {
    Parser parser(text);
    return from(parser.source(), parser.declarations());
}

DeclarationBlock DeclarationBlock::from(const Source& source, const std::vector<Declaration>& list) {
    DeclarationBlock block;
    for (const Declaration& d : list) {
        if (!valid_value(d.value, is_custom(d.name)))
            continue;
        bool custom = is_custom(d.name);
        block.add_parsed({normalize_property_name(d.name),
                          custom ? serialize_verbatim(source, d.value) : serialize_value(source, d.value),
                          d.important});
    }
    return block;
}

// A later declaration of the same property replaces the earlier one in place, unless only the earlier one
// is important.
void DeclarationBlock::add_one(PropertyEntry entry) {
    std::size_t at = position(entry.name);
    if (at == m_entries.size())
        append(std::move(entry));
    else if (!(m_entries[at].important && !entry.important))
        change(at, std::move(entry.value), entry.important);
}

std::size_t DeclarationBlock::position(const std::string& name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? m_entries.size() : it->second;
}

void DeclarationBlock::append(PropertyEntry entry) {
    m_index[entry.name] = m_entries.size();
    m_entries.push_back(std::move(entry));
    retext(m_entries.size() - 1, false);
}

void DeclarationBlock::change(std::size_t at, std::string value, bool important) {
    m_entries[at].value = std::move(value);
    m_entries[at].important = important;
    retext(at, false);
}

void DeclarationBlock::drop(std::size_t at) {
    retext(at, true);
    m_index.erase(m_entries[at].name);
    m_entries[at] = PropertyEntry();
    ++m_holes;
    // Holes are closed once they outnumber the declarations, so that removals cost constant time on average.
    if (m_holes > m_entries.size() / 2 + 8)
        compact();
}

void DeclarationBlock::compact() const {
    if (m_holes == 0)
        return;
    if (!m_pending.empty()) { // the edits not written yet name places that move
        m_text_valid = false;
        m_pending.clear();
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.empty())
            continue;
        if (kept != i) {
            m_entries[kept] = std::move(m_entries[i]);
            if (m_text_valid)
                m_spans[kept] = m_spans[i];
        }
        m_index[m_entries[kept].name] = kept;
        ++kept;
    }
    m_entries.resize(kept);
    if (m_text_valid)
        m_spans.resize(kept);
    m_holes = 0;
}

const std::vector<PropertyEntry>& DeclarationBlock::entries() const {
    compact();
    return m_entries;
}

// A shorthand whose value fits it stands for its longhands; one whose value does not (a var(), a value this
// engine does not read) is kept as written.
void DeclarationBlock::add_parsed(PropertyEntry entry) {
    if (!shorthand(entry.name) || substitutes(entry.value)) {
        add_one(std::move(entry));
        return;
    }
    Longhands longhands = expand_shorthand(entry.name, entry.value);
    if (longhands.size() == 1 && longhands[0].first == entry.name) {
        add_one(std::move(entry));
        return;
    }
    std::size_t literal = position(entry.name);
    if (literal < m_entries.size() && !(m_entries[literal].important && !entry.important))
        drop(literal);
    for (auto& [name, value] : longhands)
        add_one({name, value, entry.important});
}

std::optional<std::string> DeclarationBlock::shorthand_value(std::string_view name, bool& important) const {
    const Shorthand* s = shorthand(name);
    if (!s)
        return std::nullopt;
    std::vector<std::string> values;
    std::map<std::string, std::string> expected;
    for (const std::string& member : s->members) {
        // A longhand that refers to a variable has its value only once computed: no shorthand says it, and
        // one written for it would read back as a single value pending substitution, the longhands lost.
        const PropertyEntry* e = find(member);
        if (!e || (!values.empty() && e->important != important) || substitutes(e->value))
            return std::nullopt;
        important = e->important;
        values.push_back(e->value);
        expected.emplace(member, e->value);
    }
    // A keyword of every property stands only for all of them at once.
    bool wide = css_wide(values[0]);
    for (const std::string& v : values)
        if (css_wide(v) != wide || (wide && !iequals(v, values[0])))
            return std::nullopt;
    std::string text = wide ? values[0] : compose(s->name, values);
    if (text.empty())
        return std::nullopt;
    // The text must read back to these very longhands: what the shorthand cannot say, it does not say.
    Longhands back = expand_shorthand(s->name, text);
    if (std::map<std::string, std::string>(back.begin(), back.end()) != expected)
        return std::nullopt;
    return text;
}

namespace {
std::string declaration_text(const std::string& name, const std::string& value, bool important) {
    return serialize_identifier(name) + ": " + value + (important ? " !important;" : ";");
}
} // namespace

void DeclarationBlock::write_text() const {
    m_pending.clear();
    m_text.clear();
    m_spans.assign(m_entries.size(), Span());
    std::vector<bool> written(m_entries.size(), false);
    auto write = [&](const std::string& name, const std::string& value, bool important) {
        if (!m_text.empty())
            m_text += ' ';
        std::size_t offset = m_text.size();
        m_text += declaration_text(name, value, important);
        return Span{offset, m_text.size() - offset};
    };
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const PropertyEntry& e = m_entries[i];
        if (written[i] || e.name.empty())
            continue;
        // A declaration that no shorthand takes in is written by itself, without looking at shorthands.
        bool done = false;
        for (std::size_t k = 0; k < shorthands().size() && !done && in_shorthand(e.name); ++k) {
            const Shorthand& s = shorthands()[k];
            if (std::find(s.members.begin(), s.members.end(), e.name) == s.members.end())
                continue;
            bool free = std::all_of(s.members.begin(), s.members.end(), [&](const std::string& m) {
                std::size_t at = position(m);
                return at < m_entries.size() && !written[at];
            });
            bool important = false;
            std::optional<std::string> value = free ? shorthand_value(s.name, important) : std::nullopt;
            if (!value)
                continue;
            write(s.name, *value, important);
            for (const std::string& m : s.members)
                written[position(m)] = true;
            done = true;
        }
        if (!done) {
            m_spans[i] = write(e.name, e.value, e.important);
            written[i] = true;
        }
    }
    m_text_valid = true;
}

void DeclarationBlock::retext(std::size_t at, bool removed) {
    if (!m_text_valid)
        return;
    if (in_shorthand(m_entries[at].name) || m_pending.size() == kPendingEdits) {
        m_text_valid = false;
        m_pending.clear();
        return;
    }
    m_pending.emplace_back(at, removed);
}

// The edits are written in the order they were made. A declaration removed after it was changed or appended
// is a hole by now: its change writes nothing, its removal takes out what stands of it.
void DeclarationBlock::write_part(std::size_t at, bool removed) const {
    const PropertyEntry& e = m_entries[at];
    if (at == m_spans.size()) { // appended: it comes last
        if (e.name.empty()) {
            m_spans.push_back(Span());
            return;
        }
        std::size_t offset = m_text.empty() ? 0 : m_text.size() + 1;
        if (!m_text.empty())
            m_text += ' ';
        m_text += declaration_text(e.name, e.value, e.important);
        m_spans.push_back({offset, m_text.size() - offset});
        return;
    }
    Span& span = m_spans[at];
    if (span.length == std::string::npos || (!removed && e.name.empty()))
        return;
    std::size_t start = span.offset;
    std::size_t old_end = span.offset + span.length;
    std::string now;
    if (!removed) {
        now = declaration_text(e.name, e.value, e.important);
    } else if (start > 0) {
        --start; // with the space before it
    } else if (old_end < m_text.size()) {
        ++old_end; // the first: with the space after it
    }
    m_text.replace(start, old_end - start, now);
    std::ptrdiff_t shift = std::ptrdiff_t(now.size()) - std::ptrdiff_t(old_end - start);
    span = removed ? Span() : Span{span.offset, now.size()};
    for (std::size_t i = at + 1; i < m_spans.size(); ++i)
        if (m_spans[i].length != std::string::npos)
            m_spans[i].offset = std::size_t(std::ptrdiff_t(m_spans[i].offset) + shift);
}

const std::string& DeclarationBlock::css_text() const {
    if (!m_text_valid) {
        write_text();
    } else if (!m_pending.empty()) {
        for (const auto& [at, removed] : m_pending)
            write_part(at, removed);
        m_pending.clear();
    }
    return m_text;
}

const PropertyEntry* DeclarationBlock::find(std::string_view name) const {
    std::size_t at = position(normalize_property_name(name));
    return at < m_entries.size() ? &m_entries[at] : nullptr;
}

std::string DeclarationBlock::value(std::string_view name) const {
    if (const PropertyEntry* e = find(name))
        return e->value;
    bool important = false;
    return shorthand_value(normalize_property_name(name), important).value_or(std::string());
}

bool DeclarationBlock::important(std::string_view name) const {
    if (const PropertyEntry* e = find(name))
        return e->important;
    bool important = false;
    return shorthand_value(normalize_property_name(name), important) && important;
}

bool DeclarationBlock::set(std::string_view name, std::string_view value, std::string_view priority) {
    if (!priority.empty() && !iequals(priority, "important"))
        return false;
    std::optional<std::string> text = normalize_value(value, is_custom(name));
    if (!text)
        return false;
    std::string key = normalize_property_name(name);
    if (key.empty())
        return false;
    bool important = !priority.empty();
    Longhands longhands =
        shorthand(key) && !substitutes(*text) ? expand_shorthand(key, *text) : Longhands{{key, *text}};
    bool changed = false;
    if ((longhands.size() > 1 || longhands[0].first != key) && position(key) < m_entries.size()) {
        drop(position(key));
        changed = true;
    }
    for (auto& [property, v] : longhands) {
        std::size_t at = position(property);
        if (at == m_entries.size()) {
            append({property, v, important});
            changed = true;
        } else if (m_entries[at].value != v || m_entries[at].important != important) {
            change(at, std::move(v), important);
            changed = true;
        }
    }
    return changed;
}

std::optional<std::string> DeclarationBlock::remove(std::string_view name) {
    std::string key = normalize_property_name(name);
    std::string old = value(key);
    bool removed = false;
    auto remove_one = [&](const std::string& property) {
        std::size_t at = position(property);
        if (at == m_entries.size())
            return;
        drop(at);
        removed = true;
    };
    remove_one(key);
    if (const Shorthand* s = shorthand(key))
        for (const std::string& member : s->members)
            remove_one(member);
    if (!removed)
        return std::nullopt;
    return old;
}

} // namespace pexalo::standin::css
