/*
 * Turns raw parameter floats into values the audio code can use: finite, clamped, rounded or
 * limited to the sample rate. The filter helpers share one rounding rule, so snapping, the on/off
 * tests and the cutoffs agree on where a filter switches off.
 */
#include "processor/parameters/ParameterReaders.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float filterLowestHz = 10.0f;
constexpr float filterHighestHz = 20000.0f;
constexpr float hpfOffValue = 0.0f;
constexpr float lpfOffValue = 20001.0f;
} // namespace

float zeroIfNotFinite(float x) noexcept
{
    return std::isfinite(x) ? x : 0.0f;
}

float readParameterClamped(const std::atomic<float>* raw, float fallback, float low,
                           float high) noexcept
{
    // Relaxed order is enough because the load needs only this one value, not other memory written
    // alongside it.
    float value = raw != nullptr ? raw->load(std::memory_order_relaxed) : fallback;
    if (!std::isfinite(value))
        value = fallback;
    return value < low ? low : std::min(high, value);
}

int choiceIndexFromRaw(const std::atomic<float>* raw, int highestIndex) noexcept
{
    const float value =
        raw != nullptr ? zeroIfNotFinite(raw->load(std::memory_order_relaxed)) : 0.0f;
    // Clamping happens while the value is still a float, since converting an out-of-range float to
    // int is undefined.
    const float rounded = std::round(value);
    if (rounded < 0.0f)
        return 0;
    if (rounded > static_cast<float>(highestIndex))
        return highestIndex;
    return static_cast<int>(rounded);
}

// 9.4 snaps to the off value 0, while 9.5 rounds to 10 and stays on.
float snapHpfValue(float x) noexcept
{
    const float f = std::round(x);
    return f < filterLowestHz ? hpfOffValue : std::min(f, filterHighestHz);
}

float snapLpfValue(float x) noexcept
{
    const float f = std::round(x);
    if (f > filterHighestHz)
        return lpfOffValue;
    return f < filterLowestHz ? filterLowestHz : f;
}

bool isHpfOn(float x) noexcept
{
    return std::round(x) >= filterLowestHz;
}

bool isLpfOn(float x) noexcept
{
    return std::round(x) <= filterHighestHz;
}

// The off value 0 comes out as 10 Hz, so the result alone can't tell whether the filter is on;
// isHpfOn does that.
float hpfCutoffHz(float x) noexcept
{
    return std::clamp(std::round(x), filterLowestHz, filterHighestHz);
}

float lpfCutoffHz(float x, double sampleRate) noexcept
{
    const float limit =
        isLpfOn(x) ? std::clamp(std::round(x), filterLowestHz, filterHighestHz) : filterHighestHz;
    // At 44100 Hz the limit is 21609 and has no effect; at 32000 Hz it holds the cutoff to 15680.
    return static_cast<float>(std::min(0.49 * sampleRate, static_cast<double>(limit)));
}

float svfHighPassCutoffHz(float x, double sampleRate) noexcept
{
    return static_cast<float>(std::min(0.49 * sampleRate, static_cast<double>(hpfCutoffHz(x))));
}
