// MIME type text: a type that parses serialises to text that parses to the same type.
#include "standin/url/mime_type.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin::url;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    media_type_of_extension(input);
    std::optional<MimeRecord> mime = parse_mime(input);
    if (!mime)
        return 0;
    std::string text = mime->serialize();
    std::optional<MimeRecord> again = parse_mime(text);
    if (!again)
        pexalo::fuzz::fail("a serialised MIME type does not parse", text);
    if (again->type != mime->type || again->subtype != mime->subtype || again->parameters != mime->parameters)
        pexalo::fuzz::fail("a serialised MIME type parses otherwise", text);
    return 0;
}
