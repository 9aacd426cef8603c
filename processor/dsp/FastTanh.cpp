/*
 * Computes tanh for one float from the magnitude alone, through expm1 in double precision, and
 * puts the sign back at the end.
 */
#include "processor/dsp/FastTanh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
inline double bitsToDouble(std::int64_t bits) noexcept
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline std::int64_t doubleToBits(double d) noexcept
{
    std::int64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}
} // namespace

float fastTanh(float x) noexcept
{
    using namespace fast_tanh;
    const double magnitude = std::fabs(static_cast<double>(x));
    // Written as a negated comparison so that NaN also takes this exit.
    if (!(magnitude < saturationMagnitude))
        return std::copysign(1.0f, x);

    const double y = magnitude * 2.0;
    const double shifted = y * inverseLn2 + roundingMagic;
    const double k = shifted - roundingMagic;
    // For x = 1, y = 2 and y / ln2 is about 2.885, so k = 3, scale = 8 and r is about -0.079; e
    // becomes 6.389 and t 0.7616. Since y stays below 19, k is at most 27 and the exponent cannot
    // overflow.
    const std::int64_t kBits = doubleToBits(shifted) - roundingMagicBits;
    const double scale = bitsToDouble((kBits + 1023) << 52);
    const double r = y - k * ln2;

    // Estrin's scheme: a shallow dependency chain, since the chain around it
    // is latency-bound.
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double a0 = 1.0 + c2 * r;
    const double a1 = c3 + c4 * r;
    const double a2 = c5 + c6 * r;
    const double a3 = c7 + c8 * r;
    const double q = (a0 + a1 * r2) + (a2 + a3 * r2) * r4;
    const double p = r * q;
    const double e = scale * p + (scale - 1.0);
    const double t = e / (e + 2.0);
    return std::copysign(static_cast<float>(t), x);
}
