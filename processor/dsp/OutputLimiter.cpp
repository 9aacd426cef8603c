/*
 * Limits output peaks frame by frame: each sample's level becomes a gain, and the limited sample
 * is blended with the unlimited one. processLimiterFrame carries one gain per channel and one
 * linked gain from frame to frame in LimiterGainStates, so frames must arrive in order.
 * reseedForDualMono realigns those gains when the channel mode changes.
 */
#include "processor/dsp/OutputLimiter.h"

#include <algorithm>
#include <cmath>

const float limiterThresholdGain = std::pow(10.0f, -0.0005f);
const float limiterCeilingGain = std::pow(10.0f, -0.00015f);

namespace
{
inline float targetGain(float x, float threshold) noexcept
{
    const float magnitude = std::abs(x);
    return magnitude > threshold ? threshold / magnitude : 1.0f;
}

inline float nextGain(float gain, float target, float r) noexcept
{
    // A gain above its target drops to it at once; otherwise it closes 1 - r of the distance. With
    // r = 0.9, a gain of 0.5 and a target of 1 give 0.1 + 0.45 = 0.55.
    return gain > target ? target : (1.0f - r) * target + r * gain;
}

inline float clampToCeiling(float v, float ceiling) noexcept
{
    return v < -ceiling ? -ceiling : std::min(ceiling, v);
}

inline float finiteOrOne(float x) noexcept
{
    return std::isfinite(x) ? x : 1.0f;
}
} // namespace

void LimiterGainStates::reseedForDualMono(bool toDualMono) noexcept
{
    // A non-finite gain would feed itself through nextGain on later frames, so it restarts at 1.
    limiterGainLeft = finiteOrOne(limiterGainLeft);
    limiterGainRight = finiteOrOne(limiterGainRight);
    limiterGainLinked = finiteOrOne(limiterGainLinked);
    // Back to linked, gains of 0.5 and 0.8 seed 0.5, so neither channel jumps up.
    if (toDualMono)
        limiterGainLeft = limiterGainRight = limiterGainLinked;
    else
        limiterGainLinked = std::min(limiterGainLeft, limiterGainRight);
}

float limiterReleaseCoefficient(int mode, float sampleRate) noexcept
{
    const float releaseSeconds = mode == 2 ? 0.01f : 0.15f;
    return std::exp(-1.0f / (std::max(1.0f, sampleRate) * releaseSeconds));
}

void processLimiterFrame(const LimiterContext& context, LimiterGainStates& gains, float& left,
                         float& right, bool stereo, float r, float c, float w) noexcept
{
    if (!context.active)
        return;

    const float threshold = context.threshold;
    const float ceiling = context.ceiling;

    if (!stereo)
    {
        gains.limiterGainLeft = nextGain(gains.limiterGainLeft, targetGain(left, threshold), r);
        const float y = clampToCeiling(left * gains.limiterGainLeft, ceiling);
        left = left + (y - left) * w;
        return;
    }

    const float targetLeft = targetGain(left, threshold);
    const float targetRight = targetGain(right, threshold);
    gains.limiterGainLeft = nextGain(gains.limiterGainLeft, targetLeft, r);
    gains.limiterGainRight = nextGain(gains.limiterGainRight, targetRight, r);
    // Equal levels take the right channel's target.
    const float linkedTarget = std::abs(left) > std::abs(right) ? targetLeft : targetRight;
    gains.limiterGainLinked = nextGain(gains.limiterGainLinked, linkedTarget, r);

    // Both versions are clamped before the blend, so with c from 0 to 1 the sum stays within the
    // ceiling.
    const float yLeft = clampToCeiling(left * gains.limiterGainLinked, ceiling) * (1.0f - c) +
                        clampToCeiling(left * gains.limiterGainLeft, ceiling) * c;
    const float yRight = clampToCeiling(right * gains.limiterGainLinked, ceiling) * (1.0f - c) +
                         clampToCeiling(right * gains.limiterGainRight, ceiling) * c;
    left = left + (yLeft - left) * w;
    right = right + (yRight - right) * w;
}
