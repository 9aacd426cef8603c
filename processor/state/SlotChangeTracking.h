#pragma once

#include "processor/state/ParameterCompare.h"
#include "processor/state/PendingChanges.h"
#include "processor/state/SlotOperationGuard.h"
#include "processor/state/SlotStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The baselines and dirty tracking of the A/B slots: which of the thirteen
// tracked parameters differ, at display precision, from the values the
// active slot was loaded with. Parameter notifications arrive on any thread
// and are handled lock-free; the message thread rechecks after them.
class SlotChangeTracking
{
public:
    SlotChangeTracking(juce::AudioProcessorValueTreeState& parameters, SlotStore& slots,
                       SlotOperationGuard& guard, PendingChanges& changes);

    // Any thread; no lock, no allocation, no message. A recheck is queued on
    // every way out.
    void parameterChanged(const juce::String& parameterID);

    void recomputeSlotDirty(int slot);
    // For a slot that is not live: its bits and flag from the settings stored
    // for it, so a value that moved after they were taken is not counted.
    void recomputeStoredSlotDirty(int slot, const juce::MemoryBlock& blob);
    void rebaselineSlot(int slot);
    void ensureSlotBaseline(int slot);

    // While open, parameter notifications leave the dirty bits alone.
    void openDirtyGuard() noexcept;
    void clearDirtyGuard() noexcept;
    bool isDirtyGuardActive() const noexcept;
    juce::uint32 getDirtyGuardUntil() const noexcept { return dirtyGuardUntilMs.load(); }

    // The live normalised value of tracked parameter i, clamped to 0..1.
    float currentNormalisedValue(int index) const noexcept;

    const juce::String& getBaselineParameterId(int index) const noexcept
    {
        return baselineParameterIds[static_cast<size_t>(index)];
    }
    juce::RangedAudioParameter* getBaselineParameter(int index) const noexcept
    {
        return baselineParameters[static_cast<size_t>(index)];
    }
    // Whether normalised values a and b of tracked parameter i look the same.
    bool valuesEqual(int index, float a, float b) const noexcept;

    // The normalised tracked values a slot tree holds; 0 for one it lacks.
    SlotStore::Baseline storedValues(const juce::ValueTree& tree) const;
    // Those of a slot blob, migrated as an apply would; false for a refused blob.
    bool storedValues(const juce::MemoryBlock& blob, SlotStore::Baseline& values) const;
    juce::uint32 dirtyBits(const SlotStore::Baseline& values,
                           const SlotStore::Baseline& baseline) const noexcept;

private:
    int indexOfParameter(const juce::String& parameterID) const noexcept;
    void publishDirtyBits(int slot, juce::uint32 bits);

    juce::AudioProcessorValueTreeState& parameters;
    SlotStore& slots;
    SlotOperationGuard& guard;
    PendingChanges& changes;

    std::array<juce::String, SlotStore::numTracked> baselineParameterIds;
    std::array<juce::RangedAudioParameter*, SlotStore::numTracked> baselineParameters{};
    std::array<CompareRule, SlotStore::numTracked> compareRules{};
    std::atomic<juce::uint32> dirtyGuardUntilMs{0};
    // The millisecond counter wraps, so 0 cannot mean "no guard".
    std::atomic<bool> dirtyGuardActive{false};
};
