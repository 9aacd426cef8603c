#pragma once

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
