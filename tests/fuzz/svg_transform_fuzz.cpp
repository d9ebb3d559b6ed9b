// Transform lists and preserveAspectRatio values of SVG attributes.
#include "standin/svg/values.h"
#include "tests/fuzz/svg_value_fuzz.h"

using namespace pexalo::standin::svg;

// Both grammars get the same input. A refusal by the first parser ends only its own check, so the
// second still runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    pexalo::fuzz::check_round_trip(input, parse_transform_list, format_transform_list);
    pexalo::fuzz::check_round_trip(input, parse_aspect_ratio, format_aspect_ratio);
    return 0;
}
