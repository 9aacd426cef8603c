#pragma once

#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VYR_STEREO_LANES_SSE2 1
#endif

// The left and right channel side by side in one register, left in lane 0.
// Every operation is the single-precision operation scalar code does on each
// channel, rounded the same way, so code written on lanes gives the scalar
// results bit for bit. Without SSE2, two floats do the same work.
struct StereoLanes
{
#if VYR_STEREO_LANES_SSE2
    __m128 v;

    static StereoLanes both(float x) noexcept
    {
        return {_mm_set1_ps(x)};
    }
    static StereoLanes of(float left, float right) noexcept
    {
        return {_mm_setr_ps(left, right, 0.0f, 0.0f)};
    }
    static StereoLanes load(const float* left, const float* right) noexcept
    {
        return {_mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right))};
    }
    // Two neighbouring floats, left first.
    static StereoLanes loadPair(const float* pair) noexcept
    {
        return {_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(pair)))};
    }

    float left() const noexcept
    {
        return _mm_cvtss_f32(v);
    }
    float right() const noexcept
    {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1));
    }
    void store(float* left, float* right) const noexcept
    {
        _mm_store_ss(left, v);
        _mm_store_ss(right, _mm_shuffle_ps(v, v, 1));
    }
    void storePair(float* pair) const noexcept
    {
        _mm_store_sd(reinterpret_cast<double*>(pair), _mm_castps_pd(v));
    }

    friend StereoLanes operator+(StereoLanes a, StereoLanes b) noexcept
    {
        return {_mm_add_ps(a.v, b.v)};
    }
    friend StereoLanes operator-(StereoLanes a, StereoLanes b) noexcept
    {
        return {_mm_sub_ps(a.v, b.v)};
    }
    friend StereoLanes operator*(StereoLanes a, StereoLanes b) noexcept
    {
        return {_mm_mul_ps(a.v, b.v)};
    }
    friend StereoLanes operator/(StereoLanes a, StereoLanes b) noexcept
    {
        return {_mm_div_ps(a.v, b.v)};
    }
#else
    float l, r;

    static StereoLanes both(float x) noexcept
    {
        return {x, x};
    }
    static StereoLanes of(float left, float right) noexcept
    {
        return {left, right};
    }
    static StereoLanes load(const float* left, const float* right) noexcept
    {
        return {*left, *right};
    }
    static StereoLanes loadPair(const float* pair) noexcept
    {
        return {pair[0], pair[1]};
    }

    float left() const noexcept
    {
        return l;
    }
    float right() const noexcept
    {
        return r;
    }
    void store(float* left, float* right) const noexcept
    {
        *left = l;
        *right = r;
    }
    void storePair(float* pair) const noexcept
    {
        pair[0] = l;
        pair[1] = r;
    }

    friend StereoLanes operator+(StereoLanes a, StereoLanes b) noexcept
    {
        return {a.l + b.l, a.r + b.r};
    }
    friend StereoLanes operator-(StereoLanes a, StereoLanes b) noexcept
    {
        return {a.l - b.l, a.r - b.r};
    }
    friend StereoLanes operator*(StereoLanes a, StereoLanes b) noexcept
    {
        return {a.l * b.l, a.r * b.r};
    }
    friend StereoLanes operator/(StereoLanes a, StereoLanes b) noexcept
    {
        return {a.l / b.l, a.r / b.r};
    }
#endif
};

// Per lane, the outcome of a comparison.
struct StereoMask
{
#if VYR_STEREO_LANES_SSE2
    __m128 bits;
#else
    bool l, r;
#endif
};

#if VYR_STEREO_LANES_SSE2

// a > b, false where either is NaN.
inline StereoMask isGreater(StereoLanes a, StereoLanes b) noexcept
{
    return {_mm_cmpgt_ps(a.v, b.v)};
}

inline StereoLanes select(StereoMask m, StereoLanes ifTrue, StereoLanes ifFalse) noexcept
{
    return {_mm_or_ps(_mm_and_ps(m.bits, ifTrue.v), _mm_andnot_ps(m.bits, ifFalse.v))};
}

// a < b ? a : b, as written: b where either is NaN.
inline StereoLanes lesserOf(StereoLanes a, StereoLanes b) noexcept
{
    return {_mm_min_ps(a.v, b.v)};
}

// a > b ? a : b, as written: b where either is NaN.
inline StereoLanes greaterOf(StereoLanes a, StereoLanes b) noexcept
{
    return {_mm_max_ps(a.v, b.v)};
}

// std::abs: the sign bit cleared, NaN included.
inline StereoLanes magnitudeOf(StereoLanes a) noexcept
{
    return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)};
}

// std::isfinite(a) ? a : 0.
inline StereoLanes finiteOrZero(StereoLanes a) noexcept
{
    const __m128 finite = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v),
                                       _mm_set1_ps(std::numeric_limits<float>::infinity()));
    return {_mm_and_ps(finite, a.v)};
}

// Each lane takes the other's value.
inline StereoLanes swapped(StereoLanes a) noexcept
{
    return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 2, 0, 1))};
}

inline StereoLanes leftInBoth(StereoLanes a) noexcept
{
    return {_mm_shuffle_ps(a.v, a.v, 0)};
}

// The left lane of a, the right lane of b.
inline StereoLanes leftOfRightOf(StereoLanes a, StereoLanes b) noexcept
{
    return {_mm_move_ss(b.v, a.v)};
}

#else

inline StereoMask isGreater(StereoLanes a, StereoLanes b) noexcept
{
    return {a.l > b.l, a.r > b.r};
}

inline StereoLanes select(StereoMask m, StereoLanes ifTrue, StereoLanes ifFalse) noexcept
{
    return {m.l ? ifTrue.l : ifFalse.l, m.r ? ifTrue.r : ifFalse.r};
}

inline StereoLanes lesserOf(StereoLanes a, StereoLanes b) noexcept
{
    return {a.l < b.l ? a.l : b.l, a.r < b.r ? a.r : b.r};
}

inline StereoLanes greaterOf(StereoLanes a, StereoLanes b) noexcept
{
    return {a.l > b.l ? a.l : b.l, a.r > b.r ? a.r : b.r};
}

inline StereoLanes magnitudeOf(StereoLanes a) noexcept
{
    return {std::fabs(a.l), std::fabs(a.r)};
}

inline StereoLanes finiteOrZero(StereoLanes a) noexcept
{
    return {std::isfinite(a.l) ? a.l : 0.0f, std::isfinite(a.r) ? a.r : 0.0f};
}

inline StereoLanes swapped(StereoLanes a) noexcept
{
    return {a.r, a.l};
}

inline StereoLanes leftInBoth(StereoLanes a) noexcept
{
    return {a.l, a.l};
}

inline StereoLanes leftOfRightOf(StereoLanes a, StereoLanes b) noexcept
{
    return {a.l, b.r};
}

#endif

// juce::jlimit(lower, upper, x) on each lane: x < lower ? lower : (upper < x ?
// upper : x), NaN kept.
inline StereoLanes limitedTo(StereoLanes lower, StereoLanes upper, StereoLanes x) noexcept
{
    return greaterOf(lower, lesserOf(upper, x));
}
