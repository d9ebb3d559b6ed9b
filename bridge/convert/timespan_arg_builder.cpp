#include "bridge/convert/timespan_arg_builder.h"

#include "bridge/convert/datetime_arg_builder.h"

namespace {

constexpr int64_t us_per_second = 1'000'000;
constexpr int64_t us_per_day = 86'400 * us_per_second;
// The largest span whose ticks fit in 63 bits: 922,337,203,685.477580 seconds.
constexpr int64_t max_seconds = 922'337'203'685;
constexpr int64_t max_us_at_max_seconds = 477'580;

} // namespace

void TimeSpanArgBuilder::normalize() {
    days += 1;
    const int64_t rest = seconds * us_per_second + microseconds - us_per_day;
    seconds = static_cast<int32_t>(rest / us_per_second);
    microseconds = static_cast<int32_t>(rest % us_per_second);
}

bool TimeSpanArgBuilder::is_overflow(int64_t s, int64_t us) {
    if (s < -max_seconds || s > max_seconds)
        return true;
    return (s == max_seconds || s == -max_seconds) &&
           (us < -max_us_at_max_seconds || us > max_us_at_max_seconds);
}

bool TimeSpanArgBuilder::to_ticks(int64_t& out) {
    if (days < 0)
        normalize();
    const int64_t s = int64_t{days} * 86'400 + seconds;
    if (is_overflow(s, microseconds))
        return false;
    out = (s * us_per_second + microseconds) * clr_ticks::per_microsecond;
    return true;
}

void TimeSpanArgBuilder::from_ticks(int64_t ticks) {
    days = static_cast<int32_t>(ticks / clr_ticks::per_day);
    seconds = static_cast<int32_t>(ticks / clr_ticks::per_second - int64_t{days} * 86'400);
    microseconds = static_cast<int32_t>(ticks / clr_ticks::per_microsecond -
                                        (ticks / clr_ticks::per_second) * us_per_second);
}
