#pragma once

#include "MessageThreadPoller.h"
#include "ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class VyrAudioProcessor : public juce::AudioProcessor,
                          public juce::ChangeBroadcaster,
                          public juce::Timer,
                          public juce::AsyncUpdater,
                          public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numParameters = 14;

    // Order of rawParameterValues.
    enum RawParameter
    {
        rawInputGain,
        rawDriveDb,
        rawFrequency,
        rawAmount,
        rawOutputGain,
        rawBypass,
        rawLimiterMode,
        rawChannelMode,
        rawFilterPlacement,
        rawHpfHz,
        rawLpfHz,
        rawWetPolarity,
        rawDelayMs,
        rawGlobalMix
    };

    VyrAudioProcessor();
    ~VyrAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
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

    void timerCallback() override;
    void handleAsyncUpdate() override;
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState parameters;

    bool isSlotAActive() const noexcept { return isStateA.load(std::memory_order_relaxed); }
    juce::String getSlotPresetName(int slot) const;
    bool areShortcutsEnabled() const noexcept
    {
        return uiShortcutsEnabled.load(std::memory_order_relaxed);
    }
    int getPreparedBlockSize() const noexcept
    {
        return preparedBlockSize.load(std::memory_order_relaxed);
    }
    bool isChangePending() const noexcept { return changePending.load(std::memory_order_relaxed); }

private:
    static BusesProperties makeBusesProperties();

    halvex::rt::MessageThreadPoller messageThreadPoller;
    std::atomic<bool> dirtyRecheckPending{false};
    std::array<std::atomic<juce::uint32>, 2> slotDirtyBits{};
    juce::SpinLock slotBlobLock;
    std::array<std::atomic<float>*, numParameters> rawParameterValues{};

    std::atomic<float> inputMeterDisplay{0.0f}, outputMeterDisplay{0.0f};
    std::atomic<float> inputPeakLevel{0.0f}, outputPeakLevel{0.0f};
    std::atomic<double> lastProcessTime{0.0}, lastMeterDecayTime{0.0};

    juce::MemoryBlock slotBlobA, slotBlobB;
    std::atomic<bool> isStateA{true};
    bool firstPrepareDone = false;
    std::atomic<bool> stateLoadInProgress{false};

    mutable juce::SpinLock slotNameLock;
    juce::String slotPresetNameA{"Factory/Default"}, slotPresetNameB{"Factory/Default"};
    std::array<std::atomic<bool>, 2> slotDirty{};
    float slotBaselines[2][ParameterIds::numSlotTracked]{};
    std::array<std::atomic<bool>, 2> slotHasBaseline{};
    std::array<juce::String, ParameterIds::numSlotTracked> baselineParameterIds;
    std::array<juce::RangedAudioParameter*, ParameterIds::numSlotTracked> baselineParameters{};
    std::atomic<juce::uint32> dirtyGuardUntilMs{0};
    std::atomic<bool> uiShortcutsEnabled{true};
    std::atomic<bool> changePending{false};
    std::atomic<bool> parameterEchoSuppressed{false};

    std::atomic<bool> playHeadActive{false};
    std::atomic<int> preparedBlockSize{0};
    double meterDecayCacheRate = 0.0;
    int meterDecayCacheBlock = -1;
    float meterDecayCacheFactor = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyrAudioProcessor)
};
