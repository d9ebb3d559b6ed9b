#include "standin/rendering/page_rules.h"

#include "standin/css/length_units.h"
#include "standin/css/sheets.h"
#include "standin/css/shorthands.h"
#include "standin/rendering/sheet_rules.h"
#include "standin/runtime/errors.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace pexalo::standin::rendering {

namespace {

// A declaration of a rule that applies to the page, with what orders it in the cascade.
struct PageDeclaration {
    bool important;
    int first, side; // the counts of :first and of :left or :right in the rule's selector
    std::size_t order;
    std::string name, value;
};

// Whether a page selector selects the page, and its specificity. A named page selects nothing: no
// element of an SVG document is laid out on one.
bool selects(const std::string& head, int index, int& first, int& side) {
    std::vector<css::Token> tokens = css::tokenize(css::preprocess(head));
    first = side = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const css::Token& t = tokens[i];
        if (t.is(css::TokenType::Whitespace) || t.is(css::TokenType::EndOfFile))
            continue;
        if (!t.is(css::TokenType::Colon) || i + 1 >= tokens.size() ||
            !tokens[i + 1].is(css::TokenType::Ident))
            return false;
        const std::string& pseudo = tokens[++i].value;
        // Pages count from 1 in print: the first is a right page.
        if (css::iequals(pseudo, "first") && index == 0)
            ++first;
        else if ((css::iequals(pseudo, "left") && index % 2 == 1) ||
                 (css::iequals(pseudo, "right") && index % 2 == 0))
            ++side;
        else
            return false; // another page, :blank, or no page selector
    }
    return true;
}

// The declarations of the @page rules that select the page, in order, from every sheet imported for the
// media.
void collect(std::vector<PageDeclaration>& out, const std::vector<css::RulePtr>& rules,
             const css::MediaEnvironment& media, int index) {
    for_each_rule(
        rules, media, [](const css::ImportRule&) { return true; },
        [&](const css::CssRule& rule) {
            if (rule.kind() != css::rule_type::Page)
                return;
            auto& page = static_cast<const css::BlockRule&>(rule);
            int first = 0, side = 0;
            if (!selects(page.head(), index, first, side))
                return;
            for (const css::PropertyEntry& e : page.style()->block().entries())
                for (auto& [name, value] : css::expand_shorthand(e.name, e.value))
                    out.push_back({e.important, first, side, out.size(), name, value});
        });
}

std::vector<css::Token> value_tokens(const std::string& value) {
    std::vector<css::Token> tokens;
    for (css::Token& t : css::tokenize(css::preprocess(value)))
        if (!t.is(css::TokenType::Whitespace) && !t.is(css::TokenType::EndOfFile))
            tokens.push_back(std::move(t));
    return tokens;
}

// A length in px; a percentage of `whole` where there is one.
std::optional<double> length(const css::Token& t, std::optional<double> whole = std::nullopt) {
    std::optional<double> px;
    if (t.is(css::TokenType::Number) && t.number == 0)
        px = 0;
    else if (t.is(css::TokenType::Dimension))
        if (std::optional<double> factor = css::px_per_unit(t.value))
            px = t.number * *factor;
    if (t.is(css::TokenType::Percentage) && whole)
        px = *whole * t.number / 100;
    if (px && !std::isfinite(*px))
        return std::nullopt;
    return px;
}

// The named page sizes of CSS, portrait, in millimetres (inches for the last three).
std::optional<std::pair<double, double>> named_size(const std::string& name) {
    static constexpr std::tuple<std::string_view, double, double, bool> kSizes[] = {
        {"A5", 148, 210, false},     {"A4", 210, 297, false},   {"A3", 297, 420, false},
        {"B5", 176, 250, false},     {"B4", 250, 353, false},   {"JIS-B5", 182, 257, false},
        {"JIS-B4", 257, 364, false}, {"letter", 8.5, 11, true}, {"legal", 8.5, 14, true},
        {"ledger", 11, 17, true}};
    for (const auto& [keyword, w, h, inches] : kSizes)
        if (css::iequals(name, keyword)) {
            double unit = inches ? 96 : 96 / 25.4;
            return std::make_pair(w * unit, h * unit);
        }
    return std::nullopt;
}

// Applies a `size` value to the box; a value that is not one is ignored.
void apply_size(PageBox& box, const std::string& value) {
    std::vector<css::Token> tokens = value_tokens(value);
    if (tokens.empty() || tokens.size() > 2)
        return;
    std::optional<double> a = length(tokens[0]), b = tokens.size() == 2 ? length(tokens[1]) : a;
    if (a && b) {
        if (*a > 0 && *b > 0) {
            box.width = *a;
            box.height = *b;
        }
        return;
    }
    std::optional<std::pair<double, double>> size;
    int orientation = 0; // 1 portrait, 2 landscape
    for (const css::Token& t : tokens) {
        if (!t.is(css::TokenType::Ident))
            return;
        if (css::iequals(t.value, "auto") && tokens.size() == 1)
            return; // the size of the page set-up stands
        if (css::iequals(t.value, "portrait") || css::iequals(t.value, "landscape")) {
            if (orientation != 0)
                return;
            orientation = css::iequals(t.value, "portrait") ? 1 : 2;
        } else if (std::optional<std::pair<double, double>> named = named_size(t.value); named && !size) {
            size = named;
        } else {
            return;
        }
    }
    double w = size ? size->first : box.width, h = size ? size->second : box.height;
    if ((orientation == 2 && w < h) || (orientation == 1 && w > h))
        std::swap(w, h);
    box.width = w;
    box.height = h;
}

void apply_margin(PageBox& box, const std::string& name, const std::string& value) {
    std::vector<css::Token> tokens = value_tokens(value);
    if (tokens.size() != 1)
        return;
    const bool across = name == "margin-left" || name == "margin-right";
    std::optional<double> whole;
    if (box.has_size())
        whole = across ? box.width : box.height;
    std::optional<double> px = tokens[0].is(css::TokenType::Ident) && css::iequals(tokens[0].value, "auto")
                                   ? 0.0 // an automatic margin is none, as in the page set-up
                                   : length(tokens[0], whole);
    if (!px || *px < 0)
        return; // no room taken from the page: a page's margins are never negative
    double& side = name == "margin-left"    ? box.left
                   : name == "margin-right" ? box.right
                   : name == "margin-top"   ? box.top
                                            : box.bottom;
    side = *px;
}

} // namespace

PageBox with_page_rules(PageBox box, std::string_view svg, const std::string& base, bool text, int index,
                        bool print) {
    std::shared_ptr<dom::Document> document;
    try {
        document = parse_for_drawing(svg, base, text);
    } catch (const ManagedError&) {
        return box;
    }
    css::MediaEnvironment media = css::media_environment(document.get());
    media.print = print;
    std::vector<PageDeclaration> declarations;
    for (const std::shared_ptr<css::StyleSheet>& sheet : css::document_sheets(*document))
        if (sheet_applies(*sheet, media))
            collect(declarations, sheet->rules(), media, index);
    std::stable_sort(declarations.begin(), declarations.end(), [](const auto& a, const auto& b) {
        return std::tie(a.important, a.first, a.side, a.order) <
               std::tie(b.important, b.first, b.side, b.order);
    });
    // The size first, as the margins' percentages refer to it.
    for (const PageDeclaration& d : declarations)
        if (d.name == "size")
            apply_size(box, d.value);
    for (const PageDeclaration& d : declarations)
        if (d.name.rfind("margin-", 0) == 0)
            apply_margin(box, d.name, d.value);
    return box;
}

} // namespace pexalo::standin::rendering
