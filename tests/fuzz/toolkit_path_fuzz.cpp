// The optimizer's path rewriting: path data that parses completely is rewritten, under any options and
// with or without a matrix, as data that parses completely too. The first bytes choose the options.
#include "standin/runtime/errors.h"
#include "standin/svg/values.h"
#include "standin/toolkit/path_data.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin;

// The options' type record, which the entry points otherwise give.
const TypeInfo& toolkit::PathOptimizationOptions::type() const {
    static const TypeInfo info{"Pexalo.Svg.ToolKit.Optimizers.SVGPathOptimizationOptions"};
    return info;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    toolkit::PathOptimizationOptions options;
    options.float_precision = data[0] % 9;
    options.remove_space_after_flags = (data[0] & 0x10) != 0;
    options.arc_building_tolerance = (data[0] & 0x20) != 0 ? 0.0005f * float(data[1] % 16) : 0;
    options.arc_building_threshold = float(data[1] >> 4);
    const double matrix[6] = {0.5, 0.25, -1.5, 2, 10, -3};
    std::string input(pexalo::fuzz::text_of(data + 2, size - 2));
    bool complete = false;
    svg::parse_path_data(input, &complete);
    std::string out = toolkit::optimize_path_data(input, options, (data[0] & 0x40) != 0 ? matrix : nullptr);
    if (!complete)
        return 0;
    try {
        svg::parse_path_data_strict(out);
    } catch (const ManagedError&) {
        pexalo::fuzz::fail("rewritten path data does not parse", out);
    }
    return 0;
}
