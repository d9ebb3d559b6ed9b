// The host parser of the URL standard: IPv6 addresses in brackets, opaque hosts of non-special schemes, and
// domains, which go through UTS #46 (the idna engine, over ICU) and may turn out to be IPv4 addresses.
#include "standin/url/url_parts.h"

#include "standin/engines/idna/idna_engine.h"
#include "standin/runtime/engines.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <vector>

namespace pexalo::standin::url {
namespace {

bool forbidden_host_char(unsigned char c) {
    return c == 0 ||
           std::string_view("\t\n\r #/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos;
}
bool forbidden_domain_char(unsigned char c) {
    return forbidden_host_char(c) || c < 0x20 || c == '%' || c == 0x7F;
}

// ---- IPv6 -------------------------------------------------------------------------------------------------

using Ipv6 = std::array<unsigned, 8>;

// The dotted IPv4 tail of an IPv6 address ("::ffff:1.2.3.4"), into two pieces from `piece` on.
bool parse_ipv4_tail(std::string_view s, std::size_t& p, Ipv6& address, std::size_t& piece) {
    if (piece > 6)
        return false;
    int numbers_seen = 0;
    while (p < s.size()) {
        if (numbers_seen > 0) {
            if (s[p] != '.' || numbers_seen >= 4)
                return false;
            ++p;
        }
        if (p >= s.size() || !is_digit(s[p]))
            return false;
        std::optional<unsigned> part;
        for (; p < s.size() && is_digit(s[p]); ++p) {
            unsigned digit = static_cast<unsigned>(s[p] - '0');
            if (part == 0u)
                return false; // a leading zero
            part = part ? *part * 10 + digit : digit;
            if (*part > 255)
                return false;
        }
        address[piece] = address[piece] * 0x100 + *part;
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4)
            ++piece;
    }
    return numbers_seen == 4;
}

std::optional<Ipv6> parse_ipv6(std::string_view s) {
    Ipv6 address{};
    std::size_t piece = 0, p = 0;
    std::optional<std::size_t> compress;
    auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
    if (at(0) == ':') {
        if (at(1) != ':')
            return std::nullopt;
        p = 2;
        compress = ++piece;
    }
    while (p < s.size()) {
        if (piece == 8)
            return std::nullopt;
        if (s[p] == ':') {
            if (compress)
                return std::nullopt;
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        for (; length < 4 && p < s.size() && is_hex(s[p]); ++p, ++length)
            value = value * 16 + static_cast<unsigned>(hex_value(s[p]));
        if (at(p) == '.') {
            if (length == 0)
                return std::nullopt;
            p -= length;
            if (!parse_ipv4_tail(s, p, address, piece))
                return std::nullopt;
            break;
        }
        if (at(p) == ':') {
            if (++p == s.size())
                return std::nullopt;
        } else if (p < s.size()) {
            return std::nullopt;
        }
        address[piece++] = value;
    }
    if (compress) {
        std::size_t swaps = piece - *compress;
        for (piece = 7; piece != 0 && swaps > 0; --piece, --swaps)
            std::swap(address[piece], address[*compress + swaps - 1]);
    } else if (piece != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialize_ipv6(const Ipv6& pieces) {
    // The first longest run of two or more zero pieces is compressed.
    std::size_t best = 8, best_length = 1;
    for (std::size_t i = 0; i < 8;) {
        std::size_t j = i;
        while (j < 8 && pieces[j] == 0)
            ++j;
        if (j - i > best_length) {
            best = i;
            best_length = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    static const char digits[] = "0123456789abcdef";
    std::string out = "[";
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == best) {
            out += i == 0 ? "::" : ":";
            i += best_length - 1;
            continue;
        }
        std::string piece;
        for (unsigned v = pieces[i]; v != 0 || piece.empty(); v >>= 4)
            piece.insert(piece.begin(), digits[v & 15]);
        out += piece;
        if (i < 7)
            out += ':';
    }
    return out + "]";
}

// ---- IPv4 -------------------------------------------------------------------------------------------------

std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t at = s.find('.', start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// One part of an IPv4 address: decimal, "0x" hexadecimal or "0" octal ("0x" alone is 0).
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    if (part.empty())
        return std::nullopt;
    unsigned radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : part) {
        unsigned digit = is_hex(c) ? static_cast<unsigned>(hex_value(c)) : radix;
        if (digit >= radix)
            return std::nullopt;
        value = std::min<std::uint64_t>(value * radix + digit, 1ull << 32); // too large in any case
    }
    return value;
}

// The last part of the domain (a final empty one aside) is a number: the domain must be an IPv4 address.
bool ends_in_number(std::string_view domain) {
    std::vector<std::string_view> parts = split_dots(domain);
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_digit))
        return true;
    return ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view domain) {
    std::vector<std::string_view> parts = split_dots(domain);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        std::optional<std::uint64_t> n = ipv4_number(part);
        if (!n || (numbers.size() + 1 < parts.size() && *n > 255))
            return std::nullopt;
        numbers.push_back(*n);
    }
    if (numbers.back() >= (1ull << (8 * (5 - numbers.size()))))
        return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

// ---- domains ----------------------------------------------------------------------------------------------

// Domain to ASCII. A domain of ASCII alone is only lowered: its labels, "xn--" ones too, are kept as given.
std::optional<std::string> domain_to_ascii(const std::string& domain) {
    std::optional<std::string> ascii;
    if (std::all_of(domain.begin(), domain.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        ascii = domain;
        std::transform(ascii->begin(), ascii->end(), ascii->begin(), lower);
    } else {
        ascii = engine<engines::IdnaEngine>("idna").to_ascii(domain);
    }
    if (!ascii || ascii->empty() ||
        std::any_of(ascii->begin(), ascii->end(), [](char c) { return forbidden_domain_char(c); }))
        return std::nullopt;
    return ascii;
}

} // namespace

std::optional<std::string> parse_host(std::string_view input, bool opaque) {
    if (!input.empty() && input[0] == '[') {
        if (input.size() < 2 || input.back() != ']')
            return std::nullopt;
        std::optional<Ipv6> address = parse_ipv6(input.substr(1, input.size() - 2));
        return address ? std::optional(serialize_ipv6(*address)) : std::nullopt;
    }
    if (opaque) {
        if (std::any_of(input.begin(), input.end(), [](char c) { return forbidden_host_char(c); }))
            return std::nullopt;
        return encode(input, Set::C0);
    }
    std::optional<std::string> ascii = domain_to_ascii(valid_utf8(percent_decode(input)));
    if (ascii && ends_in_number(*ascii))
        return parse_ipv4(*ascii);
    return ascii;
}

} // namespace pexalo::standin::url
