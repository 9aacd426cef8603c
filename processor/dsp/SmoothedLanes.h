#pragma once

#include "processor/dsp/SmoothedValues.h"
#include "processor/dsp/StereoLanes.h"

#include <array>

// The value of every smoother, four to a register, for a run of samples in
// which no ramp ends: each step is then one addition per register, the one
// getNextValue makes for each ramp. A smoother at rest adds -0.0f, which
// leaves every float as it is, -0.0f and NaN included.
class SmoothedLanes
{
public:
    using Values = std::array<float, numSmoothed>;

    // The first sample's values and the step of each smoother after it.
    SmoothedLanes(const Values& first, const Values& steps) noexcept
    {
        alignas(16) float v[width]{}, s[width]{};
        for (int k = 0; k < numSmoothed; ++k)
        {
            v[k] = first[static_cast<size_t>(k)];
            s[k] = steps[static_cast<size_t>(k)];
        }
#if VYR_STEREO_LANES_SSE2
        for (int g = 0; g < groups; ++g)
        {
            value[g] = _mm_load_ps(v + 4 * g);
            step[g] = _mm_load_ps(s + 4 * g);
        }
#else
        for (int k = 0; k < width; ++k)
        {
            value[k] = v[k];
            step[k] = s[k];
        }
#endif
    }

    void advance() noexcept
    {
#if VYR_STEREO_LANES_SSE2
        for (int g = 0; g < groups; ++g)
            value[g] = _mm_add_ps(value[g], step[g]);
#else
        for (int k = 0; k < width; ++k)
            value[k] += step[k];
#endif
    }

    template <Smoothed which>
    float get() const noexcept
    {
#if VYR_STEREO_LANES_SSE2
        return _mm_cvtss_f32(broadcast<which>());
#else
        return value[indexOf(which)];
#endif
    }

    template <Smoothed which>
    StereoLanes both() const noexcept
    {
#if VYR_STEREO_LANES_SSE2
        return {broadcast<which>()};
#else
        return StereoLanes::both(value[indexOf(which)]);
#endif
    }

    void storeTo(Values& destination) const noexcept
    {
        alignas(16) float v[width];
#if VYR_STEREO_LANES_SSE2
        for (int g = 0; g < groups; ++g)
            _mm_store_ps(v + 4 * g, value[g]);
#else
        for (int k = 0; k < width; ++k)
            v[k] = value[k];
#endif
        for (int k = 0; k < numSmoothed; ++k)
            destination[static_cast<size_t>(k)] = v[k];
    }

private:
    static constexpr int groups = (numSmoothed + 3) / 4;
    static constexpr int width = 4 * groups;

#if VYR_STEREO_LANES_SSE2
    template <Smoothed which>
    __m128 broadcast() const noexcept
    {
        constexpr int lane = indexOf(which) % 4;
        const __m128 g = value[indexOf(which) / 4];
        return _mm_shuffle_ps(g, g, _MM_SHUFFLE(lane, lane, lane, lane));
    }

    __m128 value[groups], step[groups];
#else
    float value[width], step[width];
#endif
};
