#include "standin/css/length_units.h"
#include "standin/css/media_queries.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/svg/values.h"

namespace pexalo::standin::css {

namespace {

// A positive length in absolute units, or a number of user units, which are pixels at the outermost
// element; null for percentages and the rest.
std::optional<double> attribute_px(const dom::Element& svg, const char* name) {
    const std::string* text = svg.attribute_ns("", name);
    if (text == nullptr)
        return std::nullopt;
    std::optional<Token> only;
    for (const Token& t : tokenize(preprocess(*text))) {
        if (t.is(TokenType::Whitespace) || t.is(TokenType::EndOfFile))
            continue;
        if (only)
            return std::nullopt;
        only = t;
    }
    std::optional<double> px;
    if (only && only->is(TokenType::Number))
        px = only->number;
    else if (only && only->is(TokenType::Dimension))
        if (std::optional<double> factor = px_per_unit(only->value))
            px = only->number * *factor;
    return px && *px > 0 ? px : std::nullopt;
}

// The width and height of a view box, when it has one of a positive size.
std::optional<std::pair<double, double>> view_box_size(const dom::Element& svg) {
    const std::string* text = svg.attribute_ns("", "viewBox");
    if (text == nullptr)
        return std::nullopt;
    try {
        svg::Rect box = svg::parse_view_box(*text);
        if (box.width > 0 && box.height > 0)
            return std::make_pair(box.width, box.height);
    } catch (const ManagedError&) {
    }
    return std::nullopt;
}

} // namespace

MediaEnvironment media_environment(const dom::Document* document) {
    const dom::Element* svg = document ? document->document_element() : nullptr;
    if (svg == nullptr || svg->namespace_uri() != dom::kSvgNamespace || svg->local_name() != "svg")
        return {};
    MediaEnvironment env{attribute_px(*svg, "width"), attribute_px(*svg, "height")};
    if (std::optional<std::pair<double, double>> box = view_box_size(*svg)) {
        const auto [w, h] = *box;
        if (!env.width && !env.height)
            env = {w, h};
        else if (!env.height)
            env.height = *env.width * h / w;
        else if (!env.width)
            env.width = *env.height * w / h;
    }
    return env;
}

} // namespace pexalo::standin::css
