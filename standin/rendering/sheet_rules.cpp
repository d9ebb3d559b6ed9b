/*
 * Walks the rules of a sheet down through the groups and imports that apply, and rewrites the
 * addresses in a rule's text for use outside its sheet. The walk recurses with the same two
 * callbacks at each level, so the caller sees one flat run of rules. The rewriting works on tokens
 * rather than raw characters, so a "url(" inside a string or a comment is left alone.
 */
#include "standin/rendering/sheet_rules.h"

#include "standin/css/tokenizer.h"
#include "standin/dom/xml_io.h"
#include "standin/rendering/engine_files.h"
#include "standin/url/url.h"

#include <optional>
#include <utility>

namespace pexalo::standin::rendering {

namespace {

// Counts groups and imports together. The rules handed in are at depth 0, so 32 levels below them
// are walked and a 33rd is passed over without an error, which also ends imports that lead back to
// a sheet being walked.
constexpr int kMaxNesting = 32;

void walk(const std::vector<css::RulePtr>& rules, const css::MediaEnvironment& media,
          const std::function<bool(const css::ImportRule&)>& take_in,
          const std::function<void(const css::CssRule&)>& visit, int depth) {
    if (depth > kMaxNesting)
        return;
    for (const css::RulePtr& rule : rules) {
        switch (rule->kind()) {
        case css::rule_type::Media: {
            auto& group = static_cast<const css::GroupRule&>(*rule);
            if (group.media()->matches(media))
                walk(group.rules(), media, take_in, visit, depth + 1);
            break;
        }
        case css::rule_type::Supports: {
            auto& group = static_cast<const css::GroupRule&>(*rule);
            if (group.supported())
                walk(group.rules(), media, take_in, visit, depth + 1);
            break;
        }
        case css::rule_type::Import: {
            auto& import = static_cast<const css::ImportRule&>(*rule);
            if (!import.media()->matches(media))
                break;
            // The callback is asked only when the media match and the sheet is there, so an import
            // without a sheet is visited itself, just as a declined one is.
            if (import.style_sheet() && take_in(import))
                walk(import.style_sheet()->rules(), media, take_in, visit, depth + 1);
            else
                visit(import);
            break;
        }
        default:
            visit(*rule);
        }
    }
}

// The address that the url() at `tokens[i]` writes, and the index of its last token: a url token, or the
// url function around one string. Nothing for any other token.
std::optional<std::pair<std::string, std::size_t>> url_at(const std::vector<css::Token>& tokens,
                                                          std::size_t i) {
    if (tokens[i].is(css::TokenType::Url))
        return std::pair(tokens[i].value, i);
    if (!tokens[i].is(css::TokenType::Function) || !css::iequals(tokens[i].value, "url"))
        return std::nullopt;
    // There is no bounds check, so the token list must end in a token that is not whitespace.
    auto skip_space = [&tokens](std::size_t at) {
        while (tokens[at].is(css::TokenType::Whitespace))
            ++at;
        return at;
    };
    const std::size_t string = skip_space(i + 1);
    if (!tokens[string].is(css::TokenType::String))
        return std::nullopt;
    const std::size_t close = skip_space(string + 1);
    if (!tokens[close].is(css::TokenType::RightParen))
        return std::nullopt;
    return std::pair(tokens[string].value, close);
}

} // namespace

std::string with_absolute_addresses(std::string text, const css::CssRule& rule) {
    const std::shared_ptr<css::StyleSheet> sheet = rule.parent_sheet();
    if (!sheet || sheet->href().empty() || text.find('(') == std::string::npos)
        return text;
    const std::optional<url::UrlRecord> base = url::parse(sheet->href());
    if (!base)
        return text;
    // Token offsets count in the preprocessed text, whose length may differ from the original's
    // (CSS makes one newline of a CR LF pair), so the slices below are cut from it.
    const std::string preprocessed = css::preprocess(text);
    const std::vector<css::Token> tokens = css::tokenize(preprocessed);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const std::optional<std::pair<std::string, std::size_t>> address = url_at(tokens, i);
        if (!address)
            continue;
        const std::size_t begin = tokens[i].begin;
        // Moves to the last token of the url(), so that the loop goes on after it on each path and
        // tokens[i].end below is the end of the whole.
        i = address->second;
        if (address->first.empty() || address->first[0] == '#')
            continue;
        const std::optional<url::UrlRecord> target = url::parse(address->first, &*base);
        if (!target)
            continue;
        // In "src: url(a.png) x" the url() spans 5 to 15: the first 5 characters are copied, the
        // absolute form is written and copied becomes 15, which leaves " x" to the append after
        // the loop.
        out.append(preprocessed, copied, begin - copied);
        out += "url(" + css::serialize_string(target->href()) + ")";
        copied = tokens[i].end;
    }
    // Still 0 only when nothing was replaced, as a token's end lies past 0; the caller then gets
    // its text back without the preprocessing.
    if (copied == 0)
        return text;
    out.append(preprocessed, copied);
    return out;
}

std::shared_ptr<dom::Document> parse_for_drawing(std::string_view svg, const std::string& base, bool text) {
    const std::string path = base_path(base);
    const std::string url = path.empty() || base.rfind("file:", 0) == 0 ? base : url::file_url(path);
    return text ? dom::parse_text(svg, url) : dom::parse_document(svg, url);
}

bool sheet_applies(const css::StyleSheet& sheet, const css::MediaEnvironment& media) {
    return !sheet.disabled() && sheet.media()->matches(media);
}

void for_each_rule(const std::vector<css::RulePtr>& rules, const css::MediaEnvironment& media,
                   const std::function<bool(const css::ImportRule&)>& take_in,
                   const std::function<void(const css::CssRule&)>& visit) {
    walk(rules, media, take_in, visit, 0);
}

} // namespace pexalo::standin::rendering
