#include "VyrAudioProcessor.h"
#include "editor/VyrAudioProcessorEditor.h"

namespace
{
// The order of VyrAudioProcessor::RawParameter.
constexpr const char* rawParameterIds[VyrAudioProcessor::numParameters] = {
    ParameterIds::inputGain,   ParameterIds::driveDb,     ParameterIds::frequency,
    ParameterIds::amount,      ParameterIds::outputGain,  ParameterIds::bypass,
    ParameterIds::limiterMode, ParameterIds::channelMode, ParameterIds::filterPlacement,
    ParameterIds::hpfHz,       ParameterIds::lpfHz,       ParameterIds::wetPolarity,
    ParameterIds::delayMs,     ParameterIds::globalMix};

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
      parameters(*this, nullptr, "VYRParamsV1", createParameterLayout()),
      messageThreadPoller([this] { handleAsyncUpdate(); })
{
    // Marks the live state as written under the filter-off sentinel rules.
    parameters.state.setProperty("filterOffSentinelsVersion", 1, nullptr);

    for (int i = 0; i < numParameters; ++i)
        rawParameterValues[static_cast<size_t>(i)] =
            parameters.getRawParameterValue(rawParameterIds[i]);

    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
    {
        const auto index = static_cast<size_t>(i);
        baselineParameterIds[index] = ParameterIds::slotTracked[i];
        baselineParameters[index] = parameters.getParameter(baselineParameterIds[index]);
        if (baselineParameters[index] != nullptr)
            parameters.addParameterListener(baselineParameterIds[index], this);
    }

    presetLoadedCallback = [this](const juce::String& presetKey)
    {
        const int active = getActiveSlot();
        setSlotPresetName(active, presetKey);
        rebaselineSlot(active);
        markChanged();
    };

    presetManager =
        std::make_unique<PresetManager>(parameters, "Halvex", "VYR", &stateLoadInProgress,
                                        &parameterEchoSuppressed, presetLoadedCallback);
    presetManager->serialiseLoadsWith(slotOperationLock);
    presetManager->loadDefaultPreset();

    const double now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    lastProcessTime.store(now);
    lastMeterDecayTime.store(now);

    // Last, so no callback can see a half-built processor.
    messageThreadPoller.startTimer(pollIntervalMs);
    startTimer(pollIntervalMs);
}

VyrAudioProcessor::~VyrAudioProcessor()
{
    messageThreadPoller.stopTimer();
    messageThreadPoller.clear();
    cancelPendingUpdate();
    for (const auto& identifier : baselineParameterIds)
        if (identifier.isNotEmpty())
            parameters.removeParameterListener(identifier, this);
    stopTimer();
}

const juce::String VyrAudioProcessor::getName() const
{
    return "VYR";
}

void VyrAudioProcessor::releaseResources()
{
    preparedBlockSize.store(0, std::memory_order_relaxed);
    messageThreadPoller.clear();
    cancelPendingUpdate();
    changePending.store(false, std::memory_order_relaxed);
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

juce::AudioProcessorEditor* VyrAudioProcessor::createEditor()
{
    return new VyrAudioProcessorEditor(*this);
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
    return (channels == 1 || channels == 2) && layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VyrAudioProcessor();
}
