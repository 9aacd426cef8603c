#pragma once

#include "processor/VyrAudioProcessor.h"

#include <atomic>
#include <functional>

// Runs a check on every change of the slot-tracked parameters, on the thread
// that changes them and after the processor's own listener, which was added
// first: so a check inside a state apply sees what that apply left behind
// for each value it set.
class ParameterProbe : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterProbe(juce::AudioProcessorValueTreeState& tree, std::function<void()> onChange)
        : parameters(tree), check(std::move(onChange))
    {
        for (const auto* id : ParameterIds::slotTracked)
            parameters.addParameterListener(id, this);
    }

    ~ParameterProbe() override
    {
        for (const auto* id : ParameterIds::slotTracked)
            parameters.removeParameterListener(id, this);
    }

    void parameterChanged(const juce::String&, float) override
    {
        ++calls;
        check();
    }

    std::atomic<int> calls{0};

private:
    juce::AudioProcessorValueTreeState& parameters;
    std::function<void()> check;
};
