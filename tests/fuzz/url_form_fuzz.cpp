// Form-encoded queries and percent-decoding: a parsed list serialises to a query that parses to the same
// list, and the UTF-8 repair gives valid UTF-8 that it keeps as it is.
#include "standin/runtime/engines.h"
#include "standin/url/url.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin::url;

extern "C" void* pexalo_engine_idna();

// The engine is compiled in, so loading it is a lookup.
void* pexalo::standin::load_engine(const std::string&) {
    return pexalo_engine_idna();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    FormList list = parse_form(input);
    std::string query = serialize_form(list);
    if (parse_form(query) != list)
        pexalo::fuzz::fail("a serialised form list parses otherwise", query);
    std::string repaired = valid_utf8(percent_decode(input));
    if (valid_utf8(repaired) != repaired)
        pexalo::fuzz::fail("repaired UTF-8 is not valid", repaired);
    return 0;
}
