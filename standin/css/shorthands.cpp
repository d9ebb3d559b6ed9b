/*
 * Expands a shorthand declaration into name and value pairs for its longhands. expand_shorthand
 * picks a branch by property name and passes the value, mostly split into top-level parts, to a
 * helper for that shape: four sides, a width, style and colour line, background, list-style or
 * font. All helpers but the one for four sides start from initial values, overwrite what the value
 * gives, and return false when it does not fit. Whatever no branch accepts comes back as a single
 * pair of the original name and value, so the result is never empty.
 */
#include "standin/css/shorthands.h"

#include "standin/css/properties.h"
#include "standin/css/syntax.h"
#include "standin/css/values.h"

#include <algorithm>
#include <array>

namespace pexalo::standin::css {

namespace {

// The order matters: box pairs entry i with column i of its index table.
const char* const kSides[] = {"top", "right", "bottom", "left"};

// The value's top-level parts, each as text; empty when a part is a comma (lists don't fit these shorthands).
std::vector<std::string> parts_of(const std::string& value) {
    Parser parser(value);
    Components values = trim(parser.component_values());
    std::vector<std::string> parts;
    // Whitespace is dropped, but a top-level comma stays as a "," part that callers look for.
    // Commas inside a function such as rgb(1, 2, 3) belong to that one part.
    for (const ComponentValue& cv : values)
        if (!cv.is_whitespace())
            parts.push_back(serialize(parser.source(), cv));
    return parts;
}

bool one_of(const std::string& v, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return iequals(v, w); });
}

bool is_border_style(const std::string& v) {
    return one_of(
        v, {"none", "hidden", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"});
}

// A bare number counts only when it is zero, so `0` is a length and `10` is not.
bool is_length(const std::string& v) {
    Parser p(v);
    Components c = trim(p.component_values());
    return c.size() == 1 &&
           (c[0].is(TokenType::Dimension) || (c[0].is(TokenType::Number) && c[0].token.number == 0));
}

// width, style and colour in any order, each at most once.
bool line_parts(const std::string& value, std::array<std::string, 3>& out) {
    // Indexed as width, style, colour; expand_shorthand appends its name suffixes in the same
    // order.
    out = {"medium", "none", "currentcolor"};
    bool seen[3] = {false, false, false};
    for (const std::string& p : parts_of(value)) {
        // Colour is the fallback for a part that is neither a style nor a width. `solid 1px red`
        // fills slots 1, 0 and 2, while `1px 2px` hits slot 0 twice and fails.
        int slot = is_border_style(p) ? 1 : (one_of(p, {"thin", "medium", "thick"}) || is_length(p)) ? 0 : 2;
        if (seen[slot] || p == ",")
            return false;
        seen[slot] = true;
        out[std::size_t(slot)] = p;
    }
    return true;
}

// Needs one to four parts; the callers check this, since the count picks the table row and the
// row's entries index into the parts.
Longhands box(const std::string& prefix, const std::string& suffix, const std::vector<std::string>& parts) {
    // Row n says which of n parts each side takes. With three parts, `1px 2px 3px`, row 3 gives
    // top 1px, right 2px, bottom 3px and left 2px again.
    static constexpr int kFrom[5][4] = {{0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    Longhands out;
    for (int i = 0; i < 4; ++i)
        out.emplace_back(prefix + kSides[i] + suffix, parts[std::size_t(kFrom[parts.size()][i])]);
    return out;
}

bool is_url(const std::string& v) {
    return v.size() > 4 && iequals(std::string_view(v).substr(0, 4), "url(");
}

bool is_color(const std::string& v) {
    std::uint8_t r, g, b;
    if (v.empty())
        return false;
    // Only the result of the name lookup matters here; the channels it fills in are dropped.
    if (v[0] == '#' || one_of(v, {"transparent", "currentcolor"}) || named_color(ascii_lower(v), r, g, b))
        return true;
    // For a functional colour only the name before the parenthesis is compared; the arguments are
    // not examined.
    const std::size_t open = v.find('(');
    return open != std::string::npos &&
           one_of(v.substr(0, open), {"rgb", "rgba", "hsl", "hsla", "hwb", "lab", "lch", "color"});
}

bool is_position_part(const std::string& v) {
    if (one_of(v, {"left", "right", "top", "bottom", "center"}) || is_length(v))
        return true;
    Parser p(v);
    Components c = trim(p.component_values());
    return c.size() == 1 && c[0].is(TokenType::Percentage);
}

// color, image, repeat, attachment and position in any order, each at most once; the position's one to
// four parts stand together.
bool background(const std::vector<std::string>& parts, Longhands& out) {
    // Slots hold initial values in the order of kNames below, so both lists must change together.
    std::string slots[5] = {"transparent", "none", "repeat", "scroll", "0% 0%"};
    bool seen[5] = {false, false, false, false, false};
    std::vector<std::string> position;
    bool position_ended = false;
    for (const std::string& p : parts) {
        int slot = -1;
        // Position parts are gathered apart from the other slots because several of them make up
        // one value.
        if (is_position_part(p)) {
            if (position_ended || position.size() == 4)
                return false;
            position.push_back(p);
            continue;
        }
        // Any other part after a position part closes the run. In `left red top`, `red` closes it
        // and `top` then fails the value.
        position_ended = !position.empty();
        if (one_of(p, {"none"}) || is_url(p))
            slot = 1;
        else if (one_of(p, {"repeat", "repeat-x", "repeat-y", "no-repeat", "space", "round"}))
            slot = 2;
        else if (one_of(p, {"scroll", "fixed", "local"}))
            slot = 3;
        else if (is_color(p))
            slot = 0;
        // A part that no test claims keeps slot at -1; it fails the whole value, as does a second
        // part for the same slot.
        if (slot < 0 || seen[slot])
            return false;
        seen[slot] = true;
        slots[slot] = p;
    }
    if (!position.empty()) {
        slots[4] = position[0];
        for (std::size_t i = 1; i < position.size(); ++i)
            slots[4] += " " + position[i];
    }
    const char* const kNames[] = {"background-color", "background-image", "background-repeat",
                                  "background-attachment", "background-position"};
    // The output is written only once every part has been accepted, so a failed call leaves it
    // untouched.
    for (int i = 0; i < 5; ++i)
        out.emplace_back(kNames[i], slots[i]);
    return true;
}

// type, position and image in any order; `none` sets whichever of type and image is not given otherwise.
bool list_style(const std::vector<std::string>& parts, Longhands& out) {
    // An empty string marks a slot as not given, which both the duplicate check and the sharing
    // out of `none` rely on.
    std::string type, position, image;
    int nones = 0;
    for (const std::string& p : parts) {
        std::string& slot = one_of(p, {"inside", "outside"}) ? position : is_url(p) ? image : type;
        // Whether `none` means the type or the image depends on the parts still to come, so it is
        // only counted here.
        if (one_of(p, {"none"})) {
            ++nones;
            continue;
        }
        Parser parser(p);
        Components c = trim(parser.component_values());
        const bool word = c.size() == 1 && c[0].is(TokenType::Ident);
        // Comparing addresses tells which slot was chosen. Since type is the fallback, it takes
        // only a single identifier, which keeps out numbers and unknown functions.
        if (!slot.empty() || (&slot == &type && !word))
            return false;
        slot = p;
    }
    // Each `none` needs a free slot. `none square` leaves image free and passes; `none square
    // url(x)` has one `none` and no free slot, so it fails.
    if (nones > int(type.empty()) + int(image.empty()))
        return false;
    // Type takes the first `none`; image gets one only if some are left, either because type was
    // given or because there were two.
    if (nones > 0 && type.empty()) {
        type = "none";
        --nones;
    }
    if (nones > 0)
        image = "none";
    out = {{"list-style-type", type.empty() ? "disc" : type},
           {"list-style-position", position.empty() ? "outside" : position},
           {"list-style-image", image.empty() ? "none" : image}};
    return true;
}

// Works on components instead of split parts because the family list needs its commas and spacing.
// `italic 12px/1.5 Arial, serif` gives style italic, size 12px, line height 1.5, and the rest as
// the family.
bool font(const std::string& value, Longhands& out) {
    Parser parser(value);
    Components values = trim(parser.component_values());
    std::string style = "normal", variant = "normal", weight = "normal", stretch = "normal";
    std::size_t i = 0;
    auto text = [&](const ComponentValue& cv) { return serialize(parser.source(), cv); };
    // Keywords before the size may come in any order. The first component that is none of them
    // ends the loop and must be the size, with i left pointing at it.
    for (; i < values.size(); ++i) {
        const ComponentValue& cv = values[i];
        if (cv.is_whitespace())
            continue;
        std::string t = text(cv);
        // `normal` could belong to any of the four leading properties, and all of them already
        // start as normal, so it is skipped.
        if (one_of(t, {"normal"}))
            continue;
        if (one_of(t, {"italic", "oblique"}))
            style = t;
        else if (one_of(t, {"small-caps"}))
            variant = t;
        else if (one_of(t, {"bold", "bolder", "lighter"}) ||
                 (cv.is(TokenType::Number) && cv.token.integer && cv.token.number >= 1 &&
                  cv.token.number <= 1000))
            weight = t;
        else if (one_of(t, {"ultra-condensed", "extra-condensed", "condensed", "semi-condensed",
                            "semi-expanded", "expanded", "extra-expanded", "ultra-expanded"}))
            stretch = t;
        else
            break;
    }
    // Only leading keywords were found, so the required size is missing.
    if (i == values.size())
        return false;
    std::string size = text(values[i]);
    bool size_ok = values[i].is(TokenType::Dimension) || values[i].is(TokenType::Percentage) ||
                   one_of(size, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
                                 "xxx-large", "larger", "smaller"});
    if (!size_ok)
        return false;
    ++i;
    std::string line_height = "normal";
    // j looks ahead past whitespace for a slash. If there is none, i stays just after the size and
    // the family starts there.
    std::size_t j = i;
    while (j < values.size() && values[j].is_whitespace())
        ++j;
    if (j < values.size() && values[j].is_delim('/')) {
        ++j;
        while (j < values.size() && values[j].is_whitespace())
            ++j;
        if (j == values.size())
            return false;
        line_height = text(values[j]);
        i = j + 1;
    }
    std::string family =
        serialize(parser.source(), Components(values.begin() + std::ptrdiff_t(i), values.end()));
    if (family.empty())
        return false;
    out = {{"font-style", style},     {"font-variant", variant}, {"font-weight", weight},
           {"font-stretch", stretch}, {"font-size", size},       {"line-height", line_height},
           {"font-family", family}};
    return true;
}

} // namespace

Longhands expand_shorthand(const std::string& name, const std::string& value) {
    Longhands out;
    std::vector<std::string_view> simple = longhands_of(name);
    bool wide = iequals(value, "inherit") || iequals(value, "initial") || iequals(value, "unset");
    // A CSS-wide keyword applies to each longhand unchanged. The border and font branches test for
    // it again, for names that longhands_of returns nothing for.
    if (wide && !simple.empty()) {
        for (std::string_view l : simple)
            out.emplace_back(std::string(l), value);
        return out;
    }
    std::vector<std::string> parts = parts_of(value);
    bool commas = std::find(parts.begin(), parts.end(), ",") != parts.end();
    if (name == "margin" || name == "padding") {
        if (!parts.empty() && parts.size() <= 4 && !commas)
            return box(name + "-", "", parts);
    } else if (name == "border-width" || name == "border-style" || name == "border-color") {
        // The suffix keeps its hyphen: `border-width` gives `-width`, and box builds names such as
        // `border-top-width`.
        if (!parts.empty() && parts.size() <= 4 && !commas)
            return box("border-", name.substr(6), parts);
    } else if (name == "border" || name == "outline" ||
               (name.rfind("border-", 0) == 0 &&
                std::find(std::begin(kSides), std::end(kSides), name.substr(7)) != std::end(kSides))) {
        std::array<std::string, 3> line;
        if (wide)
            line = {value, value, value};
        else if (!line_parts(value, line))
            return {{name, value}};
        const char* const kParts[] = {"-width", "-style", "-color"};
        if (name == "outline") {
            for (int k = 0; k < 3; ++k)
                out.emplace_back(std::string("outline") + kParts[k], line[std::size_t(k)]);
            return out;
        }
        // The test for plain `border` must come first: that name has six characters, and substr(7)
        // on it would throw.
        for (const char* side : kSides)
            if (name == "border" || name.substr(7) == side)
                for (int k = 0; k < 3; ++k)
                    out.emplace_back(std::string("border-") + side + kParts[k], line[std::size_t(k)]);
        return out;
    } else if (name == "font") {
        if (wide) {
            for (const char* l : {"font-style", "font-variant", "font-weight", "font-stretch", "font-size",
                                  "line-height", "font-family"})
                out.emplace_back(l, value);
            return out;
        }
        // On failure control falls through to the final return, which hands back the unexpanded
        // declaration.
        if (font(value, out))
            return out;
    } else if (name == "background" || name == "list-style") {
        if (!parts.empty() && !commas &&
            (name == "background" ? background(parts, out) : list_style(parts, out)))
            return out;
    } else if (simple.size() == 3) { // marker
        for (std::string_view l : simple)
            out.emplace_back(std::string(l), value);
        return out;
    } else if (simple.size() == 2 && !parts.empty() && parts.size() <= 2 && !commas) { // cue, pause
        // With a single part, front and back are the same, so both longhands get it.
        out.emplace_back(std::string(simple[0]), parts[0]);
        out.emplace_back(std::string(simple[1]), parts.back());
        return out;
    }
    return {{name, value}};
}

} // namespace pexalo::standin::css
