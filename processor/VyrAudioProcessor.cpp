/*
 * Connects the host's calls to the parameters, the signal chain, the meters and the slots. Audio
 * enters through processBlock, which reads the settings, runs the chain and publishes the block's
 * peaks to the meters. Parameter changes take a slower path: parameterChanged passes them to the
 * change tracking, and handleAsyncUpdate, called from the poller, later rechecks the active slot
 * and notifies listeners. The host's state calls go straight to hostState. prepareToPlay has to
 * come before audio, because processBlock gives silence until a block size is stored.
 */
#include "processor/VyrAudioProcessor.h"

#include "processor/state/DocumentNames.h"

namespace
{
constexpr int pollIntervalMs = 16;
} // namespace

juce::AudioProcessor::BusesProperties VyrAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

VyrAudioProcessor::VyrAudioProcessor()
    : juce::AudioProcessor(makeBusesProperties()),
      parameters(*this, nullptr, ParameterDocumentNames::root, createParameterLayout()),
      messageThreadPoller([this] { handleAsyncUpdate(); })
{
    // Marks the live state as written under the filter-off sentinel rules.
    parameters.state.setProperty(ParameterDocumentNames::sentinelVersion, 1, nullptr);

    // Each parameter is looked up by its ID once here, so that the audio path reads values through
    // the kept pointers and does no string search.
    for (int i = 0; i < numRawParameters; ++i)
        rawParameterValues[static_cast<size_t>(i)] =
            parameters.getRawParameterValue(rawParameterId(static_cast<RawParameter>(i)));

    // A tracked index without a baseline parameter gets no listener.
    for (int i = 0; i < SlotStore::numTracked; ++i)
        if (changeTracking.getBaselineParameter(i) != nullptr)
            parameters.addParameterListener(changeTracking.getBaselineParameterId(i), this);

    // Built once the raw pointers and listeners are in place, since a preset load ends in
    // presetLoadedCallback, which rebaselines the active slot through slotOperations.
    presetManager = std::make_unique<PresetManager>(parameters, "Halvex", "VYR", slotOperationGuard,
                                                    presetLoadedCallback);
    presetManager->loadDefaultPreset();

    meters.reset();

    // Last, so no callback can see a half-built processor.
    messageThreadPoller.startTimer(pollIntervalMs);
    // This timer only lets the meters fall; pending changes run on the poller's own timer.
    startTimer(pollIntervalMs);
}

VyrAudioProcessor::~VyrAudioProcessor()
{
    // Deferred work is stopped first, then the listeners and the meter timer, so that no callback
    // of this object runs while the preset manager is taken down.
    messageThreadPoller.stopTimer();
    messageThreadPoller.clear();
    cancelPendingUpdate();
    for (int i = 0; i < SlotStore::numTracked; ++i)
        if (changeTracking.getBaselineParameterId(i).isNotEmpty())
            parameters.removeParameterListener(changeTracking.getBaselineParameterId(i), this);
    stopTimer();
    resetPresetManager(presetManager);
}

const juce::String VyrAudioProcessor::getName() const
{
    return "VYR";
}

void VyrAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    // A block size below 1 becomes 64, because processBlock reads 0 as unprepared and also uses
    // the size as its step through long buffers.
    const int block = samplesPerBlock < 1 ? 64 : samplesPerBlock;
    // A processBlock call that reads this zero clears its buffer and returns; the real size is
    // stored only after the chain has been prepared.
    preparedBlockSize.store(0, std::memory_order_relaxed);

    // Both slots hold valid settings from the first preparation on, even when
    // the host never restored a state.
    if (!firstPrepareDone)
    {
        slotOperations.seedEmptySlotBlobs();
        firstPrepareDone = true;
    }

    meters.reset();
    chain.prepare(sampleRate, block, readChainSettings(rawParameterValues));
    preparedBlockSize.store(block, std::memory_order_relaxed);
}

void VyrAudioProcessor::releaseResources()
{
    // Blocks that arrive after this are silenced until the next prepareToPlay.
    preparedBlockSize.store(0, std::memory_order_relaxed);
    messageThreadPoller.clear();
    cancelPendingUpdate();
    pendingChanges.dropChange();
}

void VyrAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int prepared = preparedBlockSize.load(std::memory_order_relaxed);
    const int n = buffer.getNumSamples();
    const int totalChannels = buffer.getNumChannels();
    if (prepared <= 0 || n <= 0 || totalChannels <= 0)
    {
        buffer.clear();
        return;
    }

    juce::ScopedNoDenormals noDenormals;

    // A buffer longer than the prepared size is cut up, and each part passes through this method
    // again, so the chain gets no more samples than it was prepared for. With 512 prepared, 1100
    // samples run as 512, 512 and 76. The parts refer to the host's own channel memory, so the
    // results land in place.
    if (n > prepared)
    {
        auto* const* channelData = buffer.getArrayOfWritePointers();
        for (int start = 0; start < n; start += prepared)
        {
            juce::AudioBuffer<float> part(channelData, totalChannels, start,
                                          std::min(prepared, n - start));
            processBlock(part, midi);
        }
        return;
    }

    const double fs = SignalChain::sanitisedSampleRate(getSampleRate());
    const int channels = std::min(totalChannels, 2);

    // Stays true when the host offers no play head or no position; recording counts as playing.
    bool playing = true;
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            playing = position->getIsPlaying() || position->getIsRecording();
    meters.playHeadActive.store(playing, std::memory_order_relaxed);

    // The chain sees at most two channels.
    juce::AudioBuffer<float> chainBuffer(buffer.getArrayOfWritePointers(), channels, n);
    // Read again for each part of a split buffer. During a state load passThrough handles the
    // block instead of the chain, and the meters are still published.
    const auto settings = readChainSettings(rawParameterValues);
    BlockPeaks peaks;
    if (slotOperationGuard.stateLoadInProgress())
        SignalChain::passThrough(chainBuffer, settings, peaks);
    else
        chain.process(chainBuffer, fs, settings, peaks);

    meters.publishBlock(peaks.input, peaks.loudestOutput(channels == 2), fs, n);
}

void VyrAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    hostState.write(destData);
}

void VyrAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    hostState.restore(data, sizeInBytes);
}

void VyrAudioProcessor::timerCallback()
{
    meters.decayWhenIdle();
}

void VyrAudioProcessor::parameterChanged(const juce::String& parameterID, float)
{
    // The framework calls this on whichever thread sets the parameter, possibly the audio thread,
    // so nothing here may block.
    changeTracking.parameterChanged(parameterID);
}

void VyrAudioProcessor::handleAsyncUpdate()
{
    if (pendingChanges.takeDirtyRecheck())
    {
        // A slot operation on a host thread holds the lock only briefly: the
        // recheck waits for the next tick instead of blocking this thread.
        const SlotOperationGuard::TryScope serialised(slotOperationGuard);
        // The request was already taken above, so a failed try has to put it back, or the slot's
        // dirty flag would stay out of date.
        if (serialised.isHeld())
            changeTracking.recomputeSlotDirty(getActiveSlot());
        else
            pendingChanges.requestDirtyRecheck();
    }
    // The broadcaster sends nothing while no editor listens.
    if (pendingChanges.takeChange())
        sendChangeMessage();
}

double VyrAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool VyrAudioProcessor::acceptsMidi() const
{
    return false;
}

bool VyrAudioProcessor::producesMidi() const
{
    return false;
}

bool VyrAudioProcessor::hasEditor() const
{
    return true;
}

int VyrAudioProcessor::getNumPrograms()
{
    return 1;
}

int VyrAudioProcessor::getCurrentProgram()
{
    return 0;
}

void VyrAudioProcessor::setCurrentProgram(int) {}

const juce::String VyrAudioProcessor::getProgramName(int)
{
    // Hosts list the one program; an unnamed entry shows as a blank row.
    return "Default";
}

void VyrAudioProcessor::changeProgramName(int, const juce::String&) {}

bool VyrAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const int channels = output.size();
    // Accepts mono to mono and stereo to stereo; a disabled output (0 channels) or differing input
    // and output sets are refused.
    return (channels == 1 || channels == 2) && layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plug-in wrapper that calls this owns the returned object.
    return new VyrAudioProcessor();
}
