#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

// Stands in for the VST3 edit controller, which listens to every processor:
// the wrapper marks its own calls from the audio thread, so the controller
// returns at once.
struct EditControllerStandIn final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Host automation: every parameter follows its own slow triangle over its
// whole normalised range, and each block delivers the newest point of every
// parameter as the VST3 wrapper does (a value equal to the current one is
// dropped, every other one goes through setValueNotifyingHost).
class HostAutomation
{
public:
    HostAutomation(juce::AudioProcessor& processor, double sampleRate, int blockSize)
        : parameters(processor.getParameters()),
          blocksPerCycle(std::max(2, static_cast<int>(sampleRate / blockSize)))
    {
        processor.addListener(&controller);
        owner = &processor;
    }

    ~HostAutomation() { owner->removeListener(&controller); }

    void deliverNextBlock() noexcept
    {
        for (int i = 0; i < parameters.size(); ++i)
        {
            const int step = (block + i * blocksPerCycle / parameters.size()) % blocksPerCycle;
            const float phase = static_cast<float>(step) / static_cast<float>(blocksPerCycle);
            const float value = phase < 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase;
            auto* parameter = parameters.getUnchecked(i);
            if (!juce::approximatelyEqual(parameter->getValue(), value))
                parameter->setValueNotifyingHost(value);
        }
        ++block;
    }

private:
    const juce::Array<juce::AudioProcessorParameter*>& parameters;
    const int blocksPerCycle;
    int block = 0;
    EditControllerStandIn controller;
    juce::AudioProcessor* owner = nullptr;
};
