#include "processor/dsp/FastTanh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VYR_FAST_TANH_SSE2 1
#endif

// tanh(|x|) = e / (e + 2) with e = expm1(2|x|), evaluated in double precision:
// 2|x| = k ln2 + r with |r| <= ln2 / 2, expm1(r) by its Taylor series to r^8 (relative error below
// 1e-9), and expm1(2|x|) = 2^k expm1(r) + (2^k - 1), which keeps full relative precision near zero
// where tanh(x) ~ x.
namespace
{
// Beyond this every float tanh rounds to 1.
constexpr double saturationMagnitude = 9.5;
constexpr double inverseLn2 = 1.4426950408889634;
constexpr double ln2 = 0.6931471805599453;
// Adding it rounds to an integer held in the low mantissa bits.
constexpr double roundingMagic = 6755399441055744.0; // 1.5 * 2^52
constexpr std::int64_t roundingMagicBits = 0x4338000000000000;

constexpr double c2 = 1.0 / 2.0;
constexpr double c3 = 1.0 / 6.0;
constexpr double c4 = 1.0 / 24.0;
constexpr double c5 = 1.0 / 120.0;
constexpr double c6 = 1.0 / 720.0;
constexpr double c7 = 1.0 / 5040.0;
constexpr double c8 = 1.0 / 40320.0;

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
    const double magnitude = std::fabs(static_cast<double>(x));
    if (!(magnitude < saturationMagnitude))
        return std::copysign(1.0f, x);

    const double y = magnitude * 2.0;
    const double shifted = y * inverseLn2 + roundingMagic;
    const double k = shifted - roundingMagic;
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

void fastTanhPair(float& a, float& b) noexcept
{
#if VYR_FAST_TANH_SSE2
    const __m128d x = _mm_cvtps_pd(_mm_setr_ps(a, b, 0.0f, 0.0f));
    const __m128d signMask = _mm_set1_pd(-0.0);
    const __m128d sign = _mm_and_pd(x, signMask);
    const __m128d magnitude = _mm_andnot_pd(signMask, x);
    const __m128d saturated = _mm_cmpnlt_pd(magnitude, _mm_set1_pd(saturationMagnitude));
    const __m128d bounded = _mm_min_pd(magnitude, _mm_set1_pd(saturationMagnitude));

    const __m128d y = _mm_add_pd(bounded, bounded);
    const __m128d shifted =
        _mm_add_pd(_mm_mul_pd(y, _mm_set1_pd(inverseLn2)), _mm_set1_pd(roundingMagic));
    const __m128d k = _mm_sub_pd(shifted, _mm_set1_pd(roundingMagic));
    const __m128i kBits =
        _mm_sub_epi64(_mm_castpd_si128(shifted), _mm_set1_epi64x(roundingMagicBits));
    const __m128d scale =
        _mm_castsi128_pd(_mm_slli_epi64(_mm_add_epi64(kBits, _mm_set1_epi64x(1023)), 52));
    const __m128d r = _mm_sub_pd(y, _mm_mul_pd(k, _mm_set1_pd(ln2)));

    const __m128d r2 = _mm_mul_pd(r, r);
    const __m128d r4 = _mm_mul_pd(r2, r2);
    const __m128d a0 = _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(_mm_set1_pd(c2), r));
    const __m128d a1 = _mm_add_pd(_mm_set1_pd(c3), _mm_mul_pd(_mm_set1_pd(c4), r));
    const __m128d a2 = _mm_add_pd(_mm_set1_pd(c5), _mm_mul_pd(_mm_set1_pd(c6), r));
    const __m128d a3 = _mm_add_pd(_mm_set1_pd(c7), _mm_mul_pd(_mm_set1_pd(c8), r));
    const __m128d q = _mm_add_pd(_mm_add_pd(a0, _mm_mul_pd(a1, r2)),
                                 _mm_mul_pd(_mm_add_pd(a2, _mm_mul_pd(a3, r2)), r4));
    const __m128d p = _mm_mul_pd(r, q);

    const __m128d one = _mm_set1_pd(1.0);
    const __m128d e = _mm_add_pd(_mm_mul_pd(scale, p), _mm_sub_pd(scale, one));
    const __m128d t = _mm_div_pd(e, _mm_add_pd(e, _mm_set1_pd(2.0)));
    const __m128d limited = _mm_or_pd(_mm_and_pd(saturated, one), _mm_andnot_pd(saturated, t));

    // Converting to float first and then applying the sign keeps -0 and the
    // rounding identical to the scalar form.
    const __m128 result = _mm_xor_ps(_mm_cvtpd_ps(limited), _mm_cvtpd_ps(sign));
    alignas(16) float out[4];
    _mm_store_ps(out, result);
    a = out[0];
    b = out[1];
#else
    a = fastTanh(a);
    b = fastTanh(b);
#endif
}
