// The head of a response, line by line as the network library hands it over: the fields read are
// trimmed names and values that, written again one to a line, read back as the same fields; what a
// bounded head keeps never holds more text than the bound.
#include "standin/engines/net/response_fields.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin::net;

namespace {

constexpr std::string_view kSpace = " \t\r\n";

bool trimmed(const std::string& text) {
    return text.empty() || (kSpace.find(text.front()) == std::string_view::npos &&
                            kSpace.find(text.back()) == std::string_view::npos);
}

void check_field(const std::string& name, const std::string& value) {
    if (name.empty() || !trimmed(name) || name.find_first_of(":\n") != std::string::npos)
        pexalo::fuzz::fail("a field name is not a trimmed name", name);
    if (!trimmed(value) || value.find('\n') != std::string::npos)
        pexalo::fuzz::fail("a field value is not a trimmed line", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::size_t bound = data[0] == 0 ? SIZE_MAX : std::size_t(data[0]) * 4; // the first byte picks the bound
    std::string_view input = pexalo::fuzz::text_of(data + 1, size - 1);

    HeaderFields fields;
    ResponseFields head(fields, bound);
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::size_t length = end == std::string_view::npos ? input.size() : end + 1;
        if (!head.take(input.substr(0, length))) {
            if (!head.too_large())
                pexalo::fuzz::fail("a line was refused without the head being too large");
            break;
        }
        input.remove_prefix(length);
    }

    // A name that starts as a status line does can't be written again; '/' is no token character, so
    // the header collections never keep such a field anyway.
    std::size_t kept = 0;
    std::string written;
    HeaderFields writable;
    for (const auto& [name, value] : fields) {
        check_field(name, value);
        kept += name.size() + value.size();
        if (name.rfind("HTTP/", 0) == 0)
            continue;
        written += name + ": " + value + "\r\n";
        writable.emplace_back(name, value);
    }
    if (kept > bound)
        pexalo::fuzz::fail("the fields hold more text than the bound", std::to_string(kept));

    HeaderFields again;
    ResponseFields reread(again, SIZE_MAX);
    for (std::size_t at = 0; at < written.size();) {
        std::size_t end = written.find('\n', at) + 1;
        reread.take(std::string_view(written).substr(at, end - at));
        at = end;
    }
    if (again != writable)
        pexalo::fuzz::fail("written fields read back otherwise", written);
    return 0;
}
