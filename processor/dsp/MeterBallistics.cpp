/*
 * Each block's peak updates a stored linear level, which becomes decibels and then a position on a
 * two-slope scale. The fall factor depends on block duration, so the fall takes the same time at
 * different block sizes.
 */
#include "processor/dsp/MeterBallistics.h"

#include <algorithm>
#include <cmath>

float meterScale(float x) noexcept
{
    if (x <= -80.0f || std::isnan(x))
        return 0.0f;
    const float b = std::min(x, 0.0f);
    // Blends two lines that cross at -24 dB and 0.5, with a smoothstep from -30 to -18 dB in place
    // of a corner. At -12 dB, c is 1 and the upper line gives 12 / 48 + 0.5 = 0.75.
    const float c = std::clamp((b + 30.0f) / 12.0f, 0.0f, 1.0f);
    const float lo = (b + 80.0f) / 56.0f * 0.5f;
    const float hi = (b + 24.0f) / 24.0f * 0.5f + 0.5f;
    float v = lo + (3.0f - 2.0f * c) * c * c * (hi - lo);
    if (!std::isfinite(v) || v < 0.0f)
        v = 0.0f;
    v = std::min(v, 1.0f);
    return v < 0.0005f ? 0.0f : v;
}

float meterDisplayFromLevel(float level) noexcept
{
    return meterScale(20.0f * std::log10(std::max(level, 1e-7f)));
}

namespace
{
// +60 dB: the display ends at 0 dB, and a higher level would only hold the
// meter at the top for longer after one wild sample.
constexpr float largestMeterLevel = 1000.0f;
} // namespace

void updateMeterBallistics(std::atomic<float>& level, std::atomic<float>& display, float peak,
                           float k, float offsetDb) noexcept
{
    const float p =
        (std::isfinite(peak) && peak >= 0.0f) ? std::min(peak, largestMeterLevel) : 0.0f;
    float current = level.load(std::memory_order_relaxed);
    current = p >= current ? p : (1.0f - k) * p + k * current;
    level.store(current, std::memory_order_relaxed);
    display.store(meterScale(20.0f * std::log10(std::max(current, 1e-7f)) + offsetDb),
                  std::memory_order_relaxed);
}

float meterDecayFactorFor(double fs, int n) noexcept
{
    // A factor of 1 holds the level; the negated comparison also catches a NaN rate.
    if (!(fs > 1.0) || n <= 0)
        return 1.0f;
    const double seconds = static_cast<double>(n) / fs;
    if (!(seconds > 0.0))
        return 1.0f;
    return static_cast<float>(std::exp(-seconds / static_cast<double>(0.1f)));
}
