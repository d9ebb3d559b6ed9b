// The readers of reflected attributes that no value parser of its own covers. What reads is written as
// the holders write it and reads back the same; an integer pair reads as a list of one or two numbers,
// as a number pair does; list items are trimmed and hold no separator. The first byte picks the reader.
#include "standin/runtime/errors.h"
#include "standin/svg/reflect_codecs.h"
#include "standin/svg/text.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cmath>

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
using pexalo::fuzz::fail;

namespace {

// Also handed to the boolean and orient readers below, not only to the number reader.
const Reflected kStop{"SVGStopElement", "Offset", "offset", Kind::Number, "0"};
// Two halves of one attribute: the entries differ in their property name and in the last field, 0
// for the first number and 1 for the second.
const Reflected kPair[] = {
    {"SVGFilterElement", "FilterResX", "filterRes", Kind::IntegerPart, "0", Axis::Other, {}, 0},
    {"SVGFilterElement", "FilterResY", "filterRes", Kind::IntegerPart, "0", Axis::Other, {}, 1}};
const Reflected kKeywords{"SVGGradientElement",
                          "SpreadMethod",
                          "spreadMethod",
                          Kind::Enum,
                          "pad",
                          Axis::Other,
                          {{"pad", 1}, {"reflect", 2}, {"repeat", 3}}};

// Turns a ManagedError into false; other exceptions pass through. After false the variable that
// the callback assigns may still be uninitialised, so callers test the result before they use it.
template <class F> bool reads(F&& read) {
    try {
        read();
        return true;
    } catch (const ManagedError&) {
        return false;
    }
}

void check_number(std::string_view t) {
    float v;
    // The order matters: v is looked at only once the read has succeeded. Infinite and NaN values
    // are left out of the round trip.
    if (!reads([&] { v = number_in(t, kStop); }) || !std::isfinite(v))
        return;
    std::string out = number_out(v, kStop);
    if (number_in(out, kStop) != v)
        fail("a number reads back otherwise", out);
}

void check_pairs(std::string_view t) {
    float n[2];
    // Both halves are read from the same text, and a refusal of either skips the float check but
    // not the integer check after it.
    if (reads([&] { n[0] = part_in(t, kPair[0]), n[1] = part_in(t, kPair[1]); }) && std::isfinite(n[0]) &&
        std::isfinite(n[1])) {
        std::string out = number_out(n[0], kPair[0]) + " " + number_out(n[1], kPair[1]);
        if (part_in(out, kPair[0]) != n[0] || part_in(out, kPair[1]) != n[1])
            fail("a number pair reads back otherwise", out);
    }
    std::int64_t i[2];
    if (!reads([&] { i[0] = integer_part_in(t, kPair[0]), i[1] = integer_part_in(t, kPair[1]); }))
        return;
    // Text that reads as an integer pair must be a number list too, so here a refusal is a
    // failure, not a reason to return.
    std::vector<float> numbers;
    if (!reads([&] { numbers = parse_number_list(t); }) || numbers.empty() || numbers.size() > 2)
        fail("an integer pair is no list of one or two numbers", t);
    // Both numbers are written even if the text held one; 3 and 4 become "3 4", from which each
    // half must find its own number again.
    std::string out = std::to_string(i[0]) + " " + std::to_string(i[1]);
    if (integer_part_in(out, kPair[0]) != i[0] || integer_part_in(out, kPair[1]) != i[1])
        fail("an integer pair reads back otherwise", out);
}

void check_integer(std::string_view t) {
    std::int64_t v;
    if (!reads([&] { v = integer_in(t, kPair[0]); }))
        return;
    // Compares values, not text, so the input may be spelled differently from what is written.
    if (integer_in(integer_out(v, kPair[0]), kPair[0]) != v)
        fail("an integer reads back otherwise", integer_out(v, kPair[0]));
}

// Keywords and booleans are held to the input text itself: what reads must be written back as
// exactly t, so a reader that took extra spaces or another case would fail here.
void check_words(std::string_view t) {
    std::uint16_t code;
    if (reads([&] { code = enum_in(t, kKeywords); }) && enum_out(code, kKeywords) != t)
        fail("a keyword writes otherwise", t);
    bool b;
    if (reads([&] { b = boolean_in(t, kStop); }) && boolean_out(b, kStop) != t)
        fail("a boolean writes otherwise", t);
    std::uint16_t type;
    if (!reads([&] { type = orient_type_in(t, kStop); }))
        return;
    // Called outside reads(): once the type has read, an exception from the angle reader is not
    // caught and ends the run.
    Angle angle = orient_angle_in(t, kStop);
    // Each != between two conditions demands that both hold or neither does. For "auto" the type
    // must be 1 and the unit unspecified; type 2 for that text fails the first test.
    if ((type == 1) != (angle.unit == kAngleUnspecified && t == "auto") ||
        (type == 0) != (angle.unit == kAngleUnspecified && t == "auto-start-reverse"))
        fail("orient's type and angle disagree", t);
    if (type == 2 && std::isfinite(angle.value)) {
        std::string out = angle_out(angle, kStop);
        if (orient_type_in(out, kStop) != 2 || orient_angle_in(out, kStop) != angle)
            fail("an orient angle reads back otherwise", out);
    }
}

void check_list(std::string_view t, bool comma) {
    std::vector<std::string> items = comma ? commas_in(t) : spaced_in(t);
    // The empty test comes first because front() and back() need at least one character. A comma
    // list may keep spaces inside an item, so "a b" is allowed there but not in a spaced list.
    for (const std::string& item : items)
        if (item.empty() || is_space(item.front()) || is_space(item.back()) ||
            (comma ? item.find(',') != std::string::npos
                   : std::any_of(item.begin(), item.end(), [](char c) { return is_space(c); })))
            fail("a list item is not trimmed or holds a separator", item);
    std::string out = comma ? commas_out(items) : spaced_out(items);
    if ((comma ? commas_in(out) : spaced_in(out)) != items)
        fail("a list reads back otherwise", out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to pick a reader with, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    std::string_view t = pexalo::fuzz::text_of(data + 1, size - 1);
    // A byte of 10 gives 4, the spaced list; the default case is reached only by remainder 5. The
    // comma operator runs the check, then returns 0.
    switch (data[0] % 6) {
    case 0:
        return check_number(t), 0;
    case 1:
        return check_pairs(t), 0;
    case 2:
        return check_integer(t), 0;
    case 3:
        return check_words(t), 0;
    case 4:
        return check_list(t, false), 0;
    default:
        return check_list(t, true), 0;
    }
}
