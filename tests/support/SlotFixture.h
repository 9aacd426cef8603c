#pragma once

#include "AudioFixture.h"
#include "processor/parameters/ParameterIds.h"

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

    // Everything a state block, a slot blob or a preset could change:
    // parameters, slot keys and flags, baselines and stored blobs.
    juce::String snapshot()
    {
        juce::String s;
        for (auto* p : processor->getParameters())
            s << p->getValue() << ";";
        juce::String a, b;
        processor->getSlotPresetNames(a, b);
        s << processor->getActiveSlot() << a << b << (processor->areShortcutsEnabled() ? 1 : 0);
        for (int slot = 0; slot < 2; ++slot)
        {
            s << (processor->isSlotDirty(slot) ? 1 : 0)
              << (processor->slotHasBaselineValues(slot) ? 1 : 0);
            for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
                s << "," << processor->getSlotBaselineValue(slot, i);
            s << "|" << access.storedBlob(slot).toBase64Encoding().hashCode64();
        }
        return s;
    }

    // Both slots in use, with their own keys and values, slot B active, the
    // bypass on and the shortcuts off: everything a state block carries.
    void useEverythingABlockCarries()
    {
        prepare(48000.0, 128);
        set("vyrDriveDb", 24.0f);
        processor->setSlotPresetNameAndRebaseline(0, "User/Lead");
        set("vyrAmount", 0.75f);
        processor->switchToSlotB();
        set("hpfHz", 120.0f);
        processor->setSlotPresetName(1, "Factory/Warm");
        set("bypassOn", 1.0f);
        processor->setShortcutsEnabled(false);
        tick();
    }

    static juce::MemoryBlock saveStateOf(VyrAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation(block);
        return block;
    }
};
