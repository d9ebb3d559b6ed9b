// Structured header values: the head and parameters of a value, written back as a content type writes
// them, split into the same head and parameters; any value quoted as needed unquotes to itself.
#include "standin/net/header_text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = pexalo::fuzz::text_of(data, size);
    if (input.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return 0; // refused before it is split
    Parameters parameters;
    std::string head = split_parameters(input, parameters);
    std::string text = head;
    for (const auto& [name, value] : parameters)
        text += "; " + name + "=" + quote_if_needed(value);
    Parameters again;
    if (split_parameters(text, again) != head || again != parameters)
        pexalo::fuzz::fail("written parameters split otherwise", text);
    if (unquote(quote_if_needed(input)) != input)
        pexalo::fuzz::fail("a quoted value unquotes otherwise", quote_if_needed(input));
    return 0;
}
