// File names of saving: a safe name made of any text is a name that the check takes as it is, no longer than
// 200 bytes, safe again as it is, and text when the input was; the check takes a name unchanged or refuses
// it as an argument.
#include "standin/runtime/errors.h"
#include "standin/saving/file_names.h"
#include "tests/fuzz/fuzz_support.h"

#include <string>

using namespace pexalo::standin;
using pexalo::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    std::string safe = saving::safe_file_name(input, "fallback");
    try {
        if (saving::checked_file_name(safe, "name") != safe)
            fail("a safe name is changed by the check", safe);
    } catch (const ArgumentError&) {
        fail("a safe name is refused", safe);
    }
    if (safe.size() > 200)
        fail("a safe name is longer than 200 bytes", safe);
    if (saving::safe_file_name(safe, "other") != safe)
        fail("a safe name is not safe as it is", safe);
    if (pexalo::fuzz::is_utf8(input) && !pexalo::fuzz::is_utf8(safe))
        fail("a safe name of text is no text", safe);
    try {
        if (saving::checked_file_name(input, "name") != input)
            fail("a checked name is changed", input);
    } catch (const ArgumentError&) {
    }
    return 0;
}
