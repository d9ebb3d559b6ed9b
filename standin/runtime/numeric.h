// Converting a floating-point value that came from outside to an integer type. A plain cast of a value
// outside the type's range (or of a NaN) is undefined, so every such conversion goes through here.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace pexalo::standin {

// `v` truncated towards zero as an I; nothing when it is NaN or the truncated value lies outside I.
template <class I> std::optional<I> to_integer(double v) {
    static_assert(std::is_integral_v<I>);
    // Both bounds are powers of two (or zero), so they are exact doubles: the range is [lo, hi).
    constexpr double lo = double(std::numeric_limits<I>::min());
    constexpr double hi = double(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    double t = std::trunc(v);
    if (!(t >= lo && t < hi))
        return std::nullopt;
    return static_cast<I>(t);
}

// `v` rounded to the nearest integer (halves away from zero) and clamped to [lo, hi]; NaN gives `lo`.
template <class I> I rounded_within(double v, I lo, I hi) {
    if (std::isnan(v))
        return lo;
    double r = std::round(v);
    if (r <= double(lo))
        return lo;
    if (r >= double(hi))
        return hi;
    return *to_integer<I>(r);
}

} // namespace pexalo::standin
