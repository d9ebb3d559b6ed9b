#include "standin/rendering/sheet_rules.h"

#include "standin/dom/xml_io.h"
#include "standin/url/url.h"

namespace pexalo::standin::rendering {

namespace {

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

} // namespace

std::shared_ptr<dom::Document> parse_for_drawing(std::string_view svg, const std::string& base, bool text) {
    const std::string path = url::local_path(base);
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
