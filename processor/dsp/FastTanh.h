#pragma once

#include "processor/dsp/StereoLanes.h"

#include <cstdint>

// tanh for the saturation stage, within 2 ulp of the exact value over the
// audio range and exactly +-1 where the exact value rounds to it. The lane
// form shares one double-precision vector evaluation between two channels and
// gives the same results as the scalar form. NaN saturates like +-infinity.

float fastTanh(float x) noexcept;

// tanh(|x|) = e / (e + 2) with e = expm1(2|x|), evaluated in double precision:
// 2|x| = k ln2 + r with |r| <= ln2 / 2, expm1(r) by its Taylor series to r^8 (relative error below
// 1e-9), and expm1(2|x|) = 2^k expm1(r) + (2^k - 1), which keeps full relative precision near zero
// where tanh(x) ~ x.
namespace fast_tanh
{
// Beyond this every float tanh rounds to 1.
inline constexpr double saturationMagnitude = 9.5;
inline constexpr double inverseLn2 = 1.4426950408889634;
inline constexpr double ln2 = 0.6931471805599453;
// Adding it rounds to an integer held in the low mantissa bits.
inline constexpr double roundingMagic = 6755399441055744.0; // 1.5 * 2^52
inline constexpr std::int64_t roundingMagicBits = 0x4338000000000000;

inline constexpr double c2 = 1.0 / 2.0;
inline constexpr double c3 = 1.0 / 6.0;
inline constexpr double c4 = 1.0 / 24.0;
inline constexpr double c5 = 1.0 / 120.0;
inline constexpr double c6 = 1.0 / 720.0;
inline constexpr double c7 = 1.0 / 5040.0;
inline constexpr double c8 = 1.0 / 40320.0;
} // namespace fast_tanh

inline StereoLanes fastTanhLanes(StereoLanes in) noexcept
{
#if VYR_STEREO_LANES_SSE2
    using namespace fast_tanh;
    const __m128d x = _mm_cvtps_pd(in.v);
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

    // Estrin's scheme: a shallow dependency chain, since the chain around it
    // is latency-bound.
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
    return {_mm_xor_ps(_mm_cvtpd_ps(limited), _mm_cvtpd_ps(sign))};
#else
    return StereoLanes::of(fastTanh(in.left()), fastTanh(in.right()));
#endif
}
