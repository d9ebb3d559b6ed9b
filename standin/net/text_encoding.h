// Text of bodies in their character encodings, through iconv.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pexalo::standin::net {

using Bytes = std::vector<std::uint8_t>;

// Text of `bytes` in `charset` (a byte-order mark wins; none given: UTF-8) as UTF-8; bytes that do not
// decode become U+FFFD. ArgumentException for an encoding this system does not know.
std::string decode_text(const Bytes& bytes, const std::string& charset);
// UTF-8 text in the named encoding; ArgumentException for an unknown encoding or text it cannot hold.
Bytes encode_text(const std::string& utf8, const std::string& encoding);

} // namespace pexalo::standin::net
