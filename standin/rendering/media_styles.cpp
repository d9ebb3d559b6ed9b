#include "standin/rendering/media_styles.h"

#include "standin/css/sheets.h"
#include "standin/css/tokenizer.h"
#include "standin/dom/element.h"
#include "standin/dom/xml_io.h"
#include "standin/runtime/errors.h"

#include <algorithm>
#include <cctype>

namespace pexalo::standin::rendering {

namespace {

// Whether the text may hold anything the drawing engine would read otherwise than the cascade: a rule or
// an @import with media, an @supports, or a media attribute. Most documents hold none and are drawn as
// they are, unparsed.
bool may_have_media(std::string_view svg) {
    return mentions(svg, "media") || mentions(svg, "@supports") || mentions(svg, "@import");
}

void append_rules(std::string& out, const std::vector<css::RulePtr>& rules,
                  const css::MediaEnvironment& media) {
    for (const css::RulePtr& rule : rules) {
        switch (rule->kind()) {
        case css::rule_type::Media: {
            auto& group = static_cast<const css::GroupRule&>(*rule);
            if (group.media()->matches(media))
                append_rules(out, group.rules(), media);
            continue;
        }
        case css::rule_type::Supports: // the cascade takes every condition to hold
            append_rules(out, static_cast<const css::GroupRule&>(*rule).rules(), media);
            continue;
        case css::rule_type::Import: {
            auto& import = static_cast<const css::ImportRule&>(*rule);
            if (import.media()->media().empty())
                out += rule->css_text();
            else if (import.media()->matches(media))
                out += "@import url(" + css::serialize_string(import.href()) + ");";
            else
                continue;
            break;
        }
        default:
            out += rule->css_text();
        }
        out += '\n';
    }
}

// Writes a style element's rules for the media, or empties it when its own media don't apply. True when
// anything changed.
bool resolve_style_element(dom::Element& element, const css::MediaEnvironment& media) {
    std::shared_ptr<css::StyleSheet> sheet =
        css::sheet_of(std::static_pointer_cast<dom::Element>(element.shared()));
    if (!sheet)
        return false;
    std::string text;
    if (sheet->media()->matches(media))
        append_rules(text, sheet->rules(), media);
    bool had_media = element.remove_attribute("media");
    if (!had_media && text == sheet->stored_text())
        return false;
    element.set_text_content(text);
    return true;
}

// Drops a linking instruction whose media don't apply.
bool resolve_linked_sheet(dom::Node& instruction, const css::MediaEnvironment& media) {
    std::shared_ptr<css::StyleSheet> sheet = css::linked_sheet(instruction.shared());
    if (!sheet || sheet->media()->matches(media))
        return false;
    instruction.parent()->remove_child(&instruction);
    return true;
}

} // namespace

bool mentions(std::string_view text, std::string_view word) {
    auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

std::optional<std::string> styles_for_media(std::string_view svg, const std::string& base, bool print) {
    if (!may_have_media(svg) || (svg.size() >= 2 && svg[0] == '\x1f' && svg[1] == '\x8b'))
        return std::nullopt;
    const dom::LibraryEdits edits; // a style inside an entity's replacement is resolved as any other
    std::shared_ptr<dom::Document> document;
    try {
        document = dom::parse_document(svg, base);
    } catch (const ManagedError&) {
        return std::nullopt;
    }
    css::MediaEnvironment media = css::media_environment(document.get());
    media.print = print;
    // The nodes first, as the changes take text nodes and instructions out of the tree.
    std::vector<std::shared_ptr<dom::Node>> nodes;
    for (dom::Node* node = document->first_child(); node != nullptr;
         node = node->next_in_tree(document.get()))
        if (node->node_type() == dom::NodeType::Element ||
            (node->node_type() == dom::NodeType::ProcessingInstruction && node->parent() == document.get()))
            nodes.push_back(node->shared());
    bool changed = false;
    for (const std::shared_ptr<dom::Node>& node : nodes)
        if (auto* element = dynamic_cast<dom::Element*>(node.get()))
            changed |= resolve_style_element(*element, media);
        else
            changed |= resolve_linked_sheet(*node, media);
    if (!changed)
        return std::nullopt;
    return dom::serialize(*document, true);
}

} // namespace pexalo::standin::rendering
