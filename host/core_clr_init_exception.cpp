/*
 * Builds the exception's whole message in the constructor, so the caller's strings need to live
 * only until it returns.
 */
#include "host/core_clr_init_exception.h"

#include <charconv>
#include <cstdint>

namespace {

// Lower-case hexadecimal of the code's 32 bits, as the runtime's codes are usually read.
std::string hex(int code) {
    // Eight digits hold any 32-bit value. `to_chars` writes no terminator, hence the explicit end.
    // The unsigned cast avoids a minus sign: -2147467259 gives `80004005`.
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<uint32_t>(code), 16);
    return std::string(digits, result.ptr);
}

std::string quoted(const char* key, const char* value) {
    return std::string("<") + key + ">='" + value + "'";
}

std::string describe(int code, const char* exe_path, const char* domain_name, int count, const char** keys,
                     const char** values) {
    std::string text = "coreclr_initialize failed (0x" + hex(code) + ") [" +
                       quoted("APP_DOMAIN_NAME", domain_name) + "," + quoted("HOST_EXE_PATH", exe_path);
    // `keys` and `values` must both have `count` entries; each pair adds text such as
    // `,<APP_PATHS>='/app'`.
    for (int i = 0; i < count; ++i) {
        text += "," + quoted(keys[i], values[i]);
    }
    return text + "]";
}

} // namespace

CoreClrInitException::CoreClrInitException(int code, const char* exe_path, const char* domain_name, int count,
                                           const char** keys, const char** values)
    : message_(describe(code, exe_path, domain_name, count, keys, values)) {}
