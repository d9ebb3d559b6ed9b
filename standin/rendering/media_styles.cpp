#include "standin/rendering/media_styles.h"

#include "standin/css/import_paths.h"
#include "standin/css/sheets.h"
#include "standin/css/tokenizer.h"
#include "standin/dom/character_data.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/rendering/engine_files.h"
#include "standin/rendering/sheet_rules.h"

namespace pexalo::standin::rendering {

namespace {

// Whether the drawing engine reads a sheet that the cascade read as the cascade reads it. It reads local
// files below its folder alone, where the cascade reads any that a document at a file: address names, and
// resolves the addresses of a sheet's url() values against the document, where CSS resolves them against
// the sheet: a local sheet is left to it only in the document's own folder.
bool engine_reads_sheet(const css::StyleSheet& sheet, const std::string& folder) {
    const std::optional<std::filesystem::path> path = css::file_path(sheet.href());
    if (!path)
        return true;
    const std::string real = real_path(path->string());
    return !folder.empty() && !real.empty() && real.substr(0, real.rfind('/')) == folder;
}

// Whether the rules hold anything the drawing engine judges otherwise than the cascade: an @media or an
// @supports, an import with media, one that the cascade doesn't read (no regular file, too large, not
// CSS), which the engine might, or one of a sheet that the engine doesn't read as the cascade does or that
// holds such rules.
bool judged_otherwise(const std::vector<css::RulePtr>& rules, const std::string& folder, int depth = 0) {
    if (depth > 32)
        return false;
    for (const css::RulePtr& rule : rules) {
        if (rule->kind() == css::rule_type::Media || rule->kind() == css::rule_type::Supports)
            return true;
        if (rule->kind() == css::rule_type::Import) {
            auto& import = static_cast<const css::ImportRule&>(*rule);
            const std::shared_ptr<css::StyleSheet>& sheet = import.style_sheet();
            if (!import.media()->media().empty() || !sheet || !engine_reads_sheet(*sheet, folder) ||
                judged_otherwise(sheet->rules(), folder, depth + 1))
                return true;
        }
    }
    return false;
}

// A sheet's text as it is written for the media: the imports that stay imports, then the rules.
struct SheetText {
    std::string imports, rules;
    std::string text() const { return imports + rules; }
};

// The rules for the media. Imports stay imports unless `inline_imports` is set, when the rules of each
// sheet imported for the media take the import's place (the engine would not judge them itself). One that
// the cascade doesn't read is left out, as the cascade leaves it out.
SheetText rules_for_media(const std::vector<css::RulePtr>& rules, const css::MediaEnvironment& media,
                          bool inline_imports) {
    SheetText out;
    for_each_rule(
        rules, media, [inline_imports](const css::ImportRule&) { return inline_imports; },
        [&out](const css::CssRule& rule) {
            if (rule.kind() == css::rule_type::Style) {
                // As written: the engine reads each declaration itself, where the object model keeps one
                // of each property (fill: red; fill: lab(...) falls back to red where lab is unknown).
                out.rules +=
                    with_absolute_addresses(static_cast<const css::StyleRule&>(rule).written_text(), rule) +
                    "\n";
                return;
            }
            if (rule.kind() != css::rule_type::Import) {
                out.rules += with_absolute_addresses(rule.css_text(), rule) + "\n";
                return;
            }
            auto& import = static_cast<const css::ImportRule&>(rule);
            if (!import.style_sheet())
                return;
            out.imports += (import.media()->media().empty()
                                ? rule.css_text()
                                : "@import url(" + css::serialize_string(import.href()) + ");") +
                           "\n";
        });
    return out;
}

// Imports are taken in when the engine would read one of them otherwise: then the engine would judge or
// miss one, and an import left after rules taken in would be out of place.
bool imports_to_inline(const std::vector<css::RulePtr>& rules, const std::string& folder) {
    for (const css::RulePtr& rule : rules)
        if (rule->kind() == css::rule_type::Import && judged_otherwise({rule}, folder))
            return true;
    return false;
}

// Writes a style element's rules for the media, or empties it when its own media don't apply. True when
// anything changed.
bool resolve_style_element(dom::Element& element, const css::MediaEnvironment& media,
                           const std::string& folder) {
    std::shared_ptr<css::StyleSheet> sheet =
        css::sheet_of(std::static_pointer_cast<dom::Element>(element.shared()));
    if (!sheet)
        return false;
    const std::string text =
        sheet_applies(*sheet, media)
            ? rules_for_media(sheet->rules(), media, imports_to_inline(sheet->rules(), folder)).text()
            : std::string();
    bool had_media = element.remove_attribute("media");
    if (!had_media && text == sheet->stored_text())
        return false;
    element.set_text_content(text);
    return true;
}

// Drops a linking instruction whose media don't apply or whose sheet the cascade doesn't take, and puts a
// linked sheet that the drawing engine would read otherwise in a style element of its own, ahead of the
// document's own sheets, as the instruction stands before them: one with conditional rules, one in a file
// that the engine doesn't read as the cascade does (see engine_reads_sheet) or that imports such a sheet,
// and one linked without a type, which the engine skips.
bool resolve_linked_sheet(dom::Document& document, dom::Node& instruction, dom::Node*& before,
                          const css::MediaEnvironment& media, const std::string& folder) {
    std::shared_ptr<css::StyleSheet> sheet = css::linked_sheet(instruction.shared());
    if (!sheet) {
        // One that the cascade doesn't take (of another type, an alternate, or a file it doesn't read: no
        // regular file, too large) is not drawn: the engine would read a file that the cascade refused.
        if (static_cast<dom::ProcessingInstruction&>(instruction).target() != "xml-stylesheet")
            return false;
        instruction.parent()->remove_child(&instruction);
        return true;
    }
    const bool typed =
        css::find_pseudo_attribute(static_cast<dom::ProcessingInstruction&>(instruction).data(), "type")
            .has_value();
    const bool applies = sheet_applies(*sheet, media);
    if (applies && typed && engine_reads_sheet(*sheet, folder) && !judged_otherwise(sheet->rules(), folder))
        return false;
    dom::Element* root = document.document_element();
    if (applies && root != nullptr) {
        std::shared_ptr<dom::Element> style = document.create_element_ns(dom::kSvgNamespace, "style");
        style->set_text_content(rules_for_media(sheet->rules(), media, true).text());
        before = root->insert_before(style, before == nullptr ? root->first_child() : before)->next_sibling();
    }
    instruction.parent()->remove_child(&instruction);
    return true;
}

} // namespace

bool mentions(std::string_view text, std::string_view word) {
    // A look at every document drawn, some twenty words long: each word's first letter is found by the
    // library's fast search, in both of its cases, and only there is the rest compared.
    if (word.empty())
        return true;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    auto rest_matches = [&](std::size_t at) {
        if (text.size() - at < word.size())
            return false;
        for (std::size_t i = 1; i < word.size(); ++i)
            if (lower(text[at + i]) != word[i])
                return false;
        return true;
    };
    const char small = word.front(), capital = upper(small);
    std::size_t at_small = text.find(small), at_capital = capital == small ? text.npos : text.find(capital);
    while (at_small != text.npos || at_capital != text.npos) {
        if (at_small < at_capital) {
            if (rest_matches(at_small))
                return true;
            at_small = text.find(small, at_small + 1);
        } else {
            if (rest_matches(at_capital))
                return true;
            at_capital = text.find(capital, at_capital + 1);
        }
    }
    return false;
}

bool may_have_media(std::string_view svg) {
    return mentions(svg, "media") || mentions(svg, "@supports") || mentions(svg, "@import") ||
           mentions(svg, "xml-stylesheet");
}

bool styles_for_media(dom::Document& document, bool print) {
    css::MediaEnvironment media = css::media_environment(&document);
    media.print = print;
    const std::string folder = engine_folder(document.base_uri());
    // The nodes first, as the changes take text nodes and instructions out of the tree.
    std::vector<std::shared_ptr<dom::Node>> nodes;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (node->node_type() == dom::NodeType::Element ||
            (node->node_type() == dom::NodeType::ProcessingInstruction && node->parent() == &document))
            nodes.push_back(node->shared());
    bool changed = false;
    dom::Node* before = nullptr; // where the next linked sheet's style element goes
    for (const std::shared_ptr<dom::Node>& node : nodes)
        if (auto* element = dynamic_cast<dom::Element*>(node.get()))
            changed |= resolve_style_element(*element, media, folder);
        else
            changed |= resolve_linked_sheet(document, *node, before, media, folder);
    return changed;
}

} // namespace pexalo::standin::rendering
