// Addresses as the network handlers read them. The input is an address and, after a NUL byte, a reference.
// A data address that reads gives a MIME type and a body that, written again as a data address in Base64,
// read back the same, and a body that reads back the same percent-encoded; a resolved reference is absolute
// and resolves to itself; a file path is absolute and holds no NUL; an address without credentials keeps
// none.
#include "standin/net/addresses.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

#include <openssl/evp.h>

#include <string>
#include <vector>

using namespace pexalo::standin;
using pexalo::fuzz::fail;

extern "C" void* pexalo_engine_net();
extern "C" void* pexalo_engine_idna();

// The engines are compiled in, so loading one is a lookup.
void* pexalo::standin::load_engine(const std::string& name) {
    return name == "idna" ? pexalo_engine_idna() : pexalo_engine_net();
}

namespace {

std::string base64(const std::vector<std::uint8_t>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(std::size_t(n));
    return out;
}

std::string percent_encoded(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += '%';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

void same_data(const net::DataAddress& first, const std::string& again, const char* what) {
    net::DataAddress second = net::parse_data_address(again);
    if (second.mime_type != first.mime_type || second.body != first.body)
        fail(what, again);
}

void check_data_address(const std::string& address) {
    net::DataAddress data;
    try {
        data = net::parse_data_address(address);
    } catch (const FormatError&) {
        return;
    }
    if (data.mime_type.find('/') == std::string::npos ||
        data.mime_type.find_first_of("\r\n,#") != std::string::npos)
        fail("a data address gives a MIME type that is no type/subtype", data.mime_type);
    try {
        // A '?' in the type begins the query of the address written again, whose '"' the URL writes
        // percent-encoded: such a type is not the same text there.
        if (data.mime_type.find('?') == std::string::npos)
            same_data(data, "data:" + data.mime_type + ";base64," + base64(data.body),
                      "a data address written in Base64 reads otherwise");
        net::DataAddress plain{"text/plain;charset=US-ASCII", data.body};
        same_data(plain, "data:," + percent_encoded(data.body), "a percent-encoded body reads otherwise");
    } catch (const FormatError& e) {
        fail("a data address written again is refused", e.what());
    }
}

void check_resolution(const std::string& base, const std::string& reference) {
    std::string resolved;
    try {
        resolved = net::resolve_address(base, reference);
    } catch (const FormatError&) {
        return;
    }
    if (net::scheme_of(resolved).empty())
        fail("a resolved address has no scheme", resolved);
    try {
        if (net::resolve_address("", resolved) != resolved)
            fail("a resolved address does not resolve to itself", resolved);
    } catch (const FormatError&) {
        fail("a resolved address is refused", resolved);
    }
    std::string bare = net::without_credentials(resolved);
    if (net::without_credentials(bare) != bare)
        fail("an address without credentials still has some", bare);
}

void check_file_path(const std::string& address) {
    try {
        std::string path = net::file_path_of(address);
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
            fail("a file address gives a path that is not absolute", path);
    } catch (const FormatError&) {
    } catch (const NotSupported&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [first, second] = pexalo::fuzz::split_at_nul(pexalo::fuzz::text_of(data, size));
    const std::string address(first), reference(second);
    std::string scheme = net::scheme_of(address);
    for (char c : scheme)
        if (c >= 'A' && c <= 'Z')
            fail("a scheme is not in lower case", scheme);
    check_data_address(address);
    check_resolution(address, reference);
    check_file_path(address);
    return 0;
}
