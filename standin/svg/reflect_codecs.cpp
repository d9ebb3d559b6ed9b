/*
 * Converts attribute text to the values of reflected properties and back. The functions keep no
 * state between calls: the row passed in supplies the keywords, the part index or the class that a
 * conversion depends on. A reader of a single value or a pair takes the whole text or throws, so
 * no half-read value gets out. Lists pass through split_list and join, and the item checks guard
 * the round trip between those two.
 */
#include "standin/svg/reflect_codecs.h"

#include "standin/runtime/errors.h"
#include "standin/svg/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pexalo::standin::svg {

namespace {

std::vector<float> parts_of(std::string_view t) {
    std::vector<float> n = parse_number_list(t);
    if (n.empty() || n.size() > 2)
        syntax_error("number pair", t);
    return n;
}

// Empty items are dropped, so "en,, fr ," gives "en" and "fr", and text made only of separators
// gives an empty list, not an error. Order and duplicates are kept.
std::vector<std::string> split_list(std::string_view t, bool comma) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < t.size()) {
        std::size_t q = p;
        while (q < t.size() && !(comma ? t[q] == ',' : is_space(t[q])))
            ++q;
        std::string_view item = t.substr(p, q - p);
        while (!item.empty() && is_space(item.front()))
            item.remove_prefix(1);
        while (!item.empty() && is_space(item.back()))
            item.remove_suffix(1);
        if (!item.empty())
            out.emplace_back(item);
        p = q + 1;
    }
    return out;
}

std::string join(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const std::string& s : items) {
        // The separator depends on text already written, so a leading empty item would vanish on
        // output; the item checks below refuse empty items.
        if (!out.empty())
            out += sep;
        out += s;
    }
    return out;
}

} // namespace

float number_in(std::string_view t, const Reflected& row) {
    // A stop offset may be a percentage.
    if (row.attribute == "offset" && row.klass == "SVGStopElement" && !t.empty()) {
        std::string_view body = t;
        while (!body.empty() && is_space(body.back()))
            body.remove_suffix(1);
        // Trailing space is trimmed only to find the sign: "50% " is cut to "50" and reads as 0.5.
        // Without a sign the untouched text goes to the ordinary parser.
        if (!body.empty() && body.back() == '%')
            return parse_single_number(body.substr(0, body.size() - 1)) / 100;
    }
    return parse_single_number(t);
}

std::string number_out(const float& v, const Reflected&) {
    return format_number(finite(v));
}

float part_in(std::string_view t, const Reflected& row) {
    std::vector<float> n = parts_of(t);
    // A lone number serves both parts: "5" gives 5 for part 0 and part 1, while "5 7" gives 7 for
    // part 1.
    return n[std::size_t(row.part) < n.size() ? row.part : 0];
}

std::int64_t integer_in(std::string_view t, const Reflected&) {
    Scanner s(t);
    s.skip_space();
    std::string_view rest = s.rest();
    while (!rest.empty() && is_space(rest.back()))
        rest.remove_suffix(1);
    // from_chars accepts a minus but no plus, so one leading plus is dropped by hand: "+7" reads
    // as 7.
    bool plus = !rest.empty() && rest.front() == '+';
    if (plus)
        rest.remove_prefix(1);
    if (plus && !rest.empty() && rest.front() == '-') // one sign only: "+-2" is no integer
        syntax_error("integer", t);
    std::int64_t v = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    // All of the text must be consumed: "12px" stops at the "p" and throws. A value past 64 bits
    // is reported in ec and throws too.
    if (rest.empty() || r.ec != std::errc{} || r.ptr != rest.data() + rest.size())
        syntax_error("integer", t);
    return v;
}

std::string integer_out(const std::int64_t& v, const Reflected&) {
    return std::to_string(v);
}

namespace {

// An integer, or a number that isn't one truncated toward zero, as Filter Effects reads a kernel's order
// ("2.5" is 2); a number past the 64-bit range is in error.
std::int64_t truncated_integer(std::string_view word, const Reflected& row) {
    // The exact parse comes first because a double holds every whole number only up to 2^53; a
    // larger integer could change on its way through the number parser.
    try {
        return integer_in(word, row);
    } catch (const ManagedError&) {
    }
    double value = parse_single_number(word);
    // The negated test makes NaN fail as well. The limit sits just under 2^63, about 9.22e18,
    // since converting a double beyond the range of int64_t is undefined.
    if (!(std::fabs(value) < 9.2e18))
        syntax_error("integer", word);
    return std::int64_t(std::trunc(value));
}

} // namespace

// One or two integers, apart by white space or by one comma with white space around it, as number
// pairs are: a stray comma makes the pair invalid.
std::int64_t integer_part_in(std::string_view t, const Reflected& row) {
    std::vector<std::string_view> words;
    std::size_t p = 0;
    auto skip_space = [&] {
        while (p < t.size() && is_space(t[p]))
            ++p;
    };
    skip_space();
    while (p < t.size()) {
        std::size_t q = p;
        while (q < t.size() && !is_space(t[q]) && t[q] != ',')
            ++q;
        // An empty word means a comma stands where a number belongs, as in ",3" or "3,,4".
        if (q == p)
            syntax_error("integer pair", t);
        words.push_back(t.substr(p, q - p));
        p = q;
        skip_space();
        if (p < t.size() && t[p] == ',') {
            ++p;
            skip_space();
            if (p == t.size())
                syntax_error("integer pair", t);
        }
    }
    if (words.empty() || words.size() > 2)
        syntax_error("integer pair", t);
    // A pair is read whole: one number in error puts both in error.
    std::int64_t values[2] = {0, 0};
    for (std::size_t i = 0; i < words.size(); ++i)
        values[i] = truncated_integer(words[i], row);
    return values[std::size_t(row.part) < words.size() ? row.part : 0];
}

bool boolean_in(std::string_view t, const Reflected&) {
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    syntax_error("boolean", t);
}

std::string boolean_out(const bool& v, const Reflected&) {
    return v ? "true" : "false";
}

std::uint16_t enum_in(std::string_view t, const Reflected& row) {
    for (const Keyword& k : row.keywords)
        if (k.text == t)
            return k.code;
    syntax_error("keyword", t);
}

std::string enum_out(const std::uint16_t& v, const Reflected& row) {
    for (const Keyword& k : row.keywords)
        if (k.code == v && v != 0) // a keyword without a code of its own reads as unknown, and can't be set
            return std::string(k.text);
    throw ArgumentOutOfRange("The value " + std::to_string(v) + " is not one of the codes of " +
                             std::string(row.klass) + "." + std::string(row.property) + ".");
}

std::string string_in(std::string_view t, const Reflected&) {
    return std::string(t);
}

std::string string_out(const std::string& v, const Reflected&) {
    return v;
}

// orient: "auto", "auto-start-reverse" or an angle. The object model has no code for auto-start-reverse: its
// type reads as unknown, and its angle as 0.
std::uint16_t orient_type_in(std::string_view t, const Reflected&) {
    if (t == "auto")
        return 1;
    if (t == "auto-start-reverse")
        return 0;
    // Called for its exception alone: text that is no angle throws before 2 is returned, and the
    // parsed angle is dropped.
    parse_angle(t);
    return 2;
}

Angle orient_angle_in(std::string_view t, const Reflected&) {
    if (t == "auto" || t == "auto-start-reverse")
        return Angle{kAngleUnspecified, 0};
    return parse_angle(t);
}

std::string angle_out(const Angle& v, const Reflected&) {
    return format_angle(v);
}

std::vector<std::string> spaced_in(std::string_view t) {
    return split_list(t, false);
}

std::vector<std::string> commas_in(std::string_view t) {
    return split_list(t, true);
}

std::string spaced_out(const std::vector<std::string>& v) {
    return join(v, " ");
}

std::string commas_out(const std::vector<std::string>& v) {
    return join(v, ", ");
}

void check_spaced_item(const std::string& item) {
    if (item.empty())
        throw_dom("SyntaxError", "The item must not be empty.");
    // White space would split the item on the next read: "a b" would come back from spaced_in as
    // two items.
    if (std::any_of(item.begin(), item.end(), is_space))
        throw_dom("InvalidCharacterError", "The item '" + item + "' contains white space.");
}

void check_comma_item(const std::string& item) {
    if (item.empty())
        throw_dom("SyntaxError", "The item must not be empty.");
    if (item.find(',') != std::string::npos)
        throw_dom("InvalidCharacterError", "The item '" + item + "' contains a comma.");
    // Space inside an item is fine, as split_list trims only the ends, but " en" would come back
    // as "en". The test for an empty item has to run first, because front and back need a
    // character.
    if (is_space(item.front()) || is_space(item.back()))
        throw_dom("InvalidCharacterError", "The item '" + item + "' begins or ends with white space.");
}

} // namespace pexalo::standin::svg
