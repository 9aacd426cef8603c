#pragma once

#include "processor/state/PendingChanges.h"
#include "processor/state/SlotChangeTracking.h"
#include "processor/state/SlotOperationGuard.h"
#include "processor/state/SlotStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One slot as a copy takes it, all read under one hold of the guard: its
// settings (live for the active slot), key and baseline, and the flags those
// settings give against that baseline.
struct SlotCopy
{
    juce::MemoryBlock blob;
    juce::String presetKey;
    // The tracked values the settings hold, normalised.
    SlotStore::Baseline values{};
    SlotStore::Baseline baseline{};
    juce::uint32 dirtyBits = 0;
    bool hasBaseline = false;
    bool dirty = false;
};

// The A/B slot operations over the live parameters: switching, copying,
// resetting, reading and writing blobs, and applying a blob to the live
// state. Each one holds a scope of the slot operation guard for its whole run.
class SlotOperations
{
public:
    SlotOperations(juce::AudioProcessorValueTreeState& parameters, SlotStore& slots,
                   SlotChangeTracking& tracking, SlotOperationGuard& guard,
                   PendingChanges& changes);

    void switchToSlot(int target);
    bool copySlot(int sourceSlot, int destinationSlot);
    bool copyActiveSlotToOther();
    // False when the slot's settings cannot be read.
    bool readSlotCopy(int slot, SlotCopy& copy);
    bool resetSlotToDefault(int slot);
    bool setSlotStateBlob(int slot, const juce::MemoryBlock& blob);
    // The live state for the active slot, the stored blob for the other.
    bool getSlotStateBlob(int slot, juce::MemoryBlock& blob);
    bool getSlotStateTree(int slot, juce::ValueTree& tree);
    void setSlotMetadata(int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                         const juce::Array<float>& baselineValues);
    void setSlotPresetNameAndRebaseline(int slot, const juce::String& presetKey);

    // The live parameters as a slot blob; empty when they cannot be written.
    void makeStateBlob(juce::MemoryBlock& blob);
    // Parses, migrates and applies a slot blob to the live parameters,
    // keeping the live bypass; a refused blob changes nothing.
    bool applyStateBlob(const juce::MemoryBlock& blob);
    // Both slots hold valid settings from the first preparation on, even
    // when the host never restored a state.
    void seedEmptySlotBlobs();

    static bool isValidStateBlob(const juce::MemoryBlock& blob);

private:
    bool runApplyProcedure(const juce::MemoryBlock& blob);

    juce::AudioProcessorValueTreeState& parameters;
    SlotStore& slots;
    SlotChangeTracking& tracking;
    SlotOperationGuard& guard;
    PendingChanges& changes;
};
