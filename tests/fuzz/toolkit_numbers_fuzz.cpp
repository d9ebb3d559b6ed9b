// The optimizer's number lists: the first byte picks the precision. A list that is rewritten is rewritten
// as a list that reads as the same count of numbers and that the rewriting keeps as it is; text that is no
// number list never becomes one, so that an attribute in error stays in error.
#include "standin/runtime/errors.h"
#include "standin/svg/values.h"
#include "standin/toolkit/number_list.h"
#include "tests/fuzz/fuzz_support.h"

#include <optional>
#include <vector>

using namespace pexalo::standin;
using pexalo::fuzz::fail;

namespace {

std::optional<std::vector<float>> numbers_of(std::string_view text) {
    try {
        return svg::parse_number_list(text);
    } catch (const DomError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int precision = data[0] % 9;
    std::string_view input = pexalo::fuzz::text_of(data + 1, size - 1);
    std::optional<std::string> out = toolkit::clean_number_list(input, precision);
    if (!out)
        return 0;
    std::optional<std::vector<float>> before = numbers_of(input), after = numbers_of(*out);
    // Both refused: numbers beyond the float range, which the rewriting keeps.
    if (!before && after)
        fail("text that is no number list is rewritten as one", input);
    if (before && !after)
        fail("a rewritten number list does not read", *out);
    if (before && after->size() != before->size())
        fail("a rewritten number list reads as another count of numbers", *out);
    if (toolkit::clean_number_list(*out, precision) != out)
        fail("a rewritten number list is rewritten again", *out);
    return 0;
}
