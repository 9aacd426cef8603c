#pragma once

#include "processor/dsp/StereoLanes.h"

// The framework's topology-preserving state-variable filter
// (juce::dsp::StateVariableTPTFilter) on both channels at once: the same
// coefficient formulas, the same steps per sample, high- or low-pass output
// as asked for.
class StereoStateVariableFilter
{
public:
    void prepare(double sampleRate, float resonance) noexcept;
    void setCutoffFrequency(float cutoffHz) noexcept;
    // The cutoff and coefficients of a filter prepared alike, without
    // working them out again; the state stays.
    void setCutoffLike(const StereoStateVariableFilter& other) noexcept
    {
        cutoffFrequency = other.cutoffFrequency;
        g = other.g;
        h = other.h;
        gPlusR2 = other.gPlusR2;
    }
    void reset() noexcept;

    StereoLanes highPass(StereoLanes x) noexcept
    {
        StereoLanes high, low;
        step(x, high, low);
        return high;
    }

    StereoLanes lowPass(StereoLanes x) noexcept
    {
        StereoLanes high, low;
        step(x, high, low);
        return low;
    }

    // The left channel's state from this one, the right channel's from
    // other: a mono run leaves the right channel as it found it.
    void keepRightChannelOf(const StereoStateVariableFilter& other) noexcept
    {
        s1 = leftOfRightOf(s1, other.s1);
        s2 = leftOfRightOf(s2, other.s2);
    }

private:
    void update() noexcept;

    void step(StereoLanes x, StereoLanes& high, StereoLanes& low) noexcept
    {
        high = h * (x - s1 * gPlusR2 - s2);
        const StereoLanes band = high * g + s1;
        s1 = high * g + band;
        low = band * g + s2;
        s2 = band * g + low;
    }

    StereoLanes g = StereoLanes::both(0.0f), h = StereoLanes::both(0.0f),
                gPlusR2 = StereoLanes::both(0.0f);
    StereoLanes s1 = StereoLanes::both(0.0f), s2 = StereoLanes::both(0.0f);
    double sampleRate = 44100.0;
    float cutoffFrequency = 1000.0f, resonance = 0.70710678118654752440f;
};
