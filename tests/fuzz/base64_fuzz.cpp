// Any text through the window's Base64 decoding and back: what decodes encodes to the same bytes, and
// what is refused is refused as an invalid character.
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"
#include "standin/window/base64.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pexalo::standin;

extern "C" void* pexalo_engine_base64();

// The engine is compiled in, so loading it is a lookup.
void* pexalo::standin::load_engine(const std::string&) {
    return pexalo_engine_base64();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string decoded;
    try {
        decoded = window::from_base64(text);
    } catch (const DomError& e) {
        if (e.name() != "InvalidCharacterError")
            std::abort();
        return 0;
    }
    if (window::from_base64(window::to_base64(decoded)) != decoded)
        std::abort();
    return 0;
}
