/*
 * Splits a managed decimal by dividing its integer by ten until it is zero; the digits come out
 * lowest first and are reversed at the end.
 */
#include "bridge/convert/decimal_arg_in_builder.h"

#include <algorithm>

uint32_t DecimalArgInBuilder::divide_by_ten() {
    uint64_t remainder = 0;
    for (int i = 2; i >= 0; --i) {
        // The remainder is below 10, so each partial quotient fits in 32 bits.
        const uint64_t current = (remainder << 32) | words[i];
        words[i] = static_cast<uint32_t>(current / 10);
        remainder = current % 10;
    }
    return static_cast<uint32_t>(remainder);
}

void DecimalArgInBuilder::assign() {
    const uint32_t flags = words[3];
    exponent_ = static_cast<int32_t>((flags >> 16) & 0xFFu);
    sign_ = (flags & 0x8000'0000u) != 0 ? 1 : 0;
    if (integer_is_zero()) {
        digits[0] = 0;
        length = 1;
        return;
    }
    while (!integer_is_zero() && length < max_digits)
        digits[length++] = static_cast<uint8_t>(divide_by_ten());
    std::reverse(digits, digits + length);
}
