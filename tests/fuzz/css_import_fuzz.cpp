// The local files of imported sheets: the file: URL of a path gives back that path, made normal; a
// reference without a scheme, against a document's file: URL, names the file that its decoded path
// names there; no path holds a NUL. The input is the document's path and, after a NUL, the reference.
#include "standin/css/import_paths.h"
#include "standin/runtime/engines.h"
#include "standin/url/url.h"
#include "tests/fuzz/fuzz_support.h"

using namespace pexalo::standin;
using pexalo::fuzz::fail;

extern "C" void* pexalo_engine_idna();

// The engine is compiled in, so loading it is a lookup.
void* pexalo::standin::load_engine(const std::string&) {
    return pexalo_engine_idna();
}

namespace {

// As a reference is read: its path up to a query or fragment, with its escapes decoded.
std::string decoded(std::string_view href) {
    href = href.substr(0, href.find_first_of("?#"));
    std::string out;
    for (std::size_t i = 0; i < href.size(); ++i) {
        int hi = i + 2 < href.size() ? std::isxdigit(static_cast<unsigned char>(href[i + 1])) : 0;
        int lo = hi ? std::isxdigit(static_cast<unsigned char>(href[i + 2])) : 0;
        if (href[i] == '%' && hi && lo) {
            out += char(std::stoi(std::string(href.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += href[i];
        }
    }
    return out;
}

bool has_colon_before_slash(std::string_view href) {
    std::size_t colon = href.find(':');
    return colon != std::string_view::npos && colon < href.find('/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [document, href] = pexalo::fuzz::split_at_nul(pexalo::fuzz::text_of(data, size));
    std::filesystem::path path = std::filesystem::path("/" + std::string(document)).lexically_normal();
    std::string base = url::file_url(path.string());
    std::optional<std::filesystem::path> back = css::file_path(base);
    if (!back || *back != path)
        fail("a file: URL gives back another path", base);

    std::string address = css::sheet_address(base, std::string(href));
    std::optional<std::filesystem::path> file = css::file_path(address);
    if (file && file->string().find('\0') != std::string::npos)
        fail("a sheet's path holds a NUL", address);
    if (has_colon_before_slash(href))
        return 0; // may have a scheme of its own
    std::string relative = decoded(href);
    std::filesystem::path expected =
        (relative.rfind('/', 0) == 0 ? std::filesystem::path(relative) : path.parent_path() / relative)
            .lexically_normal();
    // A segment that ".." takes away may hold a NUL; a NUL that stays names no file.
    if (expected.string().find('\0') != std::string::npos) {
        if (file)
            fail("a reference with a NUL names a file", address);
        return 0;
    }
    if (!file || *file != expected)
        fail("a reference names another file", address);
    return 0;
}
