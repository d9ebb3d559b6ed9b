// Typed CSS values: a value's text reads again as a value of the same kind, type and text; numbers
// convert within their group and back, and a number written again after a change reads back exactly;
// a colour written as rgb() gives the same bytes.
#include "standin/css/values.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/css_value_types.h"
#include "tests/fuzz/fuzz_support.h"

#include <cmath>

using namespace pexalo::standin;
using css::CssValue;

namespace {

using pexalo::fuzz::fail;

bool is_number(const CssValue& v) {
    std::uint16_t t = v.primitive_type();
    return v.value_type() == css::unit::PrimitiveValue &&
           ((t >= css::unit::Number && t <= css::unit::Dimension) ||
            (t >= css::unit::Rem && t <= css::unit::Fr));
}

// Every unit the value converts to converts back to about the same number.
void check_conversions(const CssValue& v) {
    float own = v.get_float(v.primitive_type());
    if (!std::isfinite(own) || std::fabs(own) > 1e30f)
        return;
    for (std::uint16_t u = css::unit::Number; u <= css::unit::Fr; ++u) {
        float there;
        try {
            there = v.get_float(u);
        } catch (const DomError& e) {
            if (e.name() != "InvalidAccessError")
                fail("a conversion failed with another error", e.what());
            continue;
        }
        auto back = CssValue::make_number(u, there);
        float again = back->get_float(v.primitive_type());
        if (std::fabs(again - own) > 1e-3f * std::max(1.0f, std::fabs(own)))
            fail("a converted number converts back otherwise", v.css_text());
    }
}

// Set to its own number again, the value writes text that reads back to exactly that number.
void check_rewritten_number(const std::string& text, const CssValue& v) {
    float own = v.get_float(v.primitive_type());
    if (!std::isfinite(own) || v.primitive_type() == css::unit::Dimension)
        return;
    auto copy = CssValue::parse(text);
    copy->set_float(v.primitive_type(), own);
    auto again = CssValue::parse(copy->css_text());
    if (!again || again->primitive_type() != v.primitive_type() ||
        again->get_float(v.primitive_type()) != own)
        fail("a written number reads back otherwise", copy->css_text());
}

void check_color(const CssValue& v) {
    std::uint8_t rgba[4];
    v.color()->to_bytes(rgba[0], rgba[1], rgba[2], rgba[3]);
    std::string written = to_utf8(v.color()->to_string());
    auto again = CssValue::parse(written);
    std::uint8_t back[4];
    if (!again || again->primitive_type() != css::unit::RgbColor)
        fail("a written colour is no colour", written);
    again->color()->to_bytes(back[0], back[1], back[2], back[3]);
    for (int i = 0; i < 4; ++i)
        if (back[i] != rgba[i])
            fail("a written colour reads back otherwise", written);
}

// Alone, these words are values of their own kind; inside a list they are identifiers.
bool is_wide_keyword(const CssValue& v) {
    if (v.primitive_type() != css::unit::Ident)
        return false;
    std::string word = css::ascii_lower(v.get_string());
    return word == "inherit" || word == "initial" || word == "unset";
}

void check_value(const CssValue& v, int depth) {
    if (depth > 0 && is_wide_keyword(v))
        return;
    std::string text = v.css_text();
    auto again = CssValue::parse(text);
    if (!again)
        fail("a value's text is no value", text);
    // Alone, a group of tokens that stood together in a list is a list of that one group.
    if (depth > 0 && v.value_type() == css::unit::ValueList && again->length() == 1 && v.length() != 1)
        again = again->item(0);
    if (again->value_type() != v.value_type() || again->primitive_type() != v.primitive_type() ||
        again->css_text() != text)
        fail("a value's text reads as another value", text);
    // A group inside a comma list holds each of its tokens; alone, its text splits at whitespace only.
    if (depth == 0 && again->length() != v.length())
        fail("a list's text reads as another number of items", text);
    if (is_number(v)) {
        check_conversions(v);
        check_rewritten_number(text, v);
    }
    if (v.primitive_type() == css::unit::RgbColor)
        check_color(v);
    if (v.primitive_type() == css::unit::Rect)
        for (const auto& side : v.rect()->sides)
            check_value(*side, depth + 1);
    if (depth < 4)
        for (std::int32_t i = 0; i < v.length(); ++i)
            check_value(*v.item(i), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(pexalo::fuzz::text_of(data, size));
    auto value = CssValue::parse(text);
    // A backslash that escapes nothing is written with a newline after it, which splits a group of
    // tokens that stood together into items of the list: such text is no value to begin with.
    if (!value || value->css_text().find("\\\n") != std::string::npos)
        return 0;
    try {
        check_value(*value, 0);
        value->set_css_text(value->css_text());
    } catch (const ManagedError& e) {
        fail("a value that parsed refused a read of its own", e.what());
    }
    return 0;
}
