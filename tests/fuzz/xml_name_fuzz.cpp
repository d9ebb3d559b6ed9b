// XML names and qualified names, against a namespace: an accepted name is text; a qualified name is a
// name with at most one colon, inside it; a split name puts back together as it was and keeps the
// namespace rules; a refusal is InvalidCharacterError exactly for what is no qualified name, and
// NamespaceError otherwise.
#include "standin/dom/xml_names.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin;
using pexalo::fuzz::fail;

namespace {

void check_names(std::string_view name) {
    bool valid = dom::is_valid_name(name), qualified = dom::is_valid_qname(name);
    if (valid && !pexalo::fuzz::is_utf8(name))
        fail("a name that is no text passed", name);
    std::size_t colon = name.find(':');
    if (qualified && (!valid || colon == 0 || colon + 1 == name.size() ||
                      name.find(':', colon + 1) != std::string_view::npos))
        fail("a qualified name is no name with one inner colon", name);
    if (valid && colon == std::string_view::npos && !qualified)
        fail("a name without a colon is not qualified", name);
}

void check_split(std::string_view namespace_uri, std::string_view name) {
    dom::QualifiedName parts;
    try {
        parts = dom::check_qualified_name(namespace_uri, name);
    } catch (const DomError& e) {
        bool qualified = dom::is_valid_qname(name);
        if (e.name() != (qualified ? "NamespaceError" : "InvalidCharacterError"))
            fail("a refusal is the wrong error", e.what());
        return;
    }
    if (!dom::is_valid_qname(name))
        fail("a name that is not qualified was split", name);
    std::string whole = parts.prefix.empty()
                            ? std::string(parts.local_name)
                            : std::string(parts.prefix) + ":" + std::string(parts.local_name);
    if (whole != name || !dom::is_valid_name(parts.local_name))
        fail("a split name puts back together otherwise", name);
    if (!parts.prefix.empty() && namespace_uri.empty())
        fail("a prefix passed without a namespace", name);
    if (parts.prefix == "xml" && namespace_uri != dom::kXmlNamespace)
        fail("the xml prefix passed outside its namespace", namespace_uri);
    if ((name == "xmlns" || parts.prefix == "xmlns") != (namespace_uri == dom::kXmlnsNamespace))
        fail("xmlns and its namespace passed apart", name);
}

} // namespace

// The input is a qualified name and, after a NUL, the namespace; the first byte of the namespace picks
// one of the reserved ones when it is below 3.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [name, namespace_uri] = pexalo::fuzz::split_at_nul(pexalo::fuzz::text_of(data, size));
    auto pick = namespace_uri.empty() ? 3u : static_cast<unsigned char>(namespace_uri[0]);
    if (namespace_uri.size() == 1 && pick < 3) {
        static constexpr std::string_view reserved[] = {"", dom::kXmlNamespace, dom::kXmlnsNamespace};
        namespace_uri = reserved[pick];
    }
    check_names(name);
    check_split(namespace_uri, name);
    return 0;
}
