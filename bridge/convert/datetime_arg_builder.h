// The managed calendar: 100 ns ticks since 0001-01-01 of the proleptic Gregorian calendar, with the kind
// (unspecified, UTC, local) in the two top bits.
#pragma once
#include <cstdint>

namespace clr_ticks {
inline constexpr int64_t per_microsecond = 10;
inline constexpr int64_t per_second = 10'000'000;
inline constexpr int64_t per_minute = 600'000'000;
inline constexpr int64_t per_hour = 36'000'000'000;
inline constexpr int64_t per_day = 864'000'000'000;
// 9999-12-31 23:59:59.9999999
inline constexpr int64_t max_date_time = 3'155'378'975'999'999'999;
inline constexpr int kind_shift = 62;
inline constexpr int64_t value_mask = (int64_t{1} << kind_shift) - 1;
} // namespace clr_ticks

class DateTimeArgBuilder {
public:
    int32_t kind = 0;
    int32_t year = 1;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t microsecond = 0;

    DateTimeArgBuilder() = default;
    explicit DateTimeArgBuilder(int64_t ticks) { from_ticks(ticks); }

    [[nodiscard]] bool is_leap_year() const;
    // Ticks of the calendar fields, without the kind; false when the date is not a valid one.
    [[nodiscard]] bool to_ticks_non_kind(int64_t& out) const;
    void add_shift(int64_t& ticks) const;
    [[nodiscard]] bool to_ticks(int64_t& out) const;
    // The fields are a local time `offset` ticks ahead of UTC; gives the UTC ticks.
    [[nodiscard]] bool to_utc_ticks(int64_t offset, int64_t& out) const;
    // The time of day shifted to UTC and wrapped into one day; the date fields are ignored by callers.
    [[nodiscard]] bool to_time_ticks(int64_t offset, int64_t& out) const;
    void from_ticks(int64_t value);
};
