#include "processor/dsp/StereoStateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

void StereoStateVariableFilter::prepare(double newSampleRate, float newResonance) noexcept
{
    sampleRate = newSampleRate;
    resonance = newResonance;
    reset();
    update();
}

void StereoStateVariableFilter::setCutoffFrequency(float cutoffHz) noexcept
{
    cutoffFrequency = cutoffHz;
    update();
}

void StereoStateVariableFilter::reset() noexcept
{
    s1 = s2 = StereoLanes::both(0.0f);
}

// The framework's own formulas, in its mix of precisions: a float R2 * g and
// g * g summed in double.
void StereoStateVariableFilter::update() noexcept
{
    const auto gain = static_cast<float>(
        std::tan(juce::MathConstants<double>::pi * cutoffFrequency / sampleRate));
    const auto r2 = static_cast<float>(1.0 / resonance);
    const auto scale = static_cast<float>(1.0 / (1.0 + r2 * gain + gain * gain));
    g = StereoLanes::both(gain);
    h = StereoLanes::both(scale);
    gPlusR2 = StereoLanes::both(gain + r2);
}
