#pragma once

#include "processor/dsp/LevelMeters.h"
#include "processor/dsp/SignalChain.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/RawParameters.h"
#include "processor/presets/PresetManager.h"
#include "processor/state/HostStateBlock.h"
#include "processor/state/MessageThreadPoller.h"
#include "processor/state/PendingChanges.h"
#include "processor/state/SlotChangeTracking.h"
#include "processor/state/SlotOperationGuard.h"
#include "processor/state/SlotOperations.h"
#include "processor/state/SlotStore.h"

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
    // Set by the editor's shortcut button, saved in the host state block.
    bool areShortcutsEnabled() const noexcept
    {
        return uiShortcutsEnabled.load(std::memory_order_relaxed);
    }
    void setShortcutsEnabled(bool enabled) noexcept
    {
        uiShortcutsEnabled.store(enabled, std::memory_order_relaxed);
    }

    // A/B slots. Slot arguments are clamped: below 0 is A, above 1 is B.
    void switchToSlotA() { slotOperations.switchToSlot(0); }
    void switchToSlotB() { slotOperations.switchToSlot(1); }
    bool copySlot(int sourceSlot, int destinationSlot)
    {
        return slotOperations.copySlot(sourceSlot, destinationSlot);
    }
    bool copyActiveSlotToOther() { return slotOperations.copyActiveSlotToOther(); }
    // A slot's settings, key, baseline and the flags its settings give, as a
    // copy or the clipboard takes them.
    bool readSlotCopy(int slot, SlotCopy& copy) { return slotOperations.readSlotCopy(slot, copy); }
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
    static bool isValidStateBlob(const juce::MemoryBlock& blob)
    {
        return SlotOperations::isValidStateBlob(blob);
    }
    // Applies a slot blob to the live parameters, keeping the live bypass; a
    // refused blob changes nothing.
    bool applyStateBlob(const juce::MemoryBlock& blob)
    {
        return slotOperations.applyStateBlob(blob);
    }
    void setSlotMetadata(int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                         const juce::Array<float>& baselineValues)
    {
        slotOperations.setSlotMetadata(slot, presetKey, dirty, hasBaseline, baselineValues);
    }
    void setSlotPresetName(int slot, const juce::String& presetKey)
    {
        slots.setPresetName(slot, presetKey);
    }
    juce::String getSlotPresetName(int slot) const { return slots.getPresetName(slot); }
    void getSlotPresetNames(juce::String& keyA, juce::String& keyB) const
    {
        slots.getPresetNames(keyA, keyB);
    }
    void setSlotPresetNameAndRebaseline(int slot, const juce::String& presetKey)
    {
        slotOperations.setSlotPresetNameAndRebaseline(slot, presetKey);
    }

    // Slot change tracking.
    void rebaselineSlot(int slot) { changeTracking.rebaselineSlot(slot); }
    bool isSlotDirty(int slot) const noexcept { return slots.isDirty(slot); }
    bool slotHasBaselineValues(int slot) const noexcept { return slots.hasBaseline(slot); }
    float getSlotBaselineValue(int slot, int index) const noexcept
    {
        return slots.getBaselineValue(slot, index);
    }

    // Handed to the preset store at construction, which calls it once it has
    // loaded a preset into the parameters: the preset becomes the active
    // slot's clean reference. Const, because the store keeps its own copy.
    const std::function<void(const juce::String&)> presetLoadedCallback{
        [this](const juce::String& presetKey)
        {
            slotOperations.setSlotPresetNameAndRebaseline(getActiveSlot(), presetKey);
        }};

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

    halvex::rt::MessageThreadPoller messageThreadPoller;
    PendingChanges pendingChanges{messageThreadPoller};
    RawParameterValues rawParameterValues{};
    LevelMeters meters;
    SlotOperationGuard slotOperationGuard;
    SlotStore slots;
    SlotChangeTracking changeTracking{parameters, slots, slotOperationGuard, pendingChanges};
    SlotOperations slotOperations{parameters, slots, changeTracking, slotOperationGuard,
                                  pendingChanges};
    std::atomic<bool> uiShortcutsEnabled{true};
    HostStateBlock hostState{parameters,         slots,          changeTracking,    slotOperations,
                             slotOperationGuard, pendingChanges, uiShortcutsEnabled};
    // Never set back, so the slots are seeded once per processor and not again at a later
    // preparation.
    bool firstPrepareDone = false;
    SignalChain chain;
    std::atomic<int> preparedBlockSize{0};

    // The last part; the destructor ends it before any other.
    std::unique_ptr<PresetManager> presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyrAudioProcessor)
};
