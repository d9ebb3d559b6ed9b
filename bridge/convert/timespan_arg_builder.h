// A managed time span: one signed 64-bit count of 100 ns ticks, read from and written as the three
// normalised fields of a timedelta.
#pragma once
#include <cstdint>

class TimeSpanArgBuilder {
public:
    int32_t days = 0;
    int32_t seconds = 0;
    int32_t microseconds = 0;

    TimeSpanArgBuilder() = default;
    TimeSpanArgBuilder(int32_t d, int32_t s, int32_t us) : days(d), seconds(s), microseconds(us) {}

    // False when the span does not fit in 63 bits of ticks.
    [[nodiscard]] bool to_ticks(int64_t& out);
    void from_ticks(int64_t ticks);

    [[nodiscard]] static bool is_overflow(int64_t s, int64_t us);

private:
    // A timedelta keeps only its days negative; make every field carry the sign instead.
    void normalize();
};
