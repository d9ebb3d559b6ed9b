// Decimal digits assembled into a managed decimal: the 96-bit integer in words 0-2, the scale and the sign
// in the flags word 3.
#pragma once
#include <cstdint>

class DecimalArgOutBuilder {
public:
    // Zeroes the four words.
    explicit DecimalArgOutBuilder(uint32_t* words);

    // `round_at` is the 1-based position of the digit that decides the rounding, or -1.
    void begin_accept_decimal(int sign, int64_t exponent, int round_at);
    // The next `count` digits (1 to 9), most significant first, as one number.
    void accept_decimal_mantissa(uint64_t group, int count);
    // Writes the flags word; false when the value does not fit.
    [[nodiscard]] bool end_accept_decimal();

    [[nodiscard]] bool overflowed() const { return overflow; }

private:
    uint32_t* words;
    bool overflow = false;
    int32_t round_at = -1;
    int64_t exponent = 0;
    int32_t sign = 0;
    int32_t accepted = 0;

    unsigned __int128 integer() const;
    void set_integer(unsigned __int128 value);
    void imul_and_add(uint64_t m, uint64_t a);
    void add_one();
    // Drops the last digit of v, rounding half to even by that digit alone; a carry that reaches `limit`
    // goes into the integer instead.
    void round_last(uint64_t& v, uint64_t limit);
    [[nodiscard]] bool is_overflow_estimated(uint64_t v, int count) const;
    void move_exponent_to_mantissa();
    [[nodiscard]] bool is_zero() const { return integer() == 0; }
};
