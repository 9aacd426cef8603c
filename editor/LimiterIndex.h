#pragma once

#include <cmath>

// The limiter's three positions (off, safe, aggro) from any value read off
// its parameter: nearest position, halves to even, out-of-range values to the
// nearest end and anything not a number to off.
inline int limiterIndexFromValue(double value) noexcept
{
    if (!std::isfinite(value))
        return value > 0.0 ? 2 : 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= 0.0)
        return 0;
    if (rounded >= 2.0)
        return 2;
    return static_cast<int>(rounded);
}
