/*
 * Assembles the integer by multiplying it by a power of ten and adding each digit group.
 * begin_accept_decimal comes first, then the groups in order, then end_accept_decimal, which
 * writes the scale and sign. Overflow is sticky: once set, it makes the end call fail.
 */
#include "bridge/convert/decimal_arg_out_builder.h"

#include "bridge/convert/ten_pow.h"

namespace {

constexpr unsigned __int128 max_integer = (static_cast<unsigned __int128>(1) << 96) - 1;
constexpr int full_digits = 29; // digits of 2^96 - 1
constexpr int group_digits = 9;

} // namespace

DecimalArgOutBuilder::DecimalArgOutBuilder(uint32_t* words) : words(words) {
    words[0] = words[1] = words[2] = words[3] = 0;
}

unsigned __int128 DecimalArgOutBuilder::integer() const {
    return (static_cast<unsigned __int128>(words[2]) << 64) |
           (static_cast<unsigned __int128>(words[1]) << 32) | words[0];
}

void DecimalArgOutBuilder::set_integer(unsigned __int128 value) {
    words[0] = static_cast<uint32_t>(value);
    words[1] = static_cast<uint32_t>(value >> 32);
    words[2] = static_cast<uint32_t>(value >> 64);
}

void DecimalArgOutBuilder::imul_and_add(uint64_t m, uint64_t a) {
    // The integer stays below 2^96 and m below 2^64 / 10, so the product fits in 128 bits.
    const unsigned __int128 value = integer() * m + a;
    if (value > max_integer) {
        overflow = true;
        return;
    }
    set_integer(value);
}

void DecimalArgOutBuilder::add_one() {
    imul_and_add(1, 1);
}

void DecimalArgOutBuilder::round_last(uint64_t& v, uint64_t limit) {
    // 25 becomes 2 and 35 becomes 4. With 996 and limit 100 the carry reaches the limit, so the
    // integer gains one and v is 0.
    const uint64_t dropped = v % 10;
    uint64_t rounded = v / 10;
    if (dropped > 5 || (dropped == 5 && (rounded & 1u) != 0))
        ++rounded;
    if (rounded == limit) {
        add_one();
        rounded = 0;
    }
    v = rounded;
}

bool DecimalArgOutBuilder::is_overflow_estimated(uint64_t v, int count) const {
    return integer() * TenPow::pow(count) + v > max_integer;
}

void DecimalArgOutBuilder::move_exponent_to_mantissa() {
    int64_t left = exponent;
    // Stopping at overflow bounds the loop for huge exponents: any nonzero integer overflows
    // within four rounds.
    while (left >= group_digits && !overflow) {
        imul_and_add(TenPow::pow(group_digits), 0);
        left -= group_digits;
    }
    if (left > 0 && !overflow)
        imul_and_add(TenPow::pow(static_cast<int>(left)), 0);
}

void DecimalArgOutBuilder::begin_accept_decimal(int sign_, int64_t exponent_, int round_at_) {
    sign = sign_;
    exponent = exponent_;
    round_at = round_at_;
}

void DecimalArgOutBuilder::accept_decimal_mantissa(uint64_t group, int count) {
    // The group must end at the deciding digit, because round_last always drops the last one.
    if (round_at > 0 && accepted + count >= round_at) {
        round_last(group, TenPow::pow(count - 1));
        --count;
        round_at = -1;
    }
    accepted += count;
    // A 29th digit fits only while the integer stays within 96 bits; otherwise the scale gives way.
    if (accepted == full_digits && exponent < 0 && count > 0 && is_overflow_estimated(group, count)) {
        ++exponent;
        round_last(group, TenPow::pow(count - 1));
        --count;
    }
    imul_and_add(TenPow::pow(count), group);
}

bool DecimalArgOutBuilder::end_accept_decimal() {
    if (overflow)
        return false;
    // Zero drops its sign and scale, and never reaches the multiplication loop.
    if (is_zero()) {
        words[3] = 0;
        return true;
    }
    uint32_t scale = 0;
    if (exponent > 0) {
        move_exponent_to_mantissa();
        if (overflow)
            return false;
    } else {
        scale = static_cast<uint32_t>(-exponent);
    }
    words[3] = (scale << 16) | (sign != 0 ? 0x8000'0000u : 0u);
    return true;
}
