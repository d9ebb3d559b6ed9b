// The builders' value text from any number, tick count and name: numbers read back as the same double,
// clock values as the same tick count, and nothing that has no text form gets past with a text.
#include "standin/builder/text.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

#include <charconv>
#include <cmath>
#include <cstring>

using namespace pexalo::standin;
namespace fuzz = pexalo::fuzz;

namespace {

// The tick count of a clock value as clock_value() writes it: [-]seconds[.fraction]s.
bool read_clock(std::string_view text, std::int64_t& ticks) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text.back() != 's')
        return false;
    text.remove_suffix(1);
    std::size_t dot = text.find('.');
    std::uint64_t seconds = 0, fraction = 0;
    std::string_view whole = text.substr(0, dot);
    if (std::from_chars(whole.data(), whole.data() + whole.size(), seconds).ptr !=
        whole.data() + whole.size())
        return false;
    if (dot != std::string_view::npos) {
        std::string digits(text.substr(dot + 1));
        if (digits.empty() || digits.size() > 7)
            return false;
        digits.resize(7, '0');
        std::from_chars(digits.data(), digits.data() + 7, fraction);
    }
    std::uint64_t magnitude = seconds * 10'000'000 + fraction;
    ticks = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    builder::is_qualified_name(fuzz::text_of(data, size));
    if (size < 8)
        return 0;
    double value = 0;
    std::int64_t ticks = 0;
    std::memcpy(&value, data, 8);
    std::memcpy(&ticks, data, 8);
    try {
        std::string text = builder::length(value, data[size - 1] % 12);
        if (!std::isfinite(value))
            fuzz::fail("a number with no text form was written", text);
        double again = 0;
        std::from_chars(text.data(), text.data() + text.size(), again);
        if (again != value)
            fuzz::fail("a written number reads back otherwise", text);
    } catch (const ManagedError&) {
    }
    std::string clock = builder::clock_value(ticks);
    std::int64_t read = 0;
    if (!read_clock(clock, read) || read != ticks)
        fuzz::fail("a clock value reads back otherwise", clock);
    std::string wallclock = builder::wallclock(ticks);
    if (wallclock.size() < 19)
        fuzz::fail("a wallclock value is cut short", wallclock);
    return 0;
}
