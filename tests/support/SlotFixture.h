#pragma once

#include "AudioFixture.h"

// A processor whose slot operations are driven by hand, with the poller
// stepped explicitly and change messages counted.
class SlotFixture : public AudioFixture, public juce::ChangeListener
{
protected:
    int changeMessages = 0;

    void SetUp() override { processor->addChangeListener(this); }
    void TearDown() override { processor->removeChangeListener(this); }

    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changeMessages; }

    // One poller tick, then whatever change message it sent is delivered.
    void tick()
    {
        access.tickPoller();
        processor->dispatchPendingMessages();
    }

    float value(const char* identifier)
    {
        return parameter(identifier).convertFrom0to1(parameter(identifier).getValue());
    }

    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock block;
        processor->getStateInformation(block);
        return block;
    }

    static juce::MemoryBlock saveStateOf(VyrAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation(block);
        return block;
    }
};
