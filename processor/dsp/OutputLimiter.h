#pragma once

#include "processor/dsp/StereoLanes.h"

// Sample-by-sample peak limiter: instant attack, one-pole release, hard ceiling.

// -0.01 dBFS: a sample that the limiter reduces lands here.
extern const float limiterThresholdGain;
// -0.003 dBFS: no limited sample exceeds it.
extern const float limiterCeilingGain;

struct LimiterContext
{
    bool active = false;
    float threshold = 0.0f;
    float ceiling = 0.0f;
};

// 1 means no reduction. A mono frame uses only the left state.
struct LimiterGainStates
{
    float limiterGainLeft = 1.0f;
    float limiterGainRight = 1.0f;
    float limiterGainLinked = 1.0f;

    void resetToUnity() noexcept { limiterGainLeft = limiterGainRight = limiterGainLinked = 1.0f; }

    // Seeds the states of the mode being switched to from those of the mode
    // being left, so a switch does not jump in gain.
    void reseedForDualMono(bool toDualMono) noexcept;
};

float limiterReleaseCoefficient(int mode, float sampleRate) noexcept;

// c is the crossfade from linked (0) to per channel (1); w is the limiter's
// share of the output.
void processLimiterFrame(const LimiterContext& context, LimiterGainStates& gains, float& left,
                         float& right, bool stereo, float releaseCoefficient, float crossfade,
                         float limiterOn) noexcept;

// processLimiterFrame on lanes, for a run of frames: the states stay in
// registers between frames and return to LimiterGainStates after the run.
struct LimiterLanes
{
    StereoLanes own;    // left and right
    StereoLanes linked; // in both lanes

    explicit LimiterLanes(const LimiterGainStates& gains) noexcept
        : own(StereoLanes::of(gains.limiterGainLeft, gains.limiterGainRight)),
          linked(StereoLanes::both(gains.limiterGainLinked))
    {
    }

    void storeTo(LimiterGainStates& gains, bool stereo) const noexcept
    {
        gains.limiterGainLeft = own.left();
        if (stereo)
        {
            gains.limiterGainRight = own.right();
            gains.limiterGainLinked = linked.left();
        }
    }

    static StereoLanes targetGain(StereoLanes magnitude, StereoLanes threshold) noexcept
    {
        return select(isGreater(magnitude, threshold), threshold / magnitude,
                      StereoLanes::both(1.0f));
    }

    static StereoLanes nextGain(StereoLanes gain, StereoLanes target, float r) noexcept
    {
        return select(isGreater(gain, target), target,
                      StereoLanes::both(1.0f - r) * target + StereoLanes::both(r) * gain);
    }

    // v < -ceiling ? -ceiling : std::min(ceiling, v), NaN going to the ceiling.
    static StereoLanes clampToCeiling(StereoLanes v, float ceiling) noexcept
    {
        return greaterOf(StereoLanes::both(-ceiling), lesserOf(v, StereoLanes::both(ceiling)));
    }

    template <bool stereo>
    StereoLanes process(const LimiterContext& context, StereoLanes x, float r, float c,
                        float w) noexcept
    {
        const StereoLanes magnitude = magnitudeOf(x);
        const StereoLanes target = targetGain(magnitude, StereoLanes::both(context.threshold));
        own = nextGain(own, target, r);
        const StereoLanes limitedOwn = clampToCeiling(x * own, context.ceiling);
        if constexpr (!stereo)
            return x + (limitedOwn - x) * StereoLanes::both(w);

        // Equal levels take the right channel's target.
        const StereoLanes linkedTarget =
            leftInBoth(select(isGreater(magnitude, swapped(magnitude)), target, swapped(target)));
        linked = nextGain(linked, linkedTarget, r);
        const StereoLanes y =
            clampToCeiling(x * linked, context.ceiling) * StereoLanes::both(1.0f - c) +
            limitedOwn * StereoLanes::both(c);
        return x + (y - x) * StereoLanes::both(w);
    }
};
