// Lengths, angles and length lists of SVG attributes.
#include "standin/svg/values.h"
#include "tests/fuzz/svg_value_fuzz.h"

using namespace pexalo::standin::svg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    // Each parser gets the same whole input, so one text is tried as a length, an angle and a
    // list.
    pexalo::fuzz::check_round_trip(input, parse_length, format_length);
    pexalo::fuzz::check_round_trip(input, parse_angle, format_angle);
    pexalo::fuzz::check_round_trip(input, parse_length_list, [](const std::vector<Length>& list) {
        std::string out;
        // Puts one space between items and none before the first, so an empty list is written as
        // empty text.
        for (const Length& l : list)
            out += (out.empty() ? "" : " ") + format_length(l);
        return out;
    });
    return 0;
}
