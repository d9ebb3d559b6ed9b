/*
 * Rewrites the colours held in a map of computed values as rgb() or rgba() text, in place.
 * resolve_colors takes the listed properties in turn and passes each value to resolved, which
 * splits it into component values and swaps those that name a colour, leaving the rest as text.
 * color_of turns one component into bytes and rgb_text writes them out. The parent's map has to be
 * resolved first, since its `color` is pasted in without being parsed again.
 */
#include "standin/css/computed_colors.h"

#include "standin/css/syntax.h"
#include "standin/css/values.h"

#include <cmath>
#include <optional>

namespace pexalo::standin::css {

namespace {

// The properties whose values hold colours, `color` first: the others may name it as currentcolor.
constexpr std::string_view kColorProperties[] = {"color",
                                                 "background-color",
                                                 "border-top-color",
                                                 "border-right-color",
                                                 "border-bottom-color",
                                                 "border-left-color",
                                                 "outline-color",
                                                 "fill",
                                                 "stroke",
                                                 "stop-color",
                                                 "flood-color",
                                                 "lighting-color",
                                                 "text-shadow"};

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The colour a component value names, if it names one.
std::optional<Rgba> color_of(const std::string& text) {
    std::shared_ptr<CssValue> v = CssValue::parse(text);
    if (!v || v->value_type() != unit::PrimitiveValue)
        return std::nullopt;
    if (v->primitive_type() == unit::Ident) {
        std::string name = ascii_lower(v->get_string());
        if (name == "transparent")
            return Rgba{0, 0, 0, 0};
        // named_color fills in only red, green and blue, so the alpha starts out opaque; this is
        // also why `transparent` is answered earlier.
        Rgba c{0, 0, 0, 255};
        if (named_color(name, c.r, c.g, c.b))
            return c;
        return std::nullopt;
    }
    if (v->primitive_type() != unit::RgbColor)
        return std::nullopt;
    Rgba c{};
    v->color()->to_bytes(c.r, c.g, c.b, c.a);
    return c;
}

// The value with each colour in it resolved; `current` is what currentcolor stands for.
std::string resolved(const std::string& value, const std::string& current) {
    Parser parser(value);
    Components values = trim(parser.component_values());
    std::string out;
    for (const ComponentValue& cv : values) {
        if (cv.is_whitespace()) {
            out += ' ';
            continue;
        }
        std::string text = serialize(parser.source(), cv);
        if (cv.is(TokenType::Ident) && iequals(cv.token.value, "currentcolor"))
            out += current;
        else if (std::optional<Rgba> c = color_of(text))
            out += rgb_text(c->r, c->g, c->b, c->a);
        else
            out += text;
    }
    return out;
}

} // namespace

std::string rgb_text(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::string text = std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b);
    if (a == 255)
        return "rgb(" + text + ")";
    return "rgba(" + text + ", " + format_number(alpha_of_byte(a)) + ")";
}

void resolve_colors(ComputedValues& own, const ComputedValues* parent) {
    const std::string black = rgb_text(0, 0, 0, 255);
    // With no parent, `color: currentcolor` comes out as rgb(0, 0, 0).
    std::string inherited = parent ? parent->at("color") : black;
    for (std::string_view name : kColorProperties) {
        auto it = own.find(name);
        // `color` is already rewritten when later names read it, so the table's order matters. A
        // map holding one of those names must hold `color` too, or at() throws.
        if (it == own.end())
            continue;
        // currentcolor in `color` itself is the inherited colour.
        it->second = resolved(it->second, name == "color" ? inherited : own.at("color"));
    }
}

} // namespace pexalo::standin::css
