// Bodies decoded as text: the input's first byte picks a character encoding, the rest are the bytes. What
// decodes is valid UTF-8 and encodes as UTF-8 to itself; text that the encoding can hold encodes and decodes
// to the same text.
#include "standin/net/text_encoding.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "tests/fuzz/fuzz_support.h"

#include <string>

using namespace pexalo::standin;
using pexalo::fuzz::fail;

extern "C" void* pexalo_engine_idna();

// The engine is compiled in, so loading it is a lookup.
void* pexalo::standin::load_engine(const std::string&) {
    return pexalo_engine_idna();
}

namespace {

const char* const kEncodings[] = {"",           "UTF-8",        "utf-16le",  "UTF-16BE",
                                  "ISO-8859-1", "windows-1252", "Shift_JIS", "EUC-KR",
                                  "GB18030",    "ISO-2022-JP",  "UTF-7",     "no-such-code"};

bool starts_with_mark(const net::Bytes& b) {
    return (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ||
           (b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) ||
           (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string encoding = kEncodings[data[0] % std::size(kEncodings)];
    const net::Bytes bytes(data + 1, data + size);
    std::string text;
    try {
        text = net::decode_text(bytes, encoding);
    } catch (const ArgumentError&) {
        return 0; // an encoding this system does not know
    }
    if (!pexalo::fuzz::is_utf8(text))
        fail("decoded text is not UTF-8", text);
    net::Bytes utf8 = net::encode_text(text, "UTF-8");
    if (std::string(utf8.begin(), utf8.end()) != text)
        fail("decoded text does not encode as UTF-8 to itself", text);
    // An escape character can't stand for itself in the ISO-2022 encodings: it starts a shift.
    if (text.find('\x1B') != std::string::npos)
        return 0;
    net::Bytes encoded;
    try {
        encoded = net::encode_text(text, encoding.empty() ? "UTF-8" : encoding);
    } catch (const ArgumentError&) {
        return 0; // text that the encoding can't hold
    }
    if (!starts_with_mark(encoded) && net::decode_text(encoded, encoding) != text)
        fail("encoded text decodes otherwise", text);
    return 0;
}
