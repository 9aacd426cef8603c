#pragma once

#include "processor/state/PendingChanges.h"
#include "processor/state/SlotChangeTracking.h"
#include "processor/state/SlotOperations.h"
#include "processor/state/SlotStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A slot's blob as it stands in a host state block: the framework's
// memory-block text form, at most 2 MiB of text and 1 MiB of bytes.
bool decodeSlotBlobText(const juce::String& text, juce::MemoryBlock& out);

// The host's opaque state block "VYRStateV1": the active slot, both slots'
// blobs, preset keys, baselines and dirty flags, the global bypass and the
// shortcut setting. Both directions hold a scope of the slot operation guard.
class HostStateBlock
{
public:
    HostStateBlock(juce::AudioProcessorValueTreeState& parameters, SlotStore& slots,
                   SlotChangeTracking& tracking, SlotOperations& operations,
                   SlotOperationGuard& guard, PendingChanges& changes,
                   std::atomic<bool>& uiShortcutsEnabled);

    void write(juce::MemoryBlock& destData);
    // A refused block changes nothing.
    void restore(const void* data, int sizeInBytes);

private:
    struct SlotRestoreData;
    SlotRestoreData readSlot(const juce::XmlElement& root, int slot) const;
    juce::String formatSlotBaseline(int slot) const;

    juce::AudioProcessorValueTreeState& parameters;
    SlotStore& slots;
    SlotChangeTracking& tracking;
    SlotOperations& operations;
    SlotOperationGuard& guard;
    PendingChanges& changes;
    std::atomic<bool>& uiShortcutsEnabled;
};
