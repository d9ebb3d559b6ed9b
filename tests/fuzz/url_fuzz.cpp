// URL text: a URL that parses serialises to text that parses to the same URL, before and after each
// setter; the input is a URL and, after a NUL, either a reference to resolve against it or a setter's
// argument (its first byte chooses which).
#include "standin/runtime/engines.h"
#include "standin/url/url.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin::url;

extern "C" void* pexalo_engine_idna();

// The engine is compiled in, so loading it is a lookup.
void* pexalo::standin::load_engine(const std::string&) {
    return pexalo_engine_idna();
}

namespace {

void check_reparses(const UrlRecord& url, std::string_view what) {
    std::string href = url.href();
    std::optional<UrlRecord> again = parse(href);
    if (!again)
        pexalo::fuzz::fail(what.data(), href);
    if (again->href() != href)
        pexalo::fuzz::fail("the serialisation is not a fixed point", href);
    url.origin();
    for (auto getter : {protocol, host, hostname, port, pathname, search, hash})
        getter(url);
}

void (*const kSetters[])(UrlRecord&, std::string_view) = {set_protocol, set_username, set_password,
                                                          set_host,     set_hostname, set_port,
                                                          set_pathname, set_search,   set_hash};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [first, second] = pexalo::fuzz::split_at_nul(pexalo::fuzz::text_of(data, size));
    std::optional<UrlRecord> url = parse(first);
    if (!url)
        return 0;
    check_reparses(*url, "a parsed URL's serialisation does not parse");
    if (second.empty())
        return 0;
    if (std::optional<UrlRecord> resolved = parse(second.substr(1), &*url))
        check_reparses(*resolved, "a resolved URL's serialisation does not parse");
    UrlRecord changed = *url;
    kSetters[static_cast<unsigned char>(second[0]) % std::size(kSetters)](changed, second.substr(1));
    check_reparses(changed, "a URL after a setter does not parse");
    return 0;
}
