/*
 * Turns parsed CSS into live rules and sheets, and keeps them in step with their text and with the
 * node they belong to. build_sheet_rules and build_rule make the rules, and attach then gives each
 * its sheet and parent. An edit inside a rule climbs through changed(), where each enclosing group
 * patches its cached text, and ends in StyleSheet::store_edit, which updates the stored text and
 * the element's text node. One registry, shared by sheet_of, linked_sheet and owner_node, says
 * which sheet a node has now. Rule lists must be changed before child_inserted, child_removed or
 * store_edit run, as these compare the list's new size with the old number of pieces.
 */
#include "standin/css/sheets.h"

#include "standin/css/imports.h"
#include "standin/css/supports.h"
#include "standin/dom/document.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/stale_sweep.h"

#include "standin_types/svg.dom.css.h"

#include <algorithm>
#include <unordered_map>

namespace pexalo::standin::css {

namespace {

// Breaks inside the text are indented too, so "a\nb" becomes "  a\n  b". A group nested in a group
// is indented once per level, because each group indents the finished text of its children.
std::string indent(const std::string& text) {
    std::string out = "  ";
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += "  ";
    }
    return out;
}

// Puts `with` in place of `length` bytes of `text` at `offset` and moves the spans from `from` on.
void splice_text(std::string& text, std::vector<TextSpan>& spans, std::size_t offset, std::size_t length,
                 std::string_view with, std::size_t from) {
    text.replace(offset, length, with);
    // Spans from `from` on lie at or past the end of the cut, so taking `length` off first can't
    // go below zero. Three bytes replaced by five move a span from offset 10 to 12.
    for (std::size_t i = from; i < spans.size(); ++i)
        spans[i].offset = spans[i].offset - length + with.size();
}

// The texts of rules that stand one a line, and where each stands: `piece` put in place of the text of the
// rule at `index`, put in as the text of a new rule at `index`, or the text of the rule at `index` taken out
// with its line break. False when there is no other rule, and so no line break to go by: then the whole
// text is written again.
void replace_piece(std::string& text, std::vector<TextSpan>& spans, std::size_t index,
                   const std::string& piece) {
    splice_text(text, spans, spans[index].offset, spans[index].length, piece, index + 1);
    // The splice needs the old length, so the new one is stored after it. The offset stays, as the
    // piece still starts where it did.
    spans[index].length = piece.size();
}

bool insert_piece(std::string& text, std::vector<TextSpan>& spans, std::size_t index,
                  const std::string& piece) {
    if (spans.empty())
        return false;
    // With "a\nb" and its spans at 0 and 2, putting "c" at index 1 writes "c\n" at 2 and moves "b"
    // to 4. Putting it at index 2 writes "\nc" at 3, the end of the last piece, so that whatever
    // follows the pieces, such as a group's closing brace, stays behind them.
    std::size_t at = index < spans.size() ? spans[index].offset : spans.back().offset + spans.back().length;
    if (index < spans.size()) {
        splice_text(text, spans, at, 0, piece + "\n", index);
    } else {
        // The splice is given the old `at`; the increment then leaves it on the first byte after
        // the line break, where the new span starts.
        splice_text(text, spans, at++, 0, "\n" + piece, index);
    }
    // Added after the splice, which would otherwise move the new span along with those behind it.
    spans.insert(spans.begin() + std::ptrdiff_t(index), TextSpan{at, piece.size()});
    return true;
}

bool remove_piece(std::string& text, std::vector<TextSpan>& spans, std::size_t index) {
    if (spans.size() < 2)
        return false;
    // A rule with another after it goes with the break that follows it, the last rule with the
    // break before it. In "a\nb", taking out "a" cuts bytes 0 to 2 and taking out "b" cuts bytes 1
    // to 3.
    std::size_t begin = spans[index].offset, end = begin + spans[index].length;
    if (index + 1 < spans.size())
        end = spans[index + 1].offset;
    else
        begin = spans[index - 1].offset + spans[index - 1].length;
    splice_text(text, spans, begin, end - begin, {}, index + 1);
    spans.erase(spans.begin() + std::ptrdiff_t(index));
    return true;
}

// Where `rule` stands among `rules`, looked for first at `hint` and after it; rules.size() when it is not
// there.
std::size_t rule_index(const std::vector<RulePtr>& rules, const CssRule* rule, std::size_t hint) {
    // Repeated edits of one rule, or of rules in list order, are found here without a scan. The
    // hint may date from before a deletion, so both the bound and the pointer are checked.
    for (std::size_t guess : {hint, hint + 1})
        if (guess < rules.size() && rules[guess].get() == rule)
            return guess;
    return std::size_t(
        std::find_if(rules.begin(), rules.end(), [&](const RulePtr& r) { return r.get() == rule; }) -
        rules.begin());
}

std::string declarations_text(const std::string& head, const RuleStyle& style) {
    std::string body = style.block().css_text();
    return head + (body.empty() ? " { }" : " { " + body + " }");
}

// Whether each number token in `values`, nested ones too, was written as an integer.
void number_kinds(const Components& values, std::vector<bool>& kinds) {
    // Kinds are gathered in the order the numbers stand, depth first, so that two lists can be
    // compared position by position.
    for (const ComponentValue& cv : values) {
        if (cv.is(TokenType::Number))
            kinds.push_back(cv.token.integer);
        number_kinds(cv.children, kinds);
    }
}

// A feature test's value as a property value is written; but where the feature takes an integer, a number
// with a fraction stays as it stands, as "8.0" written "8" would read back as the integer it is not.
std::string feature_value_text(const Source& source, const Components& value, bool integer_feature) {
    std::string text = serialize_value(source, value);
    if (!integer_feature)
        return text;
    // "8.0" gives {false}; written as "8" it reads back as {true}, so the source's own text is
    // returned. The lists also differ when the number of number tokens changed, and then too the
    // source's text is kept.
    std::vector<bool> given, written;
    number_kinds(value, given);
    number_kinds(Parser(text).component_values(), written);
    return given == written ? text : serialize(source, value);
}

// Whether a feature test (a parenthesised block) names a feature that takes an integer.
bool tests_integer_feature(const ComponentValue& block) {
    // Each identifier directly in the block is tried, not just the first, so the feature is found
    // on either side of a comparison. Blocks nested inside are not looked into.
    return std::any_of(block.children.begin(), block.children.end(), [](const ComponentValue& c) {
        return c.is(TokenType::Ident) && takes_integer(ascii_lower(c.token.value));
    });
}

// A media query as CSSOM writes it: a feature as "(name: value)", parts one space apart, values as property
// values are written.
std::string medium_text(const Source& source, const Components& values) {
    std::string out;
    bool space = false;
    for (const ComponentValue& cv : trim(values)) {
        if (cv.is_whitespace()) {
            space = true;
            continue;
        }
        // Whitespace is held back until a part follows it, so a run of it gives one space, and
        // parts that touch in the source stay touching.
        if (space)
            out += ' ';
        space = false;
        if (!cv.is_block(TokenType::LeftParen)) {
            out += serialize(source, cv);
            continue;
        }
        // Only a colon directly in the block splits it into name and value. Without one, as in
        // "(color)" or a range, the whole content is written as a value.
        auto colon = std::find_if(cv.children.begin(), cv.children.end(),
                                  [](const ComponentValue& c) { return c.is(TokenType::Colon); });
        const bool integer = tests_integer_feature(cv);
        if (colon == cv.children.end()) {
            out += "(" + feature_value_text(source, cv.children, integer) + ")";
            continue;
        }
        out += "(" + serialize(source, Components(cv.children.begin(), colon)) + ": " +
               feature_value_text(source, Components(colon + 1, cv.children.end()), integer) + ")";
    }
    // Lower case throughout lets MediaList compare queries as plain strings, so that "PRINT" and
    // "print" are one entry.
    return ascii_lower(out);
}

// A media query as a media list keeps it: one that does not parse is "not all", as Media Queries says.
std::string query_text(const Source& source, const Components& values) {
    std::string text = medium_text(source, values);
    // Empty text is passed on as it is, since the callers differ on it: one_query gives none,
    // while set_media_text stores "not all".
    return text.empty() || query_parses(text) ? text : "not all";
}

// The one media query of `text`; none when it holds none, or a list of several (CSSOM).
std::optional<std::string> one_query(std::string_view text) {
    if (!normalize_value(text))
        return std::nullopt;
    Parser parser(text);
    Components values = parser.component_values();
    // A comma inside a block or function belongs to that value's children, so it does not count
    // here. Only a comma at the top level makes the text a list.
    if (std::any_of(values.begin(), values.end(),
                    [](const ComponentValue& c) { return c.is(TokenType::Comma); }))
        return std::nullopt;
    std::string query = query_text(parser.source(), values);
    return query.empty() ? std::nullopt : std::optional<std::string>(query);
}

// The rule of a parsed rule; null when it is invalid where it stands (a style rule with a bad selector).
RulePtr build_rule(const Source& source, const Rule& rule, const NamespaceMap* ns, bool in_keyframes);

// The rules inside a grouping rule, where @import, @namespace and @charset are invalid and ignored (CSS
// Cascade, CSS Namespaces), as insert_rule refuses them there.
std::vector<RulePtr> build_rules(const Source& source, const ParsedRules& rules, const NamespaceMap* ns,
                                 bool in_keyframes) {
    std::vector<RulePtr> out;
    // An invalid rule comes back null and is left out alone; the rules around it are kept.
    for (const Rule& r : rules)
        if (RulePtr built = build_rule(source, r, ns, in_keyframes)) {
            const std::int16_t k = built->kind();
            if (k != rule_type::Import && k != rule_type::Namespace && k != rule_type::Charset)
                out.push_back(std::move(built));
        }
    return out;
}

// Names are compared exactly, so the caller has to pass the name in lower case, as build_rule
// does.
bool is_margin_rule(std::string_view name) {
    static const char* const kMargins[] = {
        "top-left-corner",    "top-left",    "top-center",    "top-right",    "top-right-corner",
        "bottom-left-corner", "bottom-left", "bottom-center", "bottom-right", "bottom-right-corner",
        "left-top",           "left-middle", "left-bottom",   "right-top",    "right-middle",
        "right-bottom"};
    return std::find(std::begin(kMargins), std::end(kMargins), name) != std::end(kMargins);
}

// Declarations marked !important inside a keyframe are ignored (CSS Animations).
std::vector<Declaration> without_important(std::vector<Declaration> list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Declaration& d) { return d.important; }),
               list.end());
    return list;
}

// A keyframe's selector list as CSS Animations reads it: `from`, `to` or percentages from 0% to 100%, joined
// by commas, as the positions they name (from is 0, to 100); none for anything else.
std::optional<std::vector<double>> keyframe_positions(const Components& prelude) {
    // Keys and commas must take turns, and want_key says which is due. "from, 50%" gives {0, 50};
    // "from 50%" stops at the second key, where a comma is due; "from," ends with a key still due.
    // The last two give none.
    std::vector<double> positions;
    bool want_key = true;
    for (const ComponentValue& cv : prelude) {
        if (cv.is_whitespace())
            continue;
        if (want_key && cv.is(TokenType::Ident) &&
            (iequals(cv.token.value, "from") || iequals(cv.token.value, "to")))
            positions.push_back(iequals(cv.token.value, "from") ? 0.0 : 100.0);
        else if (want_key && cv.is(TokenType::Percentage) && !cv.token.out_of_range && cv.token.number >= 0 &&
                 cv.token.number <= 100)
            positions.push_back(cv.token.number);
        else if (!want_key && cv.is(TokenType::Comma))
            ;
        else
            return std::nullopt;
        want_key = !want_key;
    }
    if (positions.empty() || want_key)
        return std::nullopt;
    return positions;
}

// A page selector list as CSS Paged Media reads it, written as CSSOM writes it: each selector a page name,
// pseudo-pages (:left, :right, :first, :blank) or both, with nothing between them; none when it is not one.
std::optional<std::string> page_selector_text(const Components& prelude) {
    std::string out;
    bool want = true, inside = false; // a selector is wanted; one has begun
    for (std::size_t i = 0; i < prelude.size(); ++i) {
        const ComponentValue& cv = prelude[i];
        if (cv.is_whitespace()) {
            // Whitespace closes the selector that has begun, so "a:left" is one selector, while in
            // "a :left" the colon finds neither `want` nor `inside` set and the list is refused.
            inside = false;
            continue;
        }
        if (cv.is(TokenType::Comma)) {
            if (want)
                return std::nullopt;
            out += ", ";
            want = true, inside = false;
            continue;
        }
        if (cv.is(TokenType::Ident) && want) {
            out += serialize_identifier(cv.token.value);
        } else if (cv.is(TokenType::Colon) && (want || inside) && i + 1 < prelude.size() &&
                   prelude[i + 1].is(TokenType::Ident)) {
            // The increment consumes the name after the colon, so the loop does not meet it again
            // as a page name.
            std::string pseudo = ascii_lower(prelude[++i].token.value);
            if (pseudo != "left" && pseudo != "right" && pseudo != "first" && pseudo != "blank")
                return std::nullopt;
            out += ":" + pseudo;
        } else {
            return std::nullopt;
        }
        want = false, inside = true;
    }
    // A comma at the end leaves a selector wanted after some text was written, which is refused.
    // An empty prelude also ends with one wanted, but gives empty text, since @page may stand
    // without a selector.
    if (want && !out.empty())
        return std::nullopt;
    return out;
}

std::optional<std::vector<double>> keyframe_positions(std::string_view key) {
    return keyframe_positions(Parser(key).component_values());
}

// A style rule as written, each declaration that parses kept in order, its property's name in lower case as
// CSS reads names in any case.
std::string written_rule(const Source& source, const Components& prelude,
                         const std::vector<Declaration>& list) {
    std::string text = serialize(source, prelude) + " {";
    for (const Declaration& d : list) {
        // A search from position 0 backwards can match only at the start, so this tests for the
        // custom property prefix. Such values go through serialize_verbatim, as their tokens have
        // no grammar to be written by.
        bool custom = d.name.rfind("--", 0) == 0;
        text += " " + normalize_property_name(d.name) + ": " +
                (custom ? serialize_verbatim(source, d.value) : serialize(source, d.value)) +
                (d.important ? " !important;" : ";");
    }
    return text + " }";
}

// Null means the rule is to be ignored: a bad keyframe key, style selector or page selector, or an
// @import or @namespace whose address can't be read. An at-rule whose shape fits no case, such as
// @media without a block, is not dropped but kept as an unknown TextRule. `ns` may be null, and
// then no prefixes are declared.
RulePtr build_rule(const Source& source, const Rule& rule, const NamespaceMap* ns, bool in_keyframes) {
    if (!rule.at) {
        if (in_keyframes) {
            std::optional<std::vector<double>> positions = keyframe_positions(rule.prelude);
            if (!positions)
                return nullptr; // ignored, as a style rule with a bad selector is
            // The key as CSS Animations writes it: percentages, from as 0% and to as 100%.
            std::string key;
            // "from, 50%" is kept as "0%, 50%". delete_keyframe and find_keyframe read this key
            // back into positions when they compare.
            for (double p : *positions)
                key += (key.empty() ? "" : ", ") + format_number(p) + "%";
            return BlockRule::make(
                rule_type::Keyframe, "", key,
                DeclarationBlock::from(source, without_important(parse_declaration_list(rule.block))));
        }
        const std::vector<Declaration> declarations = parse_declaration_list(rule.block);
        DeclarationBlock block = DeclarationBlock::from(source, declarations);
        std::unique_ptr<SelectorList> selectors = parse_selectors(source, rule.prelude, ns);
        if (!selectors)
            return nullptr;
        // The head is written before the call that moves `selectors`, as the order in which a
        // call's arguments are evaluated is not fixed.
        std::string head = serialize_selectors(*selectors);
        return StyleRule::make(head, std::move(selectors), std::move(block),
                               written_rule(source, rule.prelude, declarations));
    }
    std::string name = ascii_lower(rule.name);
    std::string prelude = serialize(source, rule.prelude);
    auto declarations = [&] { return DeclarationBlock::from(source, parse_declaration_list(rule.block)); };
    if (name == "media" && rule.has_block)
        return GroupRule::make(rule_type::Media, prelude,
                               build_rules(source, parse_rule_list(rule.block), ns, false));
    if (name == "supports" && rule.has_block)
        return GroupRule::make(rule_type::Supports, prelude,
                               build_rules(source, parse_rule_list(rule.block), ns, false));
    // Both spellings become one kind, which GroupRule::head_text writes as @keyframes. The flag
    // passed as true makes the rules inside be read as keyframes, not as style rules.
    if ((name == "keyframes" || name == "-webkit-keyframes") && rule.has_block)
        return GroupRule::make(rule_type::Keyframes, prelude,
                               build_rules(source, parse_rule_list(rule.block), ns, true));
    if (name == "font-face" && rule.has_block && rule.prelude.empty())
        return BlockRule::make(rule_type::FontFace, "@font-face", "", declarations());
    if (name == "page" && rule.has_block) {
        std::optional<std::string> selectors = page_selector_text(rule.prelude);
        if (!selectors)
            return nullptr; // ignored, as a style rule with a bad selector is
        // The margin rules inside are kept with it, so that writing the rule back keeps them.
        ParsedRules inside;
        std::shared_ptr<BlockRule> page =
            BlockRule::make(rule_type::Page, "@page", *selectors,
                            DeclarationBlock::from(source, parse_declaration_list(rule.block, &inside)));
        // `inside` was filled while the page's own declarations were read, so this loop has to
        // come after that. At-rules that are not margin rules, or have no block, are left out.
        for (const Rule& r : inside)
            if (std::string margin = ascii_lower(r.name); r.has_block && is_margin_rule(margin))
                page->add_margin_rule(
                    BlockRule::make(rule_type::Margin, "@" + margin, "",
                                    DeclarationBlock::from(source, parse_declaration_list(r.block))));
        return page;
    }
    if (name == "counter-style" && rule.has_block)
        return BlockRule::make(rule_type::CounterStyle, "@counter-style", prelude, declarations());
    if (name == "import" && !rule.has_block) {
        Components p = rule.prelude;
        if (p.empty())
            return nullptr;
        std::string href;
        // CSS Syntax gives an unquoted url() as one Url token, but a quoted one as a function
        // holding a String, so both are looked for beside the plain string. `@import "a.css"
        // print` takes a.css as the address and leaves the rest to the media list.
        if (p[0].is(TokenType::String) || p[0].is(TokenType::Url))
            href = p[0].token.value;
        else if (p[0].is_function() && iequals(p[0].token.value, "url") && p[0].children.size() == 1 &&
                 p[0].children[0].is(TokenType::String))
            href = p[0].children[0].token.value;
        else
            return nullptr;
        return ImportRule::make(href, serialize(source, Components(p.begin() + 1, p.end())));
    }
    // The text of the rules kept as text: @charset, and whatever falls through to the unknown rule
    // at the end. The name keeps the case it was written in.
    std::string text = "@" + serialize_identifier(rule.name) + (prelude.empty() ? "" : " " + prelude);
    if (rule.has_block) {
        text += " {" + serialize_contents(source, rule.block) + "}";
    } else {
        text += ";";
    }
    if (name == "charset" && !rule.has_block && rule.prelude.size() == 1 &&
        rule.prelude[0].is(TokenType::String)) {
        auto r = std::make_shared<TextRule>(rule_type::Charset, text);
        r->encoding = rule.prelude[0].token.value;
        return r;
    }
    if (name == "namespace" && !rule.has_block) {
        // With whitespace gone the count alone tells the forms apart: one value is an address for
        // the default namespace, two are a prefix and an address.
        Components p;
        for (const ComponentValue& cv : rule.prelude)
            if (!cv.is_whitespace())
                p.push_back(cv);
        auto uri_of = [](const ComponentValue& cv, std::string& out) {
            if (cv.is(TokenType::String) || cv.is(TokenType::Url)) {
                out = cv.token.value;
                return true;
            }
            if (cv.is_function() && iequals(cv.token.value, "url") && cv.children.size() == 1 &&
                cv.children[0].is(TokenType::String)) {
                out = cv.children[0].token.value;
                return true;
            }
            return false;
        };
        std::string uri, prefix;
        // In the second test the count is checked first, so p[0] is not read when there are no
        // values.
        if (p.size() == 2 && p[0].is(TokenType::Ident) && uri_of(p[1], uri))
            prefix = p[0].token.value;
        else if (p.size() != 1 || !uri_of(p[0], uri))
            return nullptr;
        // As CSSOM writes it: @namespace, the prefix, and the address as url() of a string.
        auto r = std::make_shared<TextRule>(
            rule_type::Namespace, "@namespace " + (prefix.empty() ? "" : serialize_identifier(prefix) + " ") +
                                      "url(" + serialize_string(uri) + ");");
        r->uri = std::move(uri);
        r->prefix = std::move(prefix);
        return r;
    }
    return std::make_shared<TextRule>(rule_type::Unknown, text);
}

// The rules of a sheet in the order CSS Cascade and CSS Namespaces allow: @charset first, then @import,
// then @namespace, then the rest; one out of place is invalid and ignored, as insert_rule refuses it. The
// @namespace rules in place are read first, so that the selectors after them know their prefixes.
std::vector<RulePtr> build_sheet_rules(const Source& source, const ParsedRules& parsed, NamespaceMap& ns) {
    // The enumerators stand in the order the rules are allowed in, so that phases can be compared
    // with < and moved on with max, which never takes them back. For @import, @namespace, @import,
    // p: the first moves the phase to Imports, the second to Namespaces, and the third fails
    // `phase <= Imports` and is left out.
    enum Phase { Charset, Imports, Namespaces, Body };
    // The three kinds whose order matters are built on trial, to learn whether they are valid.
    // Selectors are not read in this pass, as the prefixes they may use are still being gathered.
    auto at_kind = [&](const Rule& r) -> std::int16_t {
        if (!r.at)
            return rule_type::Style;
        const std::string name = ascii_lower(r.name);
        if (name != "charset" && name != "import" && name != "namespace")
            return rule_type::Unknown;
        RulePtr built = build_rule(source, r, nullptr, false);
        return built ? built->kind() : -1; // -1: invalid, and so no rule at all
    };
    std::vector<bool> in_place(parsed.size(), false);
    Phase phase = Charset;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const std::int16_t k = at_kind(parsed[i]);
        // An invalid rule does not move the phase, so a broken @import leaves the place open for
        // what may follow it.
        if (k < 0)
            continue;
        if (k == rule_type::Charset) {
            in_place[i] = phase == Charset;
        } else if (k == rule_type::Import) {
            in_place[i] = phase <= Imports;
        } else if (k == rule_type::Namespace) {
            in_place[i] = phase <= Namespaces;
            phase = std::max(phase, Namespaces);
            // Only a @namespace rule in its place declares anything. A later default replaces an
            // earlier one, while prefixes are added to the end of the list.
            if (in_place[i])
                if (auto t =
                        std::dynamic_pointer_cast<TextRule>(build_rule(source, parsed[i], nullptr, false))) {
                    if (t->prefix.empty())
                        ns.default_ns = t->uri;
                    else
                        ns.prefixes.emplace_back(t->prefix, t->uri);
                }
            continue;
        } else {
            in_place[i] = true;
            phase = Body;
            continue;
        }
        phase = std::max(phase, Imports); // no @charset after this
    }
    // The second pass builds the rules for good, now with all the prefixes known. A rule marked as
    // in place may still come out null here, for example through a bad selector.
    std::vector<RulePtr> out;
    for (std::size_t i = 0; i < parsed.size(); ++i)
        if (in_place[i])
            if (RulePtr built = build_rule(source, parsed[i], &ns, false))
                out.push_back(std::move(built));
    return out;
}

// One rule from text, as the insert and set-text members take it.
RulePtr parse_one_rule(std::string_view text, const NamespaceMap* ns, bool in_keyframes) {
    // The parser stays alive until the rule is built, as build_rule reads its source. The result
    // is never null: text that gives no rule, or an invalid one, throws SyntaxError, so callers
    // use the rule without a test.
    Parser parser(text);
    std::unique_ptr<Rule> rule = parser.single_rule();
    if (!rule)
        throw_dom("SyntaxError", "'" + std::string(text) + "' is not one CSS rule.");
    RulePtr built = build_rule(parser.source(), *rule, ns, in_keyframes);
    if (!built)
        throw_dom("SyntaxError", "'" + std::string(text) + "' is not a valid CSS rule.");
    return built;
}

// An index equal to the size is allowed here and means the end: a list of three takes 0 to 3, an
// empty list just 0.
void check_insert_position(const std::vector<RulePtr>& rules, std::int64_t index) {
    if (index < 0 || std::uint64_t(index) > rules.size())
        throw_dom("IndexSizeError", "The index " + std::to_string(index) + " is outside the rule list.");
}

// The index must name a rule that is there, so a list of three takes 0 to 2 and an empty list
// takes none.
void check_delete_position(const std::vector<RulePtr>& rules, std::int64_t index) {
    if (index < 0 || std::uint64_t(index) >= rules.size())
        throw_dom("IndexSizeError", "The index " + std::to_string(index) + " is outside the rule list.");
}

bool is_style_element(const dom::Element& e) {
    if (e.local_name() != "style" ||
        (e.namespace_uri() != dom::kSvgNamespace && e.namespace_uri() != dom::kHtmlNamespace))
        return false;
    // No type attribute, or an empty one, counts as CSS. Otherwise the value must be text/css in
    // any case of letters, with nothing after it.
    const std::string* type = e.attribute_ns("", "type");
    return !type || type->empty() || iequals(*type, "text/css");
}

// Sheets by the node they belong to, while the node's text (or the instruction's data) is what they were
// made from.
struct SheetEntry {
    // Weak, so that the registry keeps no node alive. Comparing the locked pointer with the node
    // asked for also tells a new node from a former one that had the same address.
    std::weak_ptr<dom::Node> node;
    std::string source;
    // Held strongly, so the sheet lives on between calls although nobody else may hold it. The
    // sheet refers to its node weakly, so the two do not keep each other alive.
    std::shared_ptr<StyleSheet> sheet;
};
struct SheetRegistry {
    std::unordered_map<const dom::Node*, SheetEntry> entries;
    StaleSweep sweep;
};
SheetRegistry& sheet_registry() {
    // The registry is never destroyed, so it can still be used by code that runs while other
    // static objects are taken down.
    static auto* registry = new SheetRegistry();
    return *registry;
}

// `current`: whether a registered sheet still stands for the node.
template <class Current, class Make>
std::shared_ptr<StyleSheet> registered(const std::shared_ptr<dom::Node>& node, const std::string& source,
                                       Current current, Make make) {
    auto& registry = sheet_registry();
    auto it = registry.entries.find(node.get());
    // All three must hold: an entry at this address, for this very node, and still current by the
    // caller's own test.
    if (it != registry.entries.end() && it->second.node.lock() == node && current(it->second))
        return it->second.sheet;
    // Entries whose node is gone are offered to the sweep before a new one is added, so that dead
    // nodes and their sheets need not pile up.
    registry.sweep.before_insert(registry.entries, [](const auto& e) { return e.second.node.expired(); });
    // While make() runs, an outdated entry is still in the registry, which matters to owner_node.
    // A null result is stored like a sheet, so a link that could not be read is not tried again
    // until its entry is no longer current.
    std::shared_ptr<StyleSheet> sheet = make();
    registry.entries[node.get()] = SheetEntry{node, source, sheet};
    return sheet;
}

// An attribute that is absent and one with an empty value both give empty text, so callers can't
// tell them apart. The value is taken as it stands between the quotes.
std::string pseudo_attribute(const std::string& data, std::string_view name) {
    std::optional<PseudoAttribute> found = find_pseudo_attribute(data, name);
    return found ? data.substr(found->value, found->length) : std::string();
}

} // namespace

std::optional<std::string> page_selector_text(std::string_view text) {
    Parser parser(text);
    return page_selector_text(trim(parser.component_values()));
}

// The pseudo-attributes of an xml-stylesheet instruction: name="value" or name='value' pairs.
std::optional<PseudoAttribute> find_pseudo_attribute(const std::string& data, std::string_view name) {
    // In `a="x" b='y'`, looking for b passes over the first pair, ending at 5, and gives {6, 9, 1,
    // 11}: the start of the pair, the start of its value, the value's length and the end of the
    // pair. A pair without an equals sign, or without both quotes, ends the search with none, even
    // if good pairs follow it.
    std::size_t pos = 0;
    while (pos < data.size()) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // above 127 may have.
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        const std::size_t begin = pos;
        std::size_t eq = data.find('=', pos);
        if (eq == std::string::npos)
            return std::nullopt;
        std::string key = data.substr(pos, eq - pos);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
            key.pop_back();
        std::size_t q = eq + 1;
        while (q < data.size() && std::isspace(static_cast<unsigned char>(data[q])))
            ++q;
        if (q >= data.size() || (data[q] != '"' && data[q] != '\''))
            return std::nullopt;
        std::size_t close = data.find(data[q], q + 1);
        if (close == std::string::npos)
            return std::nullopt;
        if (key == name)
            return PseudoAttribute{begin, q + 1, close - q - 1, close + 1};
        pos = close + 1;
    }
    return std::nullopt;
}

// ---- media lists ------------------------------------------------------------------------------------------

const TypeInfo& MediaList::type() const {
    // The class is defined on the first call; later calls return the same entry.
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.Css.MediaList", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_66AADE79_IMediaList(), &generic::generic_types("System.String").enumerable});
    return t;
}

std::string MediaList::media_text() const {
    std::string text;
    for (const std::string& m : m_media)
        text += (text.empty() ? "" : ", ") + m;
    return text;
}

// Text of only whitespace is the empty list, which holds everywhere; in a list of several, an empty entry
// is no query, so "not all" like one that does not parse (Media Queries).
void MediaList::set_media_text(std::string_view text) {
    // This raises the version but does not call m_changed, unlike append and remove. The make
    // functions and StyleSheet::parse fill a new list through here without it counting as an edit,
    // and the assign methods leave the report to set_css_text.
    m_media.clear();
    Parser parser(text);
    const Components values = trim(parser.component_values());
    Components part;
    // An entry without tokens is written as "not all", so "print,,screen" becomes three queries
    // with "not all" in the middle.
    auto flush = [&] {
        std::string medium = query_text(parser.source(), part);
        part.clear();
        m_media.push_back(medium.empty() ? "not all" : medium);
    };
    if (values.empty()) {
        ++m_version;
        return;
    }
    for (const ComponentValue& cv : values) {
        if (cv.is(TokenType::Comma))
            flush();
        else
            part.push_back(cv);
    }
    // The last query has no comma after it to end it. After a comma at the end, this adds one more
    // "not all".
    flush();
    ++m_version;
}

void MediaList::append(std::string_view medium) {
    std::optional<std::string> m = one_query(medium);
    // Text that is not one query, and a query already in the list, are passed over without an
    // error; the version stays and nothing is reported.
    if (!m || std::find(m_media.begin(), m_media.end(), *m) != m_media.end())
        return;
    m_media.push_back(*m);
    changed();
}

void MediaList::remove(std::string_view medium) {
    std::optional<std::string> m = one_query(medium);
    if (!m)
        return;
    std::size_t before = m_media.size();
    // Equal entries all go at once, as set_media_text may have stored "print, print". Text that is
    // not one query was passed over above, but a proper query that isn't in the list is an error.
    std::erase(m_media, *m);
    if (m_media.size() == before)
        throw_dom("NotFoundError", "The medium '" + std::string(medium) + "' is not in the list.");
    changed();
}

void MediaList::changed() {
    // The version is raised before the callback, so whatever the callback sets off already sees
    // the new one.
    ++m_version;
    if (m_changed)
        m_changed();
}

bool MediaList::matches(const MediaEnvironment& environment) const {
    if (m_media.empty())
        return true;
    return std::any_of(m_media.begin(), m_media.end(),
                       [&](const std::string& query) { return query_matches(query, environment); });
}

// ---- rule lists -------------------------------------------------------------------------------------------

const TypeInfo& RuleList::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.Css.CSSRuleList", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_EFC09419_ICSSRuleList(),
         &generic::generic_types("Pexalo.Svg.Dom.Css.ICSSRule").enumerable});
    return t;
}

RulePtr RuleList::item(std::int32_t index) const {
    const auto& rules = m_rules.rules();
    return index >= 0 && std::size_t(index) < rules.size() ? rules[std::size_t(index)] : nullptr;
}

// Unlike item(), this does not check the index: the caller must keep it below the number of rules.
std::shared_ptr<Object> RuleList::source_element(std::size_t index) const {
    return m_rules.rules()[index];
}

// ---- rules ------------------------------------------------------------------------------------------------

void CssRule::attach(std::weak_ptr<StyleSheet> sheet, std::weak_ptr<CssRule> parent) {
    // The document is replaced only when there is a sheet to take it from. A rule without a sheet
    // therefore keeps the document it had last, which disposed() asks about.
    if (std::shared_ptr<StyleSheet> s = sheet.lock())
        m_document = s->document();
    m_sheet = std::move(sheet);
    m_parent = std::move(parent);
    attach_children();
}

// m_document is left alone here. The rules inside a group keep the group as their parent but lose
// the sheet, since attach_children passes on the one just cleared.
void CssRule::detach() {
    m_sheet.reset();
    m_parent.reset();
    attach_children();
}

// A handle to a rule keeps its document (which keeps the sheet while the style element's text is the
// sheet's own), or the sheet itself when there is no document.
std::shared_ptr<Object> CssRule::keepalive() const {
    auto sheet = m_sheet.lock();
    if (!sheet)
        return nullptr;
    std::shared_ptr<Object> keep = sheet->keepalive();
    return keep ? keep : sheet;
}

// A rule in a sheet follows that sheet. One taken out of its sheet falls back on the document it
// last belonged to.
bool CssRule::disposed() const {
    if (Object::disposed())
        return true;
    if (std::shared_ptr<StyleSheet> sheet = m_sheet.lock())
        return sheet->disposed();
    return disposed_with(m_document);
}

// Works from the inside out, and must: each group takes over the finished text of its direct
// child, so the child's own text has to be up to date first. For a style rule in @media in
// @supports, @media patches in the style rule, then @supports patches in @media, and the sheet
// comes last.
void CssRule::changed() const {
    const CssRule* inner = this;
    for (std::shared_ptr<CssRule> p = parent_rule(); p; p = p->parent_rule()) {
        if (auto* group = dynamic_cast<GroupRule*>(p.get()))
            group->child_changed(*inner);
        inner = p.get();
    }
    if (auto sheet = m_sheet.lock())
        sheet->rule_changed(*this);
}

void CssRule::set_css_text(std::string_view text) {
    std::shared_ptr<StyleSheet> sheet = parent_sheet();
    // Parsing and the check of the kind come before anything is touched, so text that fails leaves
    // the rule as it was. The rule object itself stays and takes over the parsed rule's contents,
    // so handles to it remain good.
    RulePtr parsed =
        parse_one_rule(text, sheet ? &sheet->namespaces() : nullptr, kind() == rule_type::Keyframe);
    if (parsed->kind() != kind())
        throw_dom("InvalidModificationError", "'" + std::string(text) + "' is another kind of rule.");
    assign(*parsed);
    // The rules taken over were parsed without a sheet, so they are given theirs before the change
    // is reported.
    attach_children();
    changed();
}

const TypeInfo& StyleRule::type() const {
    return api::pexalo_ti_3268AFEE_ICSSStyleRule();
}

std::string StyleRule::css_text() const {
    return declarations_text(m_selector_text, *m_style);
}

std::shared_ptr<StyleRule> StyleRule::make(std::string selector_text, std::unique_ptr<SelectorList> selectors,
                                           DeclarationBlock block, std::string written) {
    auto rule = std::make_shared<StyleRule>();
    rule->m_selector_text = std::move(selector_text);
    rule->m_selectors = std::move(selectors);
    rule->m_written = std::move(written);
    // The rule owns its style and the style owns the callback, so a strong pointer in the callback
    // would close a circle and the rule would never be freed.
    std::weak_ptr<StyleRule> weak = rule;
    rule->m_style = make_rule_style(std::move(block), weak, [weak] {
        if (auto r = weak.lock()) {
            // The written form describes the declarations as they were read, so the first edit of
            // them drops it.
            r->m_written.clear();
            r->changed();
        }
    });
    return rule;
}

// The cast relies on set_css_text having compared the kinds. The selectors are moved out, so
// `from` can't be used as a style rule afterwards. m_style is reset, not replaced, so that a style
// already handed out shows the new declarations.
void StyleRule::assign(CssRule& from) {
    auto& other = static_cast<StyleRule&>(from);
    m_selector_text = other.m_selector_text;
    m_selectors = std::move(other.m_selectors);
    m_style->reset(other.m_style->block());
    m_written = other.m_written;
}

const TypeInfo& BlockRule::type() const {
    switch (m_kind) {
    case rule_type::Page:
        return api::pexalo_ti_46D2AAD0_ICSSPageRule();
    case rule_type::FontFace:
        return api::pexalo_ti_0F9C52DA_ICSSFontFaceRule();
    case rule_type::CounterStyle:
        return api::pexalo_ti_0EE327E3_ICSSCounterStyleRule();
    case rule_type::Margin:
        return api::pexalo_ti_4B8126F9_ICSSMarginRule();
    // Keyframe rules come here, as does a kind that has no case of its own.
    default:
        return api::pexalo_ti_3786FCF6_ICSSKeyframeRule();
    }
}

// A keyframe has no keyword, so its text begins with the key, as in "0%, 50% { }". Margin rules
// follow the page's own declarations inside the same braces.
std::string BlockRule::css_text() const {
    std::string head = m_keyword;
    if (!m_head.empty())
        head += (head.empty() ? "" : " ") + m_head;
    if (m_margins.empty())
        return declarations_text(head, *m_style);
    std::string text = head + " {";
    if (std::string body = m_style->block().css_text(); !body.empty())
        text += " " + body;
    for (const RulePtr& margin : m_margins)
        text += " " + margin->css_text();
    return text + " }";
}

// Reports no change. build_rule calls it while the page rule is being made, before any sheet holds
// it.
void BlockRule::add_margin_rule(RulePtr rule) {
    m_margins.push_back(std::move(rule));
}

void BlockRule::set_head(std::string head) {
    m_head = std::move(head);
    changed();
}

std::shared_ptr<BlockRule> BlockRule::make(std::int16_t kind, std::string keyword, std::string head,
                                           DeclarationBlock block) {
    auto rule = std::make_shared<BlockRule>(kind, std::move(keyword), std::move(head));
    std::weak_ptr<BlockRule> weak = rule;
    rule->m_style = make_rule_style(std::move(block), weak, [weak] {
        if (auto r = weak.lock())
            r->changed();
    });
    // build_rule has already left out the !important declarations it read; this holds later edits
    // of the style to the same rule.
    if (kind == rule_type::Keyframe)
        rule->m_style->refuse_important();
    return rule;
}

void BlockRule::assign(CssRule& from) {
    auto& other = static_cast<BlockRule&>(from);
    m_keyword = other.m_keyword;
    m_head = other.m_head;
    m_margins = other.m_margins;
    m_style->reset(other.m_style->block());
}

const TypeInfo& GroupRule::type() const {
    if (m_kind == rule_type::Media)
        return api::pexalo_ti_D901F9E2_ICSSMediaRule();
    if (m_kind == rule_type::Keyframes)
        return api::pexalo_ti_94B642BA_ICSSKeyframesRule();
    return api::pexalo_ti_C5365398_ICSSRule();
}

// For @media the text comes from the live list and not from m_head, which still has the query as
// it was when the rule was made or assigned.
std::string GroupRule::head_text() const {
    const char* keyword = m_kind == rule_type::Media       ? "@media"
                          : m_kind == rule_type::Keyframes ? "@keyframes"
                                                           : "@supports";
    std::string head = m_kind == rule_type::Media ? m_media->media_text() : m_head;
    return std::string(keyword) + (head.empty() ? "" : " " + head);
}

// The cached text may be patched or marked out of date by the child_ methods and own_change; it is
// written afresh only when it is read in that state.
std::string GroupRule::css_text() const {
    if (!m_text_valid)
        write_text();
    return m_text;
}

void GroupRule::write_text() const {
    m_text = head_text() + " {";
    m_spans.clear();
    for (const RulePtr& r : m_rules) {
        m_text += '\n';
        std::string text = indent(r->css_text());
        // A span covers a rule's indented text without the line break before it. In "@media print
        // {\n  a { }\n}" the head takes 14 bytes and the break one, so the span is {15, 7}.
        m_spans.push_back(TextSpan{m_text.size(), text.size()});
        m_text += text;
    }
    // An empty group closes on the same line. That is why insert_piece refuses the first rule and
    // remove_piece the last one left: the closing text changes as well.
    m_text += m_rules.empty() ? " }" : "\n}";
    m_text_valid = true;
}

void GroupRule::child_changed(const CssRule& child) {
    // Text that is out of date is written whole at the next read, so there is nothing to patch.
    if (!m_text_valid)
        return;
    // Spans that do not match the list, or a child that is not in it, both lead to the list's
    // size, which marks the text as out of date.
    std::size_t at =
        m_spans.size() == m_rules.size() ? rule_index(m_rules, &child, m_last_changed) : m_rules.size();
    if (at == m_rules.size()) {
        m_text_valid = false;
        return;
    }
    replace_piece(m_text, m_spans, at, indent(child.css_text()));
    m_last_changed = at;
}

// The head has no span of its own, so a changed media list has the whole text written again.
void GroupRule::own_change() {
    m_text_valid = false;
    changed();
}

void GroupRule::child_inserted(std::size_t index) {
    // The rule is already in the list, so the spans must be one short of it. insert_piece does its
    // work inside the condition and runs only if the tests before it passed; when it refuses, the
    // text is left to be written whole.
    if (!m_text_valid || m_spans.size() + 1 != m_rules.size() ||
        !insert_piece(m_text, m_spans, index, indent(m_rules[index]->css_text())))
        m_text_valid = false;
    changed();
}

void GroupRule::child_removed(std::size_t index) {
    // Here the list is already one shorter than the spans, and `index` is the place the rule had.
    if (!m_text_valid || m_spans.size() != m_rules.size() + 1 || !remove_piece(m_text, m_spans, index))
        m_text_valid = false;
    changed();
}

std::shared_ptr<RuleList> GroupRule::rule_list() {
    return std::make_shared<RuleList>(shared_from_this(), *this);
}

std::shared_ptr<GroupRule> GroupRule::make(std::int16_t kind, std::string head, std::vector<RulePtr> rules) {
    auto rule = std::make_shared<GroupRule>(kind, std::move(head));
    std::weak_ptr<GroupRule> weak = rule;
    // Each kind of group gets a list, so that assign can copy it without asking for the kind; only
    // @media fills it. The callback holds the rule weakly, since the rule owns the list.
    rule->m_media = std::make_shared<MediaList>(weak, [weak] {
        if (auto r = weak.lock())
            r->own_change();
    });
    if (kind == rule_type::Media)
        rule->m_media->set_media_text(rule->m_head);
    // The condition is tested once, when the rule is made, and the answer is kept; assign copies
    // it along with the head.
    if (kind == rule_type::Supports)
        rule->m_supported = supports_condition(rule->m_head);
    rule->m_rules = std::move(rules);
    return rule;
}

// attach calls this again for groups inside, so one call reaches the whole tree below. It needs
// the rule to be held by a shared_ptr already, so make leaves it to whoever puts the rule in a
// sheet.
void GroupRule::attach_children() {
    std::weak_ptr<CssRule> self = std::static_pointer_cast<CssRule>(shared_from_this());
    for (const RulePtr& r : m_rules)
        r->attach(parent_sheet(), self);
}

void GroupRule::assign(CssRule& from) {
    auto& other = static_cast<GroupRule&>(from);
    m_head = other.m_head;
    m_supported = other.m_supported;
    m_media->set_media_text(other.m_media->media_text());
    // Rules held from outside are cut loose from the sheet before the list is replaced. The new
    // ones get their parent from attach_children, which set_css_text calls next.
    for (const RulePtr& r : m_rules)
        r->detach();
    m_rules = other.m_rules;
    ++m_rules_version;
    m_text_valid = false;
}

std::int64_t GroupRule::insert_rule(std::string_view text, std::int64_t index) {
    // Position, syntax and kind are all checked before the list is touched, so a refused rule
    // leaves the group unchanged.
    check_insert_position(m_rules, index);
    std::shared_ptr<StyleSheet> sheet = parent_sheet();
    RulePtr rule =
        parse_one_rule(text, sheet ? &sheet->namespaces() : nullptr, m_kind == rule_type::Keyframes);
    std::int16_t k = rule->kind();
    if (k == rule_type::Import || k == rule_type::Namespace || k == rule_type::Charset)
        throw_dom("HierarchyRequestError", "That rule cannot stand inside a grouping rule.");
    // The rule goes in and is attached before child_inserted, which reads it from the list at
    // `index` and then reports the change up to the sheet.
    m_rules.insert(m_rules.begin() + index, rule);
    ++m_rules_version;
    rule->attach(sheet, std::static_pointer_cast<CssRule>(shared_from_this()));
    child_inserted(std::size_t(index));
    return index;
}

void GroupRule::delete_rule(std::int64_t index) {
    check_delete_position(m_rules, index);
    // Detached while the list still holds it, since erasing it may destroy the rule.
    m_rules[std::size_t(index)]->detach();
    m_rules.erase(m_rules.begin() + index);
    ++m_rules_version;
    child_removed(std::size_t(index));
}

void GroupRule::append_keyframe(std::string_view text) {
    RulePtr rule = parse_one_rule(text, nullptr, true);
    // An at-rule can parse well here without being a keyframe, so the kind is checked as well.
    if (rule->kind() != rule_type::Keyframe)
        throw_dom("SyntaxError", "'" + std::string(text) + "' is not a keyframe rule.");
    m_rules.push_back(rule);
    ++m_rules_version;
    rule->attach(parent_sheet(), std::static_pointer_cast<CssRule>(shared_from_this()));
    child_inserted(m_rules.size() - 1);
}

// Keys are compared as positions, so "from" finds a rule whose key is "0%". The whole list must
// agree, in order: "50%" does not match "0%, 50%". A key that can't be read is passed over without
// an error.
void GroupRule::delete_keyframe(std::string_view key) {
    std::optional<std::vector<double>> k = keyframe_positions(key);
    if (!k)
        return;
    // The search runs from the back, so among several rules with the same key the last one is
    // taken, and no more than that one.
    for (auto it = m_rules.rbegin(); it != m_rules.rend(); ++it)
        if (keyframe_positions(static_cast<BlockRule&>(**it).head()) == k) {
            (*it)->detach();
            // A reverse iterator's base stands one past its element, so the base of the next one
            // is the element itself. In a list of three, the first step gives index 2. The erase
            // ends the iterator's life, so the loop is left right after.
            const std::size_t at = std::size_t(std::next(it).base() - m_rules.begin());
            m_rules.erase(m_rules.begin() + std::ptrdiff_t(at));
            ++m_rules_version;
            child_removed(at);
            return;
        }
}

std::shared_ptr<CssRule> GroupRule::find_keyframe(std::string_view key) const {
    std::optional<std::vector<double>> k = keyframe_positions(key);
    if (!k)
        return nullptr;
    // Searched from the back like delete_keyframe, so both mean the same rule by a key.
    for (auto it = m_rules.rbegin(); it != m_rules.rend(); ++it)
        if (keyframe_positions(static_cast<BlockRule&>(**it).head()) == k)
            return *it;
    return nullptr;
}

const TypeInfo& ImportRule::type() const {
    return api::pexalo_ti_B8805768_ICSSImportRule();
}

// The address is written as url() of a string whichever form it was read in, and the media follow
// only when there are some: `@import url("a.css") print;`.
std::string ImportRule::css_text() const {
    std::string media = m_media->media_text();
    return "@import url(" + serialize_string(m_href) + ")" + (media.empty() ? "" : " " + media) + ";";
}

// The sheet is not loaded here, as load needs the importing sheet; adopt_rules, insert_rule and
// assign call it when there is one.
std::shared_ptr<ImportRule> ImportRule::make(std::string href, std::string media) {
    auto rule = std::make_shared<ImportRule>();
    rule->m_href = std::move(href);
    std::weak_ptr<ImportRule> weak = rule;
    rule->m_media = std::make_shared<MediaList>(weak, [weak] {
        if (auto r = weak.lock())
            r->changed();
    });
    rule->m_media->set_media_text(media);
    return rule;
}

void ImportRule::load(const std::shared_ptr<StyleSheet>& parent) {
    // The former sheet goes first, so if no text is found the rule has no sheet, not the one of
    // its old address.
    m_sheet.reset();
    std::optional<std::string> text;
    std::string resolved = resolve_import(parent, m_href, text);
    if (!text)
        return;
    // parse adopts the new sheet's rules and so loads its imports in turn, each one level deeper
    // than its parent. The rule itself is passed along as the owner rule.
    m_sheet = StyleSheet::parse(*text, nullptr, resolved, parent->import_depth() + 1, parent,
                                std::static_pointer_cast<CssRule>(shared_from_this()));
    // The sheet is given the rule's own list object, not a copy of its text.
    m_sheet->share_media(m_media);
}

void ImportRule::assign(CssRule& from) {
    auto& other = static_cast<ImportRule&>(from);
    m_href = other.m_href;
    m_media->set_media_text(other.m_media->media_text());
    // A rule that stands in no sheet has nothing to resolve its address against, so it takes over
    // the address without loading.
    if (auto sheet = parent_sheet())
        load(sheet);
}

const TypeInfo& TextRule::type() const {
    if (m_kind == rule_type::Charset)
        return api::pexalo_ti_CF0E9678_ICSSCharsetRule();
    return api::pexalo_ti_4DB3BE8B_ICSSUnknownRule();
}

void TextRule::set_encoding(std::string_view value) {
    encoding = std::string(value);
    // A TextRule keeps its text ready made, so the text has to be written again along with the
    // field, before the change is reported.
    m_text = "@charset " + serialize_string(encoding) + ";";
    changed();
}

void TextRule::assign(CssRule& from) {
    auto& other = static_cast<TextRule&>(from);
    m_text = other.m_text;
    encoding = other.encoding;
    prefix = other.prefix;
    uri = other.uri;
}

// ---- sheets -----------------------------------------------------------------------------------------------

const TypeInfo& StyleSheet::type() const {
    return api::pexalo_ti_33C81F3E_ICSSStyleSheet();
}

// The first of these still alive decides: the owner node, then the importing sheet, then the
// document remembered from when the sheet was made or given a parent.
bool StyleSheet::disposed() const {
    if (Object::disposed())
        return true;
    if (std::shared_ptr<dom::Node> owner = m_owner.lock())
        return owner->disposed(); // the document it is in now
    if (std::shared_ptr<StyleSheet> importing = m_parent.lock())
        return importing->disposed();
    return disposed_with(m_document);
}

// An imported sheet leads back through its parents to the owner node at the top. When that chain
// has no owner, the topmost parent is kept instead, and a sheet with neither gives null.
std::shared_ptr<Object> StyleSheet::keepalive() const {
    if (auto owner = m_owner.lock())
        return owner->keepalive();
    if (auto parent = m_parent.lock()) {
        std::shared_ptr<Object> keep = parent->keepalive();
        return keep ? keep : parent;
    }
    return nullptr;
}

std::shared_ptr<StyleSheet> StyleSheet::parse(std::string_view text, std::shared_ptr<dom::Node> owner,
                                              std::string href, int import_depth,
                                              std::weak_ptr<StyleSheet> parent,
                                              std::weak_ptr<CssRule> owner_rule) {
    auto sheet = std::make_shared<StyleSheet>();
    sheet->m_parent = std::move(parent);
    sheet->m_owner_rule = std::move(owner_rule);
    sheet->m_owner = owner;
    // The document, the parent and the import depth are set before the rules are adopted: attach
    // copies the document into the rules, and loading an import reads the depth.
    if (owner)
        sheet->m_document = owner->owner_document_shared();
    else if (std::shared_ptr<StyleSheet> importing = sheet->m_parent.lock())
        sheet->m_document = importing->m_document;
    sheet->m_href = std::move(href);
    // The text is stored exactly as read, with no pieces known. An unedited sheet therefore still
    // equals its element's text, which sheet_of and owner_node compare with it.
    sheet->m_stored = std::make_shared<SheetText>(std::string(text));
    sheet->m_import_depth = import_depth;
    std::weak_ptr<StyleSheet> weak = sheet;
    sheet->m_media = std::make_shared<MediaList>(weak, [weak] {
        std::shared_ptr<StyleSheet> s = weak.lock();
        if (!s)
            return;
        // Without an owner too, as its text after an edit: an attribute set by hand back to what it was
        // before the edit gives the element a sheet of those media, not this one.
        std::shared_ptr<dom::Element> e = s->owner_element();
        // The owner is looked up before this line because owner_element compares m_media_source
        // with the attribute, and the new value would not match the old attribute. Once the
        // attribute is set as well, the two agree again.
        s->m_media_source = s->m_media->media_text();
        if (e)
            e->set_attribute("media", *s->m_media_source);
    });
    // The owner itself, not owner_element(): while the sheet is made, the element's former sheet is still
    // the registered one.
    if (owner && owner->node_type() == dom::NodeType::Element)
        if (const std::string* media = static_cast<const dom::Element&>(*owner).attribute_ns("", "media")) {
            sheet->m_media->set_media_text(*media);
            // Kept as the attribute was written, not as the list writes it, because media_is_of
            // compares it with the attribute letter for letter.
            sheet->m_media_source = *media;
        }
    Parser parser(text);
    ParsedRules parsed = parser.stylesheet();
    sheet->m_rules = build_sheet_rules(parser.source(), parsed, sheet->m_namespaces);
    sheet->adopt_rules();
    return sheet;
}

// Loading an import parses and adopts that sheet first, so a chain of imports is followed to its
// end before the next rule is reached.
void StyleSheet::adopt_rules() {
    std::shared_ptr<StyleSheet> self = std::static_pointer_cast<StyleSheet>(shared_from_this());
    for (const RulePtr& r : m_rules) {
        r->attach(self, {});
        if (auto* import = dynamic_cast<ImportRule*>(r.get()))
            import->load(self);
    }
}

// The map is built anew from the rules in the list. Selectors need no second reading after an
// insertion or deletion, as insert_rule and delete_rule refuse to touch @namespace rules while
// other rules than the leading kinds stand in the sheet.
void StyleSheet::refresh_namespaces() {
    m_namespaces = NamespaceMap();
    for (const RulePtr& r : m_rules)
        if (auto* t = dynamic_cast<TextRule*>(r.get()); t && t->kind() == rule_type::Namespace) {
            if (t->prefix.empty())
                m_namespaces.default_ns = t->uri;
            else
                m_namespaces.prefixes.emplace_back(t->prefix, t->uri);
        }
}

std::string StyleSheet::css_text() const {
    std::string text;
    for (std::size_t i = 0; i < m_rules.size(); ++i)
        text += (i == 0 ? "" : "\n") + m_rules[i]->css_text();
    return text;
}

// The element's attribute is used while the sheet still has its element. A linked sheet has none,
// and takes the title linked_sheet set.
std::string StyleSheet::title() const {
    auto owner = owner_element();
    const std::string* t = owner ? owner->attribute_ns("", "title") : nullptr;
    return t ? *t : m_title;
}

// Gives the node only while this sheet is still the one that stands for it, so edits of a former
// sheet do not reach the tree. A sheet still being made has no entry of its own; if the registry
// has another sheet for the node, the answer is null.
std::shared_ptr<dom::Node> StyleSheet::owner_node() const {
    std::shared_ptr<dom::Node> owner = m_owner.lock();
    if (!owner)
        return owner;
    // Its text alone is not enough: set back by hand to this sheet's after the element's next sheet was
    // made, the element's sheet is that next one, which would otherwise share the element with this one.
    const auto& entries = sheet_registry().entries;
    auto it = entries.find(owner.get());
    const SheetEntry* entry = it != entries.end() && it->second.node.lock() == owner ? &it->second : nullptr;
    if (entry && entry->sheet.get() != this)
        return nullptr;
    if (const auto* pi = dynamic_cast<const dom::ProcessingInstruction*>(owner.get())) {
        // Linked by the data as it stands; an edit of this sheet changes nothing in the tree.
        const dom::Document* document = pi->owner_document();
        // While the document's tree version is the same as at the last successful check, the data
        // is not compared again.
        if (entry && document && m_linked_document == document &&
            m_linked_version == document->tree_version())
            return owner;
        if (!entry || pi->data() != entry->source)
            return nullptr;
        m_linked_document = document;
        m_linked_version = document ? document->tree_version() : 0;
        return owner;
    }
    if (owner->node_type() != dom::NodeType::Element)
        return owner;
    // The text node this sheet gave the element, still its only child, is the sheet's text as it stands.
    const std::shared_ptr<dom::CharacterData> text = written();
    // The cheap test comes first: if the node this sheet wrote is still the only child, whole() is
    // not called, which would otherwise join all the pieces again at each edit.
    const bool same = text && text->parent() == owner.get() && owner->child_count() == 1;
    return (same || dom::descendant_text_is(*owner, m_stored->whole())) &&
                   media_is_of(static_cast<const dom::Element&>(*owner))
               ? owner
               : nullptr;
}

// The node counts only while it takes its data from the present m_stored. Once write_spans has put
// a new text there, a node written earlier no longer does.
std::shared_ptr<dom::CharacterData> StyleSheet::written() const {
    std::shared_ptr<dom::CharacterData> text = m_written.lock();
    return text && text->deferred_value() == m_stored.get() ? text : nullptr;
}

// No attribute matches only a sheet made without one; an attribute with an empty value is not the
// same as none.
bool StyleSheet::media_is_of(const dom::Element& element) const {
    const std::string* media = element.attribute_ns("", "media");
    return media ? m_media_source && *m_media_source == *media : !m_media_source;
}

std::shared_ptr<dom::Element> StyleSheet::owner_element() const {
    std::shared_ptr<dom::Node> owner = owner_node();
    if (!owner || owner->node_type() != dom::NodeType::Element)
        return nullptr;
    return std::static_pointer_cast<dom::Element>(owner);
}

std::shared_ptr<RuleList> StyleSheet::rule_list() {
    return std::make_shared<RuleList>(shared_from_this(), *this);
}

std::int64_t StyleSheet::insert_rule(std::string_view text, std::int64_t index) {
    check_insert_position(m_rules, index);
    RulePtr rule = parse_one_rule(text, &m_namespaces, false);
    std::int16_t k = rule->kind();
    auto kind_at = [&](std::size_t i) { return m_rules[i]->kind(); };
    if (k == rule_type::Charset)
        throw_dom("HierarchyRequestError", "A @charset rule cannot be inserted.");
    // @import rules come first, then @namespace rules, then the rest. They all stand in the sheet's leading
    // run of @charset, @import and @namespace rules, so only that run is looked at.
    const std::size_t at = std::size_t(index);
    std::size_t lead = 0;
    while (lead < m_rules.size() &&
           (kind_at(lead) == rule_type::Charset || kind_at(lead) == rule_type::Import ||
            kind_at(lead) == rule_type::Namespace))
        ++lead;
    // With @import, @namespace and p, lead is 2. A style rule at 1 would stand before the
    // @namespace and is refused; at 2 it is allowed. The loop is empty when the place is past the
    // leading run.
    for (std::size_t i = at; i < lead; ++i)
        if ((k != rule_type::Import && kind_at(i) == rule_type::Import) ||
            (k != rule_type::Import && k != rule_type::Namespace && kind_at(i) == rule_type::Namespace))
            throw_dom("HierarchyRequestError",
                      "That rule cannot stand before an @import or @namespace rule.");
    const bool leading = k == rule_type::Import || k == rule_type::Namespace;
    if (leading && at > lead)
        throw_dom("HierarchyRequestError", "That rule must come before the other rules.");
    // An @import must not follow a @namespace either: in the same sheet it may go in at 1, but not
    // at 2.
    for (std::size_t i = 0; i < std::min(at, lead); ++i)
        if (k == rule_type::Import && kind_at(i) == rule_type::Namespace)
            throw_dom("HierarchyRequestError", "That rule must come before the other rules.");
    // A new namespace could change what selectors already read mean, so the sheet may hold nothing
    // but its leading rules.
    if (k == rule_type::Namespace && lead < m_rules.size())
        throw_dom("InvalidStateError", "A @namespace rule cannot be added to a sheet with other rules.");
    // Nothing above changes the sheet, so a refused rule leaves no trace.
    m_rules.insert(m_rules.begin() + index, rule);
    ++m_rules_version;
    std::shared_ptr<StyleSheet> self = std::static_pointer_cast<StyleSheet>(shared_from_this());
    rule->attach(self, {});
    if (auto* import = dynamic_cast<ImportRule*>(rule.get()))
        import->load(self);
    if (k == rule_type::Namespace)
        refresh_namespaces();
    // Comes last, as it takes the new rule's text from the list and compares the list's size with
    // the stored pieces.
    store_edit(Edit::Inserted, std::size_t(index));
    return index;
}

void StyleSheet::delete_rule(std::int64_t index) {
    check_delete_position(m_rules, index);
    const bool name_space = m_rules[std::size_t(index)]->kind() == rule_type::Namespace;
    // The same condition as for adding one: selectors already read may depend on the declared
    // prefixes. It is checked before the rule is detached.
    if (name_space)
        for (const RulePtr& r : m_rules)
            if (r->kind() != rule_type::Import && r->kind() != rule_type::Namespace &&
                r->kind() != rule_type::Charset)
                throw_dom("InvalidStateError",
                          "A @namespace rule cannot be removed while other rules stand.");
    m_rules[std::size_t(index)]->detach();
    m_rules.erase(m_rules.begin() + index);
    ++m_rules_version;
    if (name_space)
        refresh_namespaces();
    store_edit(Edit::Removed, std::size_t(index));
}

// The stored text has one piece for each top-level rule, so a change deep inside a group is stored
// as a change of the outermost group. If that rule is not in the list, the index is the list's
// size, spans_fit refuses it and the whole text is written.
void StyleSheet::rule_changed(const CssRule& rule) {
    // The sheet's own rule that holds `rule`.
    std::shared_ptr<CssRule> outer;
    for (std::shared_ptr<CssRule> p = rule.parent_rule(); p; p = p->parent_rule())
        outer = p;
    store_edit(Edit::Changed, rule_index(m_rules, outer ? outer.get() : &rule, m_last_changed));
}

// Asked when the list has changed but the pieces have not, so the counts differ by one for an
// insertion or a removal. The first edit of a sheet fails here, as text that was read has no
// pieces yet.
bool StyleSheet::spans_fit(Edit edit, std::size_t index) const {
    if (!m_stored->has_pieces())
        return false;
    const std::size_t pieces = m_stored->pieces();
    switch (edit) {
    case Edit::Inserted:
        return pieces + 1 == m_rules.size() && index <= pieces;
    case Edit::Changed:
        return pieces == m_rules.size() && index < pieces;
    case Edit::Removed:
        return pieces == m_rules.size() + 1 && index < pieces;
    }
    return false;
}

// To be called only if spans_fit agreed: both the rule list and the pieces are read at `index`.
void StyleSheet::edit_piece(Edit edit, std::size_t index) {
    if (edit == Edit::Changed)
        m_stored->change(index, m_rules[index]->css_text());
    else if (edit == Edit::Inserted)
        m_stored->insert(index, m_rules[index]->css_text());
    else
        m_stored->remove(index);
}

// The element's text node is replaced by one whose data is the sheet's text, made when it is read. The one
// it replaces reads the text as it stood before this edit: nothing reads it again unless something holds it
// (a handle, a mutation record), and then it is given that text before the text changes.
void StyleSheet::store_edit(Edit edit, std::size_t index) {
    // Raised before anything is stored, so it counts even if a later step throws.
    ++style_generation();
    // The owner and the old node are looked up while m_stored still holds the text from before the
    // edit. After it, the element's text would no longer compare equal and the sheet would lose
    // its owner.
    std::shared_ptr<dom::Element> owner = owner_element();
    std::shared_ptr<dom::CharacterData> old = written();
    if (old && !(owner && old->parent() == owner.get() && owner->child_count() == 1)) {
        old->settle_data(); // it stays where it is, with the text it has
        old.reset();
    }
    const bool fits = spans_fit(edit, index);
    if (!owner) {
        // A style element's former sheet: its text is its rules' own from here on, so that a text set by
        // hand back to what it was before this edit gives the element a sheet of that text, not this one
        // with rules the text doesn't hold. A linked or imported sheet keeps no text between edits.
        if (std::shared_ptr<dom::Node> former = m_owner.lock();
            !former || former->node_type() != dom::NodeType::Element)
            m_stored->forget_pieces();
        else if (fits)
            edit_piece(edit, index);
        else
            write_spans();
        return;
    }
    // The fresh text already contains the edit, so edit_piece is skipped below whenever this ran.
    if (!fits)
        write_spans(); // a new text: the old node keeps reading the one it had
    m_last_changed = index;
    std::shared_ptr<dom::Node> text;
    // When the pieces fit, the new node is given m_stored before the edit is in it. The old node
    // reads the same object, so the edit has to wait until that node is replaced and, if need be,
    // settled.
    try {
        if (m_rules.empty())
            owner->set_text_content(std::nullopt);
        else
            text = owner->set_text_deferred(m_stored);
    } catch (...) {
        // The rules have changed already and stay so. The stored text is brought into step with
        // them before the error goes on, and the old node is first given the text it had.
        if (old)
            old->settle_data();
        if (fits)
            edit_piece(edit, index);
        throw;
    }
    // Held weakly, so the tree decides how long the node lives. With no rules left there is no
    // text node, and this becomes empty.
    m_written = std::static_pointer_cast<dom::CharacterData>(text);
    // `old` itself accounts for one use, so a higher count means that somebody else holds the
    // node. Otherwise nobody can read it, and the cost of joining the text for it is saved.
    if (old && (old.use_count() > 1 || old->pins() > 0))
        old->settle_data();
    if (fits)
        edit_piece(edit, index);
}

// A new object is made and the present one left unwritten, because a node may still be reading its
// data from it.
void StyleSheet::write_spans() {
    auto text = std::make_shared<SheetText>(std::string());
    text->write_pieces(m_rules.size(), [&](std::size_t i) { return m_rules[i]->css_text(); });
    m_stored = std::move(text);
}

void StyleSheet::set_parent(std::weak_ptr<StyleSheet> parent, std::weak_ptr<CssRule> owner_rule) {
    // A sheet with a living owner node keeps that node's document; others take the document of the
    // sheet that imports them.
    if (std::shared_ptr<StyleSheet> importing = parent.lock(); importing && m_owner.expired())
        m_document = importing->m_document;
    m_parent = std::move(parent);
    m_owner_rule = std::move(owner_rule);
}

std::shared_ptr<StyleSheet> sheet_of(const std::shared_ptr<dom::Element>& element) {
    if (!element || !is_style_element(*element))
        return nullptr;
    // Compared with the sheet's stored text and not with the entry's source: an edit through the
    // rules changes the element and the stored text together, so the same sheet is found again.
    // Text set from outside matches neither, and a new sheet is made.
    std::string text = dom::descendant_text(*element);
    return registered(
        element, text,
        [&](const SheetEntry& e) { return e.sheet->stored_text() == text && e.sheet->media_is_of(*element); },
        [&] { return StyleSheet::parse(text, element, "", 0); });
}

std::shared_ptr<StyleSheet> linked_sheet(const std::shared_ptr<dom::Node>& instruction) {
    auto* pi = dynamic_cast<dom::ProcessingInstruction*>(instruction.get());
    if (!pi || pi->target() != "xml-stylesheet")
        return nullptr;
    const std::string& data = pi->data();
    // An instruction without a type is taken as CSS; one without an address, or marked as an
    // alternate, has no sheet.
    std::string type = pseudo_attribute(data, "type"), href = pseudo_attribute(data, "href");
    if (href.empty() || (!type.empty() && !iequals(type, "text/css")) ||
        pseudo_attribute(data, "alternate") == "yes")
        return nullptr;
    // The data alone decides. Edits of a linked sheet's rules are not written into the
    // instruction, so they don't cost it its place in the registry.
    auto same_data = [&](const SheetEntry& e) { return e.source == data; };
    return registered(instruction, data, same_data, [&]() -> std::shared_ptr<StyleSheet> {
        dom::Document* doc = pi->owner_document();
        if (!doc)
            return nullptr;
        // Stays empty when nothing could be read, and the null returned then is registered for
        // this data. The address is resolved against the base address, or the document's own when
        // there is no base.
        std::optional<std::string> text;
        std::string resolved =
            resolve_sheet(doc->base_uri().empty() ? doc->document_uri() : doc->base_uri(), href, {}, 0, text);
        if (!text)
            return nullptr;
        auto sheet = StyleSheet::parse(*text, instruction, resolved, 0);
        // parse reads media from elements only, so an instruction's are filled in here.
        sheet->media()->set_media_text(pseudo_attribute(data, "media"));
        sheet->set_title(pseudo_attribute(data, "title"));
        return sheet;
    });
}

std::vector<std::shared_ptr<StyleSheet>> document_sheets(const dom::Document& document) {
    std::vector<std::shared_ptr<StyleSheet>> sheets;
    // The walk is in tree order, which is the order of the sheets. It starts at the document
    // itself, whose type matches neither case, and a document without children is not walked at
    // all.
    for (const dom::Node* n = document.first_child() ? &document : nullptr; n;
         n = n->next_in_tree(&document)) {
        auto node = const_cast<dom::Node*>(n)->shared();
        if (n->node_type() == dom::NodeType::Element) {
            // sheet_of gives null only for what is_style_element refuses, so its result needs no
            // test, unlike a linked sheet's.
            if (is_style_element(*static_cast<const dom::Element*>(n)))
                sheets.push_back(sheet_of(std::static_pointer_cast<dom::Element>(node)));
        } else if (n->node_type() == dom::NodeType::ProcessingInstruction) {
            if (auto sheet = linked_sheet(node))
                sheets.push_back(std::move(sheet));
        }
    }
    return sheets;
}

// ---- sheet lists ------------------------------------------------------------------------------------------

const TypeInfo& StyleSheetList::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.Css.StyleSheetList", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_4A3F2B1D_IStyleSheetList(),
         &generic::generic_types("Pexalo.Svg.Dom.Css.ICSSStyleSheet").enumerable});
    return t;
}

std::shared_ptr<Object> StyleSheetList::keepalive() const {
    return m_document;
}

const Object* StyleSheetList::disposal_root() const {
    return m_document.get();
}

// The tree is walked again only if its version has moved. The reference returned is to the cached
// list, which a later call may replace.
const std::vector<std::shared_ptr<StyleSheet>>& StyleSheetList::sheets() const {
    if (m_seen != m_document->tree_version()) {
        std::vector<std::shared_ptr<StyleSheet>> sheets = document_sheets(*m_document);
        // Sheets are compared by identity. An edit of a rule moves the tree's version but leaves
        // the same sheet objects, so m_members stays and the list does not count as changed.
        if (sheets != m_sheets) {
            m_sheets = std::move(sheets);
            ++m_members;
        }
        m_seen = m_document->tree_version();
    }
    return m_sheets;
}

std::uint64_t StyleSheetList::source_version() const {
    // Called for its effect: it brings m_members up to date before it is read.
    sheets();
    return m_members;
}

std::shared_ptr<StyleSheet> StyleSheetList::item(std::int32_t index) const {
    const auto& s = sheets();
    return index >= 0 && std::size_t(index) < s.size() ? s[std::size_t(index)] : nullptr;
}

} // namespace pexalo::standin::css
