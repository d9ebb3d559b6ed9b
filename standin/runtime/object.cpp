#include "standin/runtime/object.h"

#include "standin/runtime/errors.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace pexalo::standin {

std::u16string Object::to_string() const {
    return to_u16(type().full_name);
}

bool Object::by_reference() const {
    return !type().value_type;
}

std::int32_t Object::hash_code() const {
    auto bits = reinterpret_cast<std::uintptr_t>(this);
    return static_cast<std::int32_t>(bits ^ (bits >> 32));
}

std::atomic<std::size_t> Object::s_disposals_due{0};

void Object::dispose_when_unused() {
    if (m_uses > 0) {
        if (!m_dispose_due)
            s_disposals_due.fetch_add(1, std::memory_order_relaxed);
        m_dispose_due = true;
        return;
    }
    // The object is held while it disposes itself: what it runs may let go of its last owner.
    std::shared_ptr<Object> keep = weak_from_this().lock();
    dispose();
}

void throw_null(const std::string& parameter) {
    throw ArgumentNull("Value cannot be null. (Parameter '" + parameter + "')");
}

void not_supported(const std::string& type, const std::string& member) {
    throw NotSupported(type + "." + member + " is not supported by this runtime");
}

std::u16string to_u16(std::string_view s) {
    // ASCII, the most of what the tree holds, is widened as it is.
    std::size_t ascii = 0;
    while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80)
        ++ascii;
    std::u16string out(ascii, u'\0');
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(ascii), out.begin());
    if (ascii == s.size())
        return out;
    out.reserve(s.size());
    for (std::size_t i = ascii; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            extra = 3;
        } else {
            throw FormatError("invalid UTF-8 text");
        }
        if (i + extra >= s.size())
            throw FormatError("invalid UTF-8 text");
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2)
                throw FormatError("invalid UTF-8 text");
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += extra + 1;
        append_utf16(out, cp);
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence that `lead` starts, and the range its second byte must lie in (later
// bytes lie in 0x80 to 0xBF); 0 for a byte that starts none.
struct Utf8Lead {
    std::size_t length;
    unsigned char low, high;
};

Utf8Lead utf8_lead(unsigned char lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, std::uint8_t(lead == 0xE0 ? 0xA0 : 0x80), std::uint8_t(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, std::uint8_t(lead == 0xF0 ? 0x90 : 0x80), std::uint8_t(lead == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

} // namespace

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const char replacement[] = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < bytes.size();) {
        Utf8Lead lead = utf8_lead(static_cast<unsigned char>(bytes[i]));
        if (lead.length == 0) {
            out += replacement;
            ++i;
            continue;
        }
        // The bytes that continue the sequence; the first that can't ends it, and is read again.
        std::size_t end = i + 1;
        for (std::size_t k = 1; k < lead.length && end < bytes.size(); ++k, ++end) {
            auto c = static_cast<unsigned char>(bytes[end]);
            if (c < (k == 1 ? lead.low : 0x80) || c > (k == 1 ? lead.high : 0xBF))
                break;
        }
        if (end - i == lead.length)
            out.append(bytes.substr(i, lead.length));
        else
            out += replacement;
        i = end;
    }
    return out;
}

void append_utf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

std::string to_utf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace pexalo::standin
