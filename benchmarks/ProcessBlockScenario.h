#pragma once

#include "processor/VyrAudioProcessor.h"
#include "processor/parameters/ParameterIds.h"

#include <random>

// What the processBlock benchmark and the instruction driver both run: the
// same stereo 48 kHz noise through a processor set up for one scenario, so
// their times and counts describe the same work.
namespace processBlockScenario
{
inline constexpr double sampleRate = 48000.0;

enum class Scenario
{
    staticParameters,
    ramping,
    limiter
};

inline juce::AudioBuffer<float> makeNoise(int samples)
{
    juce::AudioBuffer<float> buffer(2, samples);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(ch, i, dist(rng));
    return buffer;
}

inline void prepare(VyrAudioProcessor& processor, Scenario scenario, int blockSize)
{
    if (scenario == Scenario::limiter)
    {
        auto* limiter = processor.parameters.getParameter(ParameterIds::limiterMode);
        limiter->setValueNotifyingHost(limiter->convertTo0to1(1.0f));
    }
    processor.setPlayConfigDetails(2, 2, sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
}
} // namespace processBlockScenario
