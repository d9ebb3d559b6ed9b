// Addresses as the handlers need them: the scheme, resolution against a base, the local path of a file
// address, and the parts of a data address.
#pragma once

#include "standin/engines/net/net_engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::net {

// The scheme of an absolute address as the URL standard reads it ("https"), or empty when the address is
// not an absolute one.
std::string scheme_of(std::string_view address);
// Addresses as the URL standard reads them, for the network engine: the Location of a redirect resolved
// against the address that answered, and the origins of the two.
const AddressReader& standard_addresses();
// `relative` against `base` (RFC 3986, section 5); `relative` alone when it is absolute. FormatException
// when either is not an address, or when a relative address has no base.
std::string resolve_address(const std::string& base, const std::string& relative);
// `address` without its user name and password, for messages; as given when it is no absolute address.
std::string without_credentials(const std::string& address);
// The local path of a "file:" address with no host or "localhost"; NotSupportedException for another
// host, FormatException for an address that is not a file address.
std::string file_path_of(const std::string& address);

// A data address taken apart by the data URL processor of the fetch standard: the MIME type text
// ("text/plain;charset=US-ASCII" when none is given) and the decoded body. FormatException when the
// address is not a valid data address.
struct DataAddress {
    std::string mime_type;
    std::vector<std::uint8_t> body;
};
DataAddress parse_data_address(const std::string& address);

} // namespace pexalo::standin::net
