/*
 * Builds the table of known CSS and SVG properties, expands shorthands into their longhands, and
 * checks numbers against the least value a property allows. The property table merges the CSS 2
 * row macro of the header with the SVG rows kept here, and marks which rows an SVG attribute may
 * also set. The property table and the shorthand table are each built on first use and not changed
 * afterwards. The range check stands apart from both: it has its own table of minimums and reads
 * the value as tokens.
 */
#include "standin/css/properties.h"

#include "standin/css/tokenizer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>

namespace pexalo::standin::css {

namespace {

// Presentation attributes of SVG that are also CSS 2 properties.
constexpr std::string_view kSharedPresentation[] = {
    "clip",         "color",       "cursor",           "direction",    "display",
    "font-family",  "font-size",   "font-size-adjust", "font-stretch", "font-style",
    "font-variant", "font-weight", "letter-spacing",   "overflow",     "text-decoration",
    "unicode-bidi", "visibility",  "word-spacing"};

// Holds what an SVG row has to state for itself; the presentation flag is left out because build()
// derives it from the initial value.
struct SvgRow {
    std::string_view name;
    bool inherited;
    // Null marks a shorthand, and build() then also withholds the presentation flag, as it does
    // for "marker".
    const char* initial;
};

// The SVG properties; each is also a presentation attribute, but for the "marker" shorthand.
constexpr SvgRow kSvg[] = {
    {"alignment-baseline", false, "auto"},
    {"baseline-shift", false, "baseline"},
    {"clip-path", false, "none"},
    {"clip-rule", true, "nonzero"},
    {"color-interpolation", true, "sRGB"},
    {"color-interpolation-filters", true, "linearRGB"},
    {"color-profile", true, "auto"},
    {"color-rendering", true, "auto"},
    {"dominant-baseline", false, "auto"},
    {"enable-background", false, "accumulate"},
    {"fill", true, "black"},
    {"fill-opacity", true, "1"},
    {"fill-rule", true, "nonzero"},
    {"filter", false, "none"},
    {"flood-color", false, "black"},
    {"flood-opacity", false, "1"},
    {"glyph-orientation-horizontal", true, "0deg"},
    {"glyph-orientation-vertical", true, "auto"},
    {"image-rendering", true, "auto"},
    {"kerning", true, "auto"},
    {"lighting-color", false, "white"},
    {"marker", true, nullptr},
    {"marker-end", true, "none"},
    {"marker-mid", true, "none"},
    {"marker-start", true, "none"},
    {"mask", false, "none"},
    {"opacity", false, "1"},
    {"pointer-events", true, "visiblePainted"},
    {"shape-rendering", true, "auto"},
    {"stop-color", false, "black"},
    {"stop-opacity", false, "1"},
    {"stroke", true, "none"},
    {"stroke-dasharray", true, "none"},
    {"stroke-dashoffset", true, "0"},
    {"stroke-linecap", true, "butt"},
    {"stroke-linejoin", true, "miter"},
    {"stroke-miterlimit", true, "4"},
    {"stroke-opacity", true, "1"},
    {"stroke-width", true, "1"},
    {"text-anchor", true, "start"},
    {"text-rendering", true, "auto"},
    {"writing-mode", true, "lr-tb"},
};

// Order matters here: the CSS 2 rows go in first and are matched against the shared names while
// they are the only rows, then the SVG rows are appended with their flag already worked out.
std::vector<PropertyInfo> build() {
    std::vector<PropertyInfo> all;
// Each macro row becomes one push_back. The member name is not used here, and the presentation
// flag starts false until the loop below raises it for shared names.
#define PEXALO_CSS2_ROW(Member, css, inherited, initial) all.push_back({css, inherited, initial, false});
    PEXALO_CSS2_PROPERTIES(PEXALO_CSS2_ROW)
#undef PEXALO_CSS2_ROW
    for (PropertyInfo& p : all)
        for (std::string_view shared : kSharedPresentation)
            if (p.name == shared)
                p.presentation = true;
    // A non-null initial value makes the row a presentation attribute: "fill" with "black" gets
    // true, "marker" with null gets false. A new SVG longhand therefore needs an initial value, or
    // its attribute loses the flag.
    for (const SvgRow& row : kSvg)
        all.push_back({row.name, row.inherited, row.initial, row.initial != nullptr});
    return all;
}

// The least value that a number, length or percentage standing at the top of a property's value may take.
struct Least {
    // Names are longhands, matched exactly and in lower case. A property without a row has no
    // lower limit, so margins, for example, may be negative.
    std::string_view name;
    // The limit itself is allowed, since only smaller numbers are refused: "orphans" takes 1 but
    // not 0, and "stroke-width" takes 0.
    double least;
};
constexpr Least kLeast[] = {
    {"width", 0},
    {"height", 0},
    {"min-width", 0},
    {"min-height", 0},
    {"max-width", 0},
    {"max-height", 0},
    {"padding-top", 0},
    {"padding-right", 0},
    {"padding-bottom", 0},
    {"padding-left", 0},
    {"border-top-width", 0},
    {"border-right-width", 0},
    {"border-bottom-width", 0},
    {"border-left-width", 0},
    {"outline-width", 0},
    {"border-spacing", 0},
    {"font-size", 0},
    {"font-size-adjust", 0},
    {"line-height", 0},
    {"orphans", 1},
    {"widows", 1},
    {"stroke-width", 0},
    {"stroke-dasharray", 0},
    {"stroke-miterlimit", 1},
};

} // namespace

// Looks up the property's minimum, then scans the tokens of the value and refuses it at the first
// top-level number below that minimum. Nothing else is judged: a keyword such as auto passes, and
// units are not looked at, so -1px and -1em both count as -1.
bool in_range(std::string_view property, std::string_view value) {
    const Least* row = std::find_if(std::begin(kLeast), std::end(kLeast),
                                    [&](const Least& r) { return r.name == property; });
    if (row == std::end(kLeast))
        return true;
    // Counts open brackets of every kind together. Only numbers at depth 0 are compared, so the
    // -5px in calc(-5px) is passed over while a bare -5px is refused for "width".
    int depth = 0;
    // Working on tokens keeps a minus sign with its number and keeps digits inside strings and
    // identifiers from being taken for numbers. Every number of a list is checked: for
    // "stroke-dasharray", 5, -1 fails on its second entry.
    for (const Token& t : tokenize(preprocess(value))) {
        switch (t.type) {
        // A function token includes its opening parenthesis, so it opens a level of its own, which
        // a plain right parenthesis closes.
        case TokenType::Function:
        case TokenType::LeftParen:
        case TokenType::LeftBracket:
        case TokenType::LeftBrace:
            ++depth;
            break;
        case TokenType::RightParen:
        case TokenType::RightBracket:
        case TokenType::RightBrace:
            // A stray closing bracket must not take the depth below 0. At -1, a number after it
            // would no longer count as top-level and a negative one would slip past the
            // comparison.
            depth = depth > 0 ? depth - 1 : 0;
            break;
        case TokenType::Number:
        case TokenType::Percentage:
        case TokenType::Dimension:
            if (depth == 0 && t.number < row->least)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

const std::vector<PropertyInfo>& known_properties() {
    // A function-local static is built once, on the first call, even when threads race for it. The
    // vector is not changed afterwards, so references and pointers to its rows stay valid.
    static const std::vector<PropertyInfo> all = build();
    return all;
}

std::vector<std::string_view> longhands_of(std::string_view s) {
    // The views in the table, keys and longhands alike, point at string literals, so they remain
    // valid after the call. Each name listed here also has a row in known_properties().
    static const std::unordered_map<std::string_view, std::vector<std::string_view>> table = [] {
        std::unordered_map<std::string_view, std::vector<std::string_view>> t;
        // The four-sided shorthands list top, right, bottom, left, the order in which CSS hands
        // out four values: in margin: 1px 2px 3px 4px the second one belongs to margin-right.
        // Reordering the names would change which side a position stands for.
        t["margin"] = {"margin-top", "margin-right", "margin-bottom", "margin-left"};
        t["padding"] = {"padding-top", "padding-right", "padding-bottom", "padding-left"};
        t["border-width"] = {"border-top-width", "border-right-width", "border-bottom-width",
                             "border-left-width"};
        t["border-style"] = {"border-top-style", "border-right-style", "border-bottom-style",
                             "border-left-style"};
        t["border-color"] = {"border-top-color", "border-right-color", "border-bottom-color",
                             "border-left-color"};
        t["background"] = {"background-color", "background-image", "background-repeat",
                           "background-attachment", "background-position"};
        t["list-style"] = {"list-style-type", "list-style-position", "list-style-image"};
        t["marker"] = {"marker-start", "marker-mid", "marker-end"};
        // Before comes ahead of after, as in a two-value cue or pause, although the property table
        // lists the after member first.
        t["cue"] = {"cue-before", "cue-after"};
        t["pause"] = {"pause-before", "pause-after"};
        return t;
    }();
    // The lookup compares characters exactly, so the name must be in lower case. The caller gets
    // its own copy of the vector and may change it without touching the table.
    auto it = table.find(s);
    return it == table.end() ? std::vector<std::string_view>{} : it->second;
}

} // namespace pexalo::standin::css
