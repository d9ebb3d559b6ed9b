// The check of every SVG value target: text that parses writes out as text that parses to the same value,
// and text that is refused is refused with a managed error, never anything else.
#pragma once

#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

#include <optional>
#include <string>
#include <string_view>

namespace pexalo::fuzz {

template <class Parse, class Write> void check_round_trip(std::string_view input, Parse parse, Write write) {
    using Value = decltype(parse(input));
    std::optional<Value> first;
    try {
        first = parse(input);
    } catch (const standin::ManagedError&) {
        return;
    }
    std::string text = write(*first);
    std::optional<Value> second;
    try {
        second = parse(text);
    } catch (const standin::ManagedError& e) {
        fail("written text does not parse", text);
    }
    if (!(*second == *first))
        fail("written text parses to another value", text);
    if (write(*second) != text)
        fail("writing is not stable", text);
}

} // namespace pexalo::fuzz
