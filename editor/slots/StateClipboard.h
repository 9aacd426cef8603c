#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One copied A/B slot, shared by every VYR instance in the process, so a slot
// copied in one window can be pasted into another. The lock is held only
// while the members are copied in or out.
class StateClipboard
{
public:
    // What a copy puts in and a paste takes out.
    struct Contents
    {
        juce::MemoryBlock stateBlob;
        juce::String presetName;
        bool slotDirty = false;
        bool slotHasBaseline = false;
        std::vector<float> baseline;
    };

    StateClipboard() = default;

    Contents read() const;
    void write(Contents contents);
    juce::MemoryBlock readStateBlob() const;

private:
    juce::CriticalSection lock;
    juce::MemoryBlock stateBlob;
    juce::String presetName;
    bool slotDirty = false;
    bool slotHasBaseline = false;
    std::vector<float> baseline;

    JUCE_DECLARE_NON_COPYABLE(StateClipboard)
};

// The process's clipboard, created on first use.
StateClipboard& stateClipboard();
