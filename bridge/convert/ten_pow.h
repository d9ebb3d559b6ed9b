// Powers of ten in 64 bits, for scaling decimal mantissas.
#pragma once
#include <cstdint>

struct TenPow {
    // 10^n by repeated squaring; n from 0 to 19 fits.
    static constexpr uint64_t pow(int n) {
        uint64_t result = 1;
        uint64_t base = 10;
        for (unsigned e = static_cast<unsigned>(n); e != 0; e >>= 1) {
            if (e & 1u)
                result *= base;
            base *= base;
        }
        return result;
    }
};
