// Path data: the strict parser round-trips, and the lenient one gives a prefix that the strict one takes.
#include "standin/svg/values.h"
#include "tests/fuzz/svg_value_fuzz.h"

using namespace pexalo::standin::svg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    pexalo::fuzz::check_round_trip(input, parse_path_data_strict, format_path_data);
    bool complete = false;
    std::vector<PathSeg> segs = parse_path_data(input, &complete);
    std::string text = format_path_data(segs);
    try {
        if (parse_path_data_strict(text) != segs)
            pexalo::fuzz::fail("the parsed prefix reads back otherwise", text);
    } catch (const pexalo::standin::ManagedError&) {
        pexalo::fuzz::fail("the parsed prefix does not read back", text);
    }
    return 0;
}
