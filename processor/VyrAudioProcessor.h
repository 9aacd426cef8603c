/*
 * Declares the processor as a thin front: most public methods pass straight to one of its parts.
 * Whole-slot actions go to slotOperations, stored slot values come from slots, and dirty flags and
 * baselines are worked out by changeTracking. These parts share the parameter tree, the slot store
 * and the pending changes by reference, so the order of the members is part of the design. Changes
 * reach the editor as change messages sent from handleAsyncUpdate, while meter positions and slot
 * flags are atomics it can read at any time.
 */
#pragma once

#include "processor/MessageThreadPoller.h"
#include "processor/dsp/LevelMeters.h"
#include "processor/dsp/SignalChain.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/RawParameters.h"
#include "processor/presets/PresetManager.h"
#include "processor/state/HostStateBlock.h"
#include "processor/state/PendingChanges.h"
#include "processor/state/SlotChangeTracking.h"
#include "processor/state/SlotOperations.h"
#include "processor/state/SlotStore.h"
#include "processor/state/StateApplyCount.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// What a host sees: the parameters, the bus layout, block processing, the
// state block. It owns the signal chain, the meters, the A/B slots and the
// preset store, and forwards to them.
class VyrAudioProcessor : public juce::AudioProcessor,
                          public juce::ChangeBroadcaster,
                          public juce::Timer,
                          public juce::AsyncUpdater,
                          public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numParameters = numRawParameters;
    using RawParameter = ::RawParameter;

    VyrAudioProcessor();
    ~VyrAudioProcessor() override;

    const juce::String getName() const override;
    // The block size given here is the largest piece the chain is run on; processBlock splits
    // anything longer.
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    // The using-declaration above keeps the base class's double-precision overload visible, which
    // this override would otherwise hide.
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Runs the idle fall of the meters. It is separate from messageThreadPoller, which has its own
    // timer and drives handleAsyncUpdate.
    void timerCallback() override;
    void handleAsyncUpdate() override;
    // Runs on whichever thread changed the parameter, possibly the audio thread, so it must stay
    // short. The new value is not used; only the ID is passed on.
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // Static because the constructor calls it while the parameter tree, and with it the object, is
    // still being built.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Declared ahead of the parts that take a reference to it, so it is built before them and
    // destroyed after them.
    juce::AudioProcessorValueTreeState parameters;

    bool isSlotAActive() const noexcept { return slots.getActiveSlot() == 0; }
    int getActiveSlot() const noexcept { return slots.getActiveSlot(); }
    juce::String getSlotPresetName(int slot) const { return slots.getPresetName(slot); }
    // Relaxed order is enough: the flag stands alone and no other data is published through it.
    bool areShortcutsEnabled() const noexcept
    {
        return uiShortcutsEnabled.load(std::memory_order_relaxed);
    }
    void setShortcutsEnabled(bool enabled) noexcept
    {
        uiShortcutsEnabled.store(enabled, std::memory_order_relaxed);
    }
    // Zero before the first preparation, during one and after releaseResources.
    int getPreparedBlockSize() const noexcept
    {
        return preparedBlockSize.load(std::memory_order_relaxed);
    }
    bool isChangePending() const noexcept { return pendingChanges.isChangePending(); }

    // A/B slots. Slot arguments are clamped: below 0 is A, above 1 is B.
    void switchToSlotA() { slotOperations.switchToSlot(0); }
    void switchToSlotB() { slotOperations.switchToSlot(1); }
    bool copySlot(int sourceSlot, int destinationSlot)
    {
        return slotOperations.copySlot(sourceSlot, destinationSlot);
    }
    bool copyActiveSlotToOther() { return slotOperations.copyActiveSlotToOther(); }
    bool resetSlotToDefault(int slot) { return slotOperations.resetSlotToDefault(slot); }
    bool setSlotStateBlob(int slot, const juce::MemoryBlock& blob)
    {
        return slotOperations.setSlotStateBlob(slot, blob);
    }
    bool getSlotStateBlob(int slot, juce::MemoryBlock& blob)
    {
        return slotOperations.getSlotStateBlob(slot, blob);
    }
    bool getSlotStateTree(int slot, juce::ValueTree& tree)
    {
        return slotOperations.getSlotStateTree(slot, tree);
    }
    // Static, so a blob can be checked without a processor and without touching a slot.
    static bool isValidStateBlob(const juce::MemoryBlock& blob)
    {
        return SlotOperations::isValidStateBlob(blob);
    }
    void setSlotMetadata(int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                         const juce::Array<float>& baselineValues)
    {
        slotOperations.setSlotMetadata(slot, presetKey, dirty, hasBaseline, baselineValues);
    }
    // Goes straight to the store, past slotOperations. A caller that also needs a fresh baseline
    // has to ask for it, as presetLoadedCallback does with rebaselineSlot and markChanged.
    void setSlotPresetName(int slot, const juce::String& presetKey)
    {
        slots.setPresetName(slot, presetKey);
    }
    void setSlotPresetNames(const juce::String& keyA, const juce::String& keyB)
    {
        slots.setPresetNames(keyA, keyB);
    }
    void getSlotPresetNames(juce::String& keyA, juce::String& keyB) const
    {
        slots.getPresetNames(keyA, keyB);
    }
    void setSlotPresetNameAndRebaseline(int slot, const juce::String& presetKey)
    {
        slotOperations.setSlotPresetNameAndRebaseline(slot, presetKey);
    }
    void makeStateBlob(juce::MemoryBlock& blob) { slotOperations.makeStateBlob(blob); }
    bool applyStateBlob(const juce::MemoryBlock& blob)
    {
        return slotOperations.applyStateBlob(blob);
    }

    // Slot change tracking.
    void recomputeSlotDirty(int slot) { changeTracking.recomputeSlotDirty(slot); }
    void rebaselineSlot(int slot) { changeTracking.rebaselineSlot(slot); }
    void ensureSlotBaseline(int slot) { changeTracking.ensureSlotBaseline(slot); }
    void openDirtyGuard() { changeTracking.openDirtyGuard(); }
    void clearDirtyGuard() { changeTracking.clearDirtyGuard(); }
    bool isDirtyGuardActive() const { return changeTracking.isDirtyGuardActive(); }
    // Only records the change. The message goes out when handleAsyncUpdate next takes it.
    void markChanged() { pendingChanges.markChanged(); }
    bool isSlotDirty(int slot) const noexcept { return slots.isDirty(slot); }
    bool slotHasBaselineValues(int slot) const noexcept { return slots.hasBaseline(slot); }
    float getSlotBaselineValue(int slot, int index) const noexcept
    {
        return slots.getBaselineValue(slot, index);
    }
    juce::uint32 getSlotDirtyBits(int slot) const noexcept { return slots.getDirtyBits(slot); }

    // Called by the preset store once it has loaded a preset into the parameters.
    std::function<void(const juce::String&)> presetLoadedCallback;

    // The processor keeps ownership; the pointer must not be deleted or kept beyond the
    // processor's life.
    PresetManager* getPresetManager() const noexcept { return presetManager.get(); }

    float getInputMeterDisplay() const noexcept
    {
        return meters.inputMeterDisplay.load(std::memory_order_relaxed);
    }
    float getOutputMeterDisplay() const noexcept
    {
        return meters.outputMeterDisplay.load(std::memory_order_relaxed);
    }
    // Written by each processed block from the host's position, and set to false by the idle timer
    // once blocks have stopped for 0.2 seconds.
    bool isPlayHeadActive() const noexcept
    {
        return meters.playHeadActive.load(std::memory_order_relaxed);
    }

    // One step of the meters' fall while no audio arrives; the 16 ms timer runs it.
    void decayMetersWhenIdle() { meters.decayWhenIdle(); }

private:
    friend class VyrAudioProcessorTestAccess;

    // Static because its result goes to the base class constructor, before any member exists.
    static BusesProperties makeBusesProperties();

    // Comes first because pendingChanges takes it. Its callback uses members declared further
    // down, which is why the constructor starts it only at the end and the destructor stops it
    // first.
    halvex::rt::MessageThreadPoller messageThreadPoller;
    PendingChanges pendingChanges{messageThreadPoller};
    // Points to atomics owned by the parameter tree, indexed by RawParameter. The entries are null
    // until the constructor body fills them.
    RawParameterValues rawParameterValues{};
    LevelMeters meters;
    // Shared by the preset manager, the change tracking and the slot operations; processBlock asks
    // it whether to bypass the chain.
    StateApplyCount stateLoadInProgress;
    SlotStore slots;
    // Members are built in the order they are declared, so this must stay below everything its
    // initialiser names, and slotOperations must stay below this.
    SlotChangeTracking changeTracking{parameters, slots, stateLoadInProgress, pendingChanges};
    SlotOperations slotOperations{parameters, slots, changeTracking, stateLoadInProgress,
                                  pendingChanges};

public:
    // Set by the editor's shortcut button, saved in the host state block.
    std::atomic<bool> uiShortcutsEnabled{true};

private:
    // Takes uiShortcutsEnabled as well, which is why that public flag is declared above it,
    // between two private sections.
    HostStateBlock hostState{parameters,     slots,          changeTracking,
                             slotOperations, pendingChanges, uiShortcutsEnabled};
    // Never set back, so the slots are seeded once per processor and not again at a later
    // preparation.
    bool firstPrepareDone = false;
    SignalChain chain;
    std::atomic<int> preparedBlockSize{0};

    // The last part, so it goes first when the processor is destroyed.
    std::unique_ptr<PresetManager> presetManager;

public:
    // What the editor reads directly, under the names it knows them by.
    const std::atomic<bool>& isStateA = slots.isStateA;
    // References to the parts' own atomics, not copies, so they are always current. Index 0 is
    // slot A and index 1 is slot B.
    const std::array<std::atomic<bool>, 2>& slotDirty = slots.slotDirty;
    const std::array<std::array<std::atomic<float>, SlotStore::numTracked>, 2>& slotBaselines =
        slots.slotBaselines;
    const std::array<std::atomic<bool>, 2>& slotHasBaseline = slots.slotHasBaseline;
    const std::atomic<bool>& playHeadActive = meters.playHeadActive;
    const std::atomic<float>& inputMeterDisplay = meters.inputMeterDisplay;
    const std::atomic<float>& outputMeterDisplay = meters.outputMeterDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyrAudioProcessor)
};
