/*
 * Converts between calendar fields and 100 ns tick counts by counting whole days over cycles of
 * 400, 100, 4 and 1 years. to_ticks_non_kind validates the date and yields bare ticks; to_ticks
 * and to_utc_ticks build on it and then have add_shift put the kind in the top bits. from_ticks
 * runs the other way and overwrites all the fields, kind included.
 */
#include "bridge/convert/datetime_arg_builder.h"

namespace {

// Entry m is the number of days before month m + 1, so starts[m] - starts[m - 1] is the length of
// month m.
constexpr int32_t m_days_to_month365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t m_days_to_month366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr int32_t days_per_400_years = 146'097;
constexpr int32_t days_per_100_years = 36'524;
constexpr int32_t days_per_4_years = 1'461;
constexpr int32_t days_per_year = 365;

} // namespace

bool DateTimeArgBuilder::is_leap_year() const {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool DateTimeArgBuilder::to_ticks_non_kind(int64_t& out) const {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return false;
    const int32_t* starts = is_leap_year() ? m_days_to_month366 : m_days_to_month365;
    // In a leap year February allows 60 - 31 = 29 days.
    if (day < 1 || day > starts[month] - starts[month - 1])
        return false;
    const int64_t y = year - 1;
    // For 2000-03-01, y is 1999: 729635 + 499 - 19 + 4 gives 730119 days, and 60 + 1 - 1 more
    // gives day 730179.
    const int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + starts[month - 1] + day - 1;
    // A leap second is taken as the last ordinary second of its minute.
    const int64_t second_ticks = second == 60 ? 59 * clr_ticks::per_second : second * clr_ticks::per_second;
    out = days * clr_ticks::per_day + hour * clr_ticks::per_hour + minute * clr_ticks::per_minute +
          second_ticks + microsecond * clr_ticks::per_microsecond;
    return out >= 0 && out <= clr_ticks::max_date_time;
}

void DateTimeArgBuilder::add_shift(int64_t& ticks) const {
    // The OR loses nothing because valid ticks stay below 2^62. The unsigned casts keep kinds 2
    // and 3 from shifting into a sign bit.
    ticks = static_cast<int64_t>(static_cast<uint64_t>(ticks) |
                                 (static_cast<uint64_t>(kind) << clr_ticks::kind_shift));
}

bool DateTimeArgBuilder::to_ticks(int64_t& out) const {
    if (!to_ticks_non_kind(out))
        return false;
    add_shift(out);
    return true;
}

bool DateTimeArgBuilder::to_utc_ticks(int64_t offset, int64_t& out) const {
    int64_t local = 0;
    if (!to_ticks_non_kind(local))
        return false;
    int64_t utc = 0;
    // Near either end of the calendar the offset can push a valid local time out of range; out is
    // then left unwritten.
    if (__builtin_sub_overflow(local, offset, &utc) || utc < 0 || utc > clr_ticks::max_date_time)
        return false;
    out = utc;
    add_shift(out);
    return true;
}

bool DateTimeArgBuilder::to_time_ticks(int64_t offset, int64_t& out) const {
    const int64_t local = hour * clr_ticks::per_hour + minute * clr_ticks::per_minute +
                          second * clr_ticks::per_second + microsecond * clr_ticks::per_microsecond;
    // Adding a day before the last remainder keeps the result from going negative: 01:00 at two
    // hours ahead of UTC becomes 23:00.
    out = (local - offset % clr_ticks::per_day + clr_ticks::per_day) % clr_ticks::per_day;
    add_shift(out);
    return true;
}

void DateTimeArgBuilder::from_ticks(int64_t value) {
    kind = static_cast<int32_t>(static_cast<uint64_t>(value) >> clr_ticks::kind_shift);
    const int64_t ticks = value & clr_ticks::value_mask;
    int32_t n = static_cast<int32_t>(ticks / clr_ticks::per_day);
    const int32_t y400 = n / days_per_400_years;
    n -= y400 * days_per_400_years;
    int32_t y100 = n / days_per_100_years;
    // Day 146096 divides to 4 here, though a cycle has centuries 0 to 3 only. Capped at 3 it
    // leaves 36524 days, which end as year 400, December 31.
    if (y100 == 4)
        y100 = 3; // the last day of a 400-year cycle
    n -= y100 * days_per_100_years;
    const int32_t y4 = n / days_per_4_years;
    n -= y4 * days_per_4_years;
    int32_t y1 = n / days_per_year;
    if (y1 == 4)
        y1 = 3; // the last day of a leap year
    n -= y1 * days_per_year;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int32_t* starts = is_leap_year() ? m_days_to_month366 : m_days_to_month365;
    // For n = 59 in a common year the guess is 2; starts[2] is 59, so the loop moves on to month
    // 3, day 1.
    int32_t m = (n >> 5) + 1; // month starts grow by less than 32 days, so this guess never overshoots
    while (n >= starts[m])
        ++m;
    month = m;
    day = n - starts[m - 1] + 1;
    hour = static_cast<int32_t>((ticks / clr_ticks::per_hour) % 24);
    minute = static_cast<int32_t>((ticks / clr_ticks::per_minute) % 60);
    second = static_cast<int32_t>((ticks / clr_ticks::per_second) % 60);
    microsecond = static_cast<int32_t>((ticks / clr_ticks::per_microsecond) % 1'000'000);
}
