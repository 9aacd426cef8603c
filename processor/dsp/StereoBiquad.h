#pragma once

#include "processor/dsp/StereoLanes.h"

#include <juce_dsp/juce_dsp.h>

// Both channels of a second-order section in the framework's transposed
// direct form II, stepped exactly as juce::dsp::IIR::Filter::processSample
// steps each channel. The coefficients stay in the framework's object, which
// the chain's filter designs write; taps() reads them once per run.
struct StereoBiquad
{
    struct Taps
    {
        StereoLanes b0, b1, b2, a1, a2;
    };

    // The five normalised coefficients of a second-order design.
    static Taps taps(const juce::dsp::IIR::Coefficients<float>& design) noexcept
    {
        const float* c = design.coefficients.begin();
        return {StereoLanes::both(c[0]), StereoLanes::both(c[1]), StereoLanes::both(c[2]),
                StereoLanes::both(c[3]), StereoLanes::both(c[4])};
    }

    StereoLanes process(StereoLanes x, const Taps& c) noexcept
    {
        const StereoLanes y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void reset() noexcept { s1 = s2 = StereoLanes::both(0.0f); }

    // The left channel's state from this one, the right channel's from
    // other: a mono run leaves the right channel as it found it.
    void keepRightChannelOf(const StereoBiquad& other) noexcept
    {
        s1 = leftOfRightOf(s1, other.s1);
        s2 = leftOfRightOf(s2, other.s2);
    }

    StereoLanes s1 = StereoLanes::both(0.0f), s2 = StereoLanes::both(0.0f);
};
