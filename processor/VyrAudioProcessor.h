#pragma once

#include "MessageThreadPoller.h"
#include "OutputLimiter.h"
#include "ParameterIds.h"
#include "PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <functional>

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

    // A/B slots. Slot arguments are clamped: below 0 is A, above 1 is B.
    void switchToSlotA();
    void switchToSlotB();
    bool copySlot(int sourceSlot, int destinationSlot);
    bool copyActiveSlotToOther();
    bool resetSlotToDefault(int slot);
    bool setSlotStateBlob(int slot, const juce::MemoryBlock& blob);
    bool getSlotStateBlob(int slot, juce::MemoryBlock& blob);
    bool getSlotStateTree(int slot, juce::ValueTree& tree);
    static bool isValidStateBlob(const juce::MemoryBlock& blob);
    void setSlotMetadata(int slot, const juce::String& presetKey, bool dirty, bool hasBaseline,
                         const juce::Array<float>& baselineValues);
    void setSlotPresetName(int slot, const juce::String& presetKey);
    void setSlotPresetNames(const juce::String& keyA, const juce::String& keyB);
    void getSlotPresetNames(juce::String& keyA, juce::String& keyB) const;
    void setSlotPresetNameAndRebaseline(int slot, const juce::String& presetKey);
    void makeStateBlob(juce::MemoryBlock& blob);
    bool applyStateBlob(const juce::MemoryBlock& blob);
    void endStateLoad();
    int getActiveSlot() const noexcept { return isSlotAActive() ? 0 : 1; }

    // Slot change tracking.
    void recomputeSlotDirty(int slot);
    void rebaselineSlot(int slot);
    void ensureSlotBaseline(int slot);
    void openDirtyGuard();
    void clearDirtyGuard();
    bool isDirtyGuardActive() const;
    void markChanged();
    bool isSlotDirty(int slot) const noexcept;
    bool slotHasBaselineValues(int slot) const noexcept;
    float getSlotBaselineValue(int slot, int index) const noexcept;
    juce::uint32 getSlotDirtyBits(int slot) const noexcept;
    void setShortcutsEnabled(bool enabled) noexcept
    {
        uiShortcutsEnabled.store(enabled, std::memory_order_relaxed);
    }

    // Called by the preset store once it has loaded a preset into the parameters.
    std::function<void(const juce::String&)> presetLoadedCallback;

    PresetManager* getPresetManager() const noexcept { return presetManager.get(); }

    float getInputMeterDisplay() const noexcept
    {
        return inputMeterDisplay.load(std::memory_order_relaxed);
    }
    float getOutputMeterDisplay() const noexcept
    {
        return outputMeterDisplay.load(std::memory_order_relaxed);
    }
    bool isPlayHeadActive() const noexcept
    {
        return playHeadActive.load(std::memory_order_relaxed);
    }

    // One step of the meters' fall while no audio arrives; the 16 ms timer runs it.
    void decayMetersWhenIdle();

private:
    friend class VyrAudioProcessorTestAccess;

    using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // Two filters, left and right, sharing one coefficient object.
    struct StereoFilterPair
    {
        juce::dsp::IIR::Filter<float> left, right;

        juce::dsp::IIR::Filter<float>& channel(int index) noexcept
        {
            return index == 0 ? left : right;
        }
    };

public:
    // What block processing reads per sample (or once per block), and a run
    // of those values between coefficient updates.
    struct FrameValues;
    struct Segment;

private:
    static void
    setStereoFilterCoefficients(StereoFilterPair& pair,
                                const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients);
    void updateFilterCutoffs(float hpfCutoff, float lpfCutoff, bool force);
    void updateBandPass(float driveDb, float frequencyHz, float sampleRate);
    float readRaw(RawParameter which, float fallback, float low, float high) const noexcept;
    int readChoice(RawParameter which, int highestIndex) const noexcept;
    float rawOr(RawParameter which, float missingValue) const noexcept;

    void processPassThrough(juce::AudioBuffer<float>& buffer, int channels, float& inputPeak,
                            float (&outputPeaks)[2]) noexcept;
    void setBlockTargets(bool stereo, float sampleRate) noexcept;
    bool anySmootherRamps(bool stereo) const noexcept;
    template <bool stereo, bool perSample>
    void processChain(juce::AudioBuffer<float>& buffer, const LimiterContext& limiter,
                      float& inputPeak, float (&outputPeaks)[2]) noexcept;
    template <bool stereo, bool perSample, typename Values>
    void processSegment(float* const* data, int start, int count, const Values& values,
                        const LimiterContext& limiter, float& inputPeak,
                        float (&outputPeaks)[2]) noexcept;
    void advanceSmoothers(FrameValues& values, bool stereo, bool& bandPassDue, bool& filtersDue,
                          bool& filtersForced) noexcept;
    void readSmoothersOnce(FrameValues& values, bool stereo) noexcept;

    float computeMeterDecayFactor(double sampleRate, int blockLength) noexcept;
    void markProcessTime() noexcept;
    void resetMeters() noexcept;

    static double sanitisedSampleRate(double sampleRate) noexcept;

    static int clampSlot(int slot) noexcept { return slot < 0 ? 0 : (slot > 1 ? 1 : slot); }
    juce::MemoryBlock& slotBlob(int slot) noexcept { return slot == 0 ? slotBlobA : slotBlobB; }
    float currentNormalisedValue(int index) const;
    void switchToSlot(int target);
    bool runApplyProcedure(const juce::MemoryBlock& blob);
    void seedEmptySlotBlobs();

    struct SlotRestoreData;
    SlotRestoreData readSlotFromState(const juce::XmlElement& root, int slot) const;
    juce::String formatSlotBaseline(int slot) const;

    static BusesProperties makeBusesProperties();

    halvex::rt::MessageThreadPoller messageThreadPoller;
    std::atomic<bool> dirtyRecheckPending{false};
    std::array<std::atomic<juce::uint32>, 2> slotDirtyBits{};
    juce::SpinLock slotBlobLock;
    // Serialises the slot operations, the host's save and restore and preset
    // loads, which run on the message thread and on host threads: each reads
    // the active slot once and must not see another half done. The audio
    // thread never takes it. Taken before every other lock.
    juce::CriticalSection slotOperationLock;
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
    // Read by parameterChanged on any thread while slot operations write them.
    std::array<std::array<std::atomic<float>, ParameterIds::numSlotTracked>, 2> slotBaselines{};
    std::array<std::atomic<bool>, 2> slotHasBaseline{};
    std::array<juce::String, ParameterIds::numSlotTracked> baselineParameterIds;
    std::array<juce::RangedAudioParameter*, ParameterIds::numSlotTracked> baselineParameters{};
    std::atomic<juce::uint32> dirtyGuardUntilMs{0};
    // The millisecond counter wraps, so 0 cannot mean "no guard".
    std::atomic<bool> dirtyGuardActive{false};
    std::atomic<bool> uiShortcutsEnabled{true};
    std::atomic<bool> changePending{false};
    std::atomic<bool> parameterEchoSuppressed{false};

    StereoFilterPair preDriveHighPass, postDriveHighPass, driveBandPass, wetLowPass;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> phaseDelay;
    int maxPhaseDelaySamples = 0;
    LinearSmoother delaySmoother;
    juce::dsp::StateVariableTPTFilter<float> preHighPass, preLowPass, postHighPass, postLowPass;
    LinearSmoother hpfCutoffSmoother, lpfCutoffSmoother, hpfOnSmoother, lpfOnSmoother;
    int filterUpdateCountdown = 0;
    float lastHpfCutoff = -1.0f, lastLpfCutoff = -1.0f;
    LimiterGainStates limiterGains;
    LinearSmoother limiterOnSmoother, releaseCoefficientSmoother;
    int limiterMode = -1;
    LinearSmoother mixSmoother, driveDbSmoother, inputGainSmoother, outputGainSmoother;
    LinearSmoother bypassWetSmoother, amountSmoother, frequencySmoother;
    float bandPassSampleRate = -1.0f, bandPassFrequency = -1.0f, bandPassQ = -1.0f;
    int bandPassUpdateCountdown = 0;
    float bandPassSampleRateForBlock = 44100.0f;
    float driveGain = 1.0f;
    int dualMonoActive = 0;
    LinearSmoother dualMonoSmoother, polaritySmoother, filterPlacementSmoother;

    std::atomic<bool> playHeadActive{false};
    std::atomic<int> preparedBlockSize{0};
    double meterDecayCacheRate = 0.0;
    int meterDecayCacheBlock = -1;
    float meterDecayCacheFactor = 1.0f;

    // Last, so it goes first when the processor is destroyed.
    std::unique_ptr<PresetManager> presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyrAudioProcessor)
};
