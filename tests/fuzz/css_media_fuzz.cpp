// Any text as a media query, judged against a viewport chosen by the first byte (none, or one of a few
// sizes). Besides the sanitizers: the query's text as CSS writes it again is judged the same.
#include "standin/css/media_queries.h"
#include "standin/css/syntax.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pexalo::standin::css;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const MediaEnvironment kViewports[] = {
        {}, {800.0, 600.0}, {300.0, 900.0}, {0.0, 0.0}, {500.0, {}}};
    const MediaEnvironment& viewport = kViewports[data[0] % std::size(kViewports)];
    const std::string query = ascii_lower(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const bool matches = query_matches(query, viewport);
    Parser parser(query);
    const std::string written = serialize(parser.source(), parser.component_values());
    if (query_matches(written, viewport) != matches)
        std::abort();
    return 0;
}
