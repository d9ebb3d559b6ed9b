// A managed decimal taken apart into decimal digits, scale and sign.
#pragma once
#include <cstdint>

class DecimalArgInBuilder {
public:
    // Consumes the three integer words of `words` (they hold zero afterwards).
    explicit DecimalArgInBuilder(uint32_t* words) : words(words) { assign(); }

    const uint8_t* mantissa_cbegin() const { return digits; }
    int32_t mantissa_length() const { return length; }
    int32_t exponent() const { return exponent_; }
    int32_t sign() const { return sign_; }

private:
    static constexpr int max_digits = 29; // 2^96 - 1 has 29 digits

    uint32_t* words;
    uint8_t digits[max_digits] = {};
    int32_t length = 0;
    int32_t exponent_ = 0;
    int32_t sign_ = 0;

    void assign();
    // Divides the 96-bit integer by 10 in place and gives the remainder.
    uint32_t divide_by_ten();
    [[nodiscard]] bool integer_is_zero() const { return (words[0] | words[1] | words[2]) == 0; }
};
