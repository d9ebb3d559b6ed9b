/*
 * Turns binary strings into Base64 and back: the checks on characters and padding are made here,
 * and the registered engine does the coding itself. On both ways a UTF-16 unit from 0 to 0xFF
 * stands for one byte.
 */
#include "standin/window/base64.h"
#include "standin/engines/base64/base64_engine.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"

#include <algorithm>

namespace pexalo::standin::window {

namespace {

engines::Base64Engine& base64() {
    return engine<engines::Base64Engine>("base64");
}

[[noreturn]] void invalid_character(const std::string& why) {
    throw_dom("InvalidCharacterError", why);
}

bool base64_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string to_base64(const std::string& utf8) {
    std::string bytes;
    for (char16_t unit : to_u16(utf8)) {
        // Surrogates lie above 0xFF too, so a character beyond U+FFFF is refused by its first
        // half.
        if (unit > 0xFF)
            invalid_character("The string contains characters outside of the Latin1 range.");
        bytes.push_back(static_cast<char>(unit));
    }
    return base64().encode(bytes);
}

std::string from_base64(const std::string& utf8) {
    std::string text;
    for (char c : utf8)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
            text.push_back(c);
    // Padding is taken off only where it completes a group of four: "YQ==" becomes "YQ", but "YQ="
    // keeps its "=" and fails the alphabet check below.
    if (text.size() % 4 == 0 && !text.empty() && text.back() == '=') {
        text.pop_back();
        if (text.back() == '=')
            text.pop_back();
    }
    // One character left over carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1 || !std::all_of(text.begin(), text.end(), base64_char))
        invalid_character("The string to be decoded is not correctly encoded.");
    if (text.empty())
        return {};
    while (text.size() % 4 != 0)
        text.push_back('=');
    std::u16string out;
    for (unsigned char byte : base64().decode(text))
        out.push_back(byte);
    return to_utf8(out);
}

} // namespace pexalo::standin::window
