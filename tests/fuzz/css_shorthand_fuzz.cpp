// Shorthand properties: the longhands that a value sets, written again as the shorthand in its own
// order, set the same longhands. The first byte of the input picks the shorthand.
#include "standin/css/declarations.h"
#include "standin/css/shorthands.h"
#include "standin/css/values.h"
#include "tests/fuzz/css_value_types.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin;
using css::Longhands;

namespace {

constexpr const char* kShorthands[] = {
    "margin",     "padding",     "border-width", "border-style", "border-color", "border",
    "border-top", "border-left", "outline",      "font",         "background",   "list-style",
    "marker",     "cue",         "pause",        "fill",
};

// The longhands' values in the order the shorthand reads them; for the border shorthands, the first
// side's three. Two newlines keep them apart: a hex escape that ends a value takes the first, and a
// backslash that ends a value escapes nothing before a newline, where it would escape a space.
std::string written(const std::string& name, const Longhands& longhands) {
    std::string text;
    std::size_t count = name == "border" || name.rfind("border-", 0) == 0
                            ? std::min<std::size_t>(3, longhands.size())
                            : longhands.size();
    if (name == "marker") // each marker takes the whole value
        return longhands[0].second;
    if (name == "font") {
        for (std::size_t i = 0; i < 5; ++i)
            text += longhands[i].second + "\n\n";
        return text + "/\n\n" + longhands[5].second + "\n\n" + longhands[6].second;
    }
    if (name == "border-width" || name == "border-style" || name == "border-color")
        count = longhands.size();
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "\n\n" : "") + longhands[i].second;
    return text;
}

// A hex escape takes one white space after it, which then stands in the longhand's text: the same value.
Longhands without_trailing_space(Longhands longhands) {
    for (auto& [name, text] : longhands)
        text.erase(text.find_last_not_of(" \t\r\n\f") + 1);
    return longhands;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string name = kShorthands[data[0] % std::size(kShorthands)];
    // What a declaration holds: a valid value in its canonical form.
    std::optional<std::string> canonical = css::normalize_value(pexalo::fuzz::text_of(data + 1, size - 1));
    if (!canonical)
        return 0;
    const std::string& value = *canonical;
    Longhands longhands = css::expand_shorthand(name, value);
    if (longhands.empty())
        pexalo::fuzz::fail("a value set no property", value);
    if (longhands.size() == 1 && longhands[0].first == name)
        return 0; // no shorthand, or a value that does not fit it: kept as written
    for (const auto& [longhand, text] : longhands)
        if (longhand == name || text.empty())
            pexalo::fuzz::fail("a longhand is the shorthand or empty", longhand);
    if (longhands[0].second == value &&
        (css::iequals(value, "inherit") || css::iequals(value, "initial") || css::iequals(value, "unset")))
        return 0;
    std::string again = written(name, longhands);
    if (without_trailing_space(css::expand_shorthand(name, again)) != without_trailing_space(longhands))
        pexalo::fuzz::fail("the longhands written as the shorthand set others", again);
    return 0;
}
