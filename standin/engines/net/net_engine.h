// The network engine: transfers over HTTP, HTTPS and FTP, and base64 for data addresses. Plain C++ types
// only; failures are thrown as the managed error types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexalo::standin::net {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// How addresses are read, which the URL standard gives and the caller supplies (an engine calls nothing of
// the assembly): where a redirect leads, and whether it leaves the origin it came from.
class AddressReader {
public:
    virtual ~AddressReader() = default;
    // The serialised address that a redirect's `location` names, read against the absolute address `base`
    // that answered; a location without a fragment keeps that of `base` (RFC 9110, section 10.2.2). Empty
    // when it names none.
    virtual std::string resolve(const std::string& base, const std::string& location) const = 0;
    // Whether two addresses have the same origin: never for an opaque origin, nor for one that doesn't parse.
    virtual bool same_origin(const std::string& a, const std::string& b) const = 0;
};

struct Transfer {
    std::string method = "GET";
    std::string address;
    // The address as error messages name it: without the credentials it may carry.
    std::string shown_address;
    HeaderFields headers; // checked by the caller: token names, values without CR, LF or NUL
    std::vector<std::uint8_t> body;
    bool has_body = false;
    // The whole transfer, connecting and redirects included, ends by then.
    std::int64_t timeout_ms = 100'000;
    // Protocols the transfer and its redirects may use, as "http,https" or "ftp".
    std::string protocols = "http,https";
    long max_redirects = 20;
    // Reads the Location of a redirect and the origins on either side of it; null: redirects are not
    // followed, and a redirect is the response.
    const AddressReader* addresses = nullptr;
    std::size_t max_body_bytes = 0;
    std::size_t max_header_bytes = 0;
    // Credentials of the address go with the first request (basic authentication); otherwise only once the
    // server asks, in the scheme it names.
    bool pre_authenticate = false;
    // Certificate authorities to trust instead of the system's; empty: the system's.
    std::string ca_file;
};

struct Received {
    long status = 0;
    std::string address;  // after redirects
    HeaderFields headers; // of the last response
    std::vector<std::uint8_t> body;
};

class NetEngine {
public:
    virtual ~NetEngine() = default;
    // HttpRequestException when no response arrives (the host, the connection, the certificate, a limit),
    // TimeoutException when the time-out ends it. An HTTP error status is a response, not a failure.
    virtual Received transfer(const Transfer& transfer) = 0;
    // Standard base64 without white space, padding included; FormatException when it is not.
    virtual std::vector<std::uint8_t> decode_base64(std::string_view text) = 0;
};

} // namespace pexalo::standin::net
