// The URLs of saved files. The input is the URL of a document and, after a NUL byte, the URL of a file it
// references; a document whose URL is not a file: URL is left out. The reference written for the file
// resolves against the document's URL to the file's URL; an absolute path made a file: URL gives back that
// path, made normal.
#include "standin/runtime/engines.h"
#include "standin/saving/references.h"
#include "tests/fuzz/fuzz_support.h"

#include <filesystem>

using namespace pexalo::standin;
using pexalo::fuzz::fail;

extern "C" void* pexalo_engine_idna();

// The engine is compiled in, so loading it is a lookup.
void* pexalo::standin::load_engine(const std::string&) {
    return pexalo_engine_idna();
}

namespace {

void check_reference(std::string_view from_text, std::string_view target_text) {
    std::optional<url::UrlRecord> from = url::parse(from_text), target = url::parse(target_text);
    if (!from || !target || from->scheme != "file")
        return; // saved documents have file: URLs
    std::string reference = saving::relative_reference(*from, *target);
    std::optional<url::UrlRecord> resolved = url::parse(reference, &*from);
    if (!resolved || resolved->href() != target->href())
        fail("a reference does not resolve to its target", reference);
}

void check_path(const std::string& path) {
    if (path.empty() || path[0] != '/')
        return;
    std::string text = url::file_url(path);
    std::optional<url::UrlRecord> record = url::parse(text);
    if (!record)
        fail("the file: URL of a path does not parse", text);
    if (url::local_path_of(*record) != std::filesystem::path(path).lexically_normal().string())
        fail("the file: URL of a path names another path", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [first, second] = pexalo::fuzz::split_at_nul(pexalo::fuzz::text_of(data, size));
    check_reference(first, second);
    check_path(std::string(first));
    return 0;
}
