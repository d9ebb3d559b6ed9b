// Numbers, number lists, point lists and view boxes of SVG attributes.
#include "standin/svg/text.h"
#include "standin/svg/values.h"
#include "tests/fuzz/svg_value_fuzz.h"

#include <cmath>

using namespace pexalo::standin::svg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    float number = 0;
    // This parser reports failure by its return value, so the result is used only after a true.
    if (parse_number(input, number)) {
        // Must come before the comparison below, where a NaN would differ even from itself.
        if (!std::isfinite(number))
            pexalo::fuzz::fail("a number that is not finite", input);
        float again = 0;
        // Exact float comparison: the written text has to carry enough digits to give back the
        // same value, not a near one.
        if (!parse_number(format_number(number), again) || again != number)
            pexalo::fuzz::fail("number does not read back", format_number(number));
    }
    pexalo::fuzz::check_round_trip(input, parse_single_number, format_number);
    pexalo::fuzz::check_round_trip(input, parse_number_list, format_number_list);
    pexalo::fuzz::check_round_trip(input, parse_points, format_points);
    pexalo::fuzz::check_round_trip(input, parse_view_box, format_rect);
    return 0;
}
