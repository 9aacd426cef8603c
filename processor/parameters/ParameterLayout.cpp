/*
 * Builds the plug-in's parameter tree and the curves that turn a knob position into a filter
 * frequency and back. The HPF and LPF ranges each bind a forward function, its inverse and a snap
 * function to a fixed centre and dead zone. The make helpers join an identifier to its name and
 * default, and createParameterLayout collects the results into three groups for the value tree
 * state. Nothing here keeps state, but the two directions of a curve must change together, or a
 * value would no longer return to the position it came from.
 */
#include "processor/parameters/ParameterLayout.h"

#include "processor/VyrAudioProcessor.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/ParameterReaders.h"
#include "processor/parameters/ParameterText.h"

#include <cmath>

namespace
{
// Where both exponential stretches end. Being a double, it makes the pow and log terms run in
// double precision before they are narrowed to float.
constexpr double filterTopHz = 20000.0;

juce::ParameterID idOf(const char* identifier)
{
    return juce::ParameterID{identifier, 0};
}

juce::AudioParameterFloatAttributes
floatAttributes(const juce::String& label, std::function<juce::String(float, int)> toText,
                std::function<float(const juce::String&)> fromText)
{
    return juce::AudioParameterFloatAttributes()
        .withLabel(label)
        .withStringFromValueFunction(std::move(toText))
        .withValueFromStringFunction(std::move(fromText));
}

std::unique_ptr<juce::AudioParameterFloat>
makeFloat(const char* identifier, const juce::String& name, juce::NormalisableRange<float> range,
          float defaultValue, const juce::AudioParameterFloatAttributes& attributes)
{
    return std::make_unique<juce::AudioParameterFloat>(idOf(identifier), name, std::move(range),
                                                       defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBool(const char* identifier, const juce::String& name)
{
    return std::make_unique<juce::AudioParameterBool>(
        idOf(identifier), name, false,
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction(boolValueToText)
            .withValueFromStringFunction(boolTextToValue));
}

// The default is index 0, so the first string in the list is what a new instance starts with, and
// the position of a string is the number the audio side reads.
std::unique_ptr<juce::AudioParameterChoice>
makeChoice(const char* identifier, const juce::String& name, const juce::StringArray& choices)
{
    return std::make_unique<juce::AudioParameterChoice>(idOf(identifier), name, choices, 0);
}
} // namespace

// With centre 200 and dead zone 0.02, position 0.51 gives t = 0.5 and so 200 Hz, where both
// stretches meet. Position 0.755 gives t = 0.75 and 200 * 100^0.5 = 2000 Hz, and position 1 gives
// 20000 Hz.
float hpfFrom0To1(float proportion, float centre, float deadZone)
{
    const float p = juce::jlimit(0.0f, 1.0f, proportion);
    // The comparison is strict, so a position exactly at the dead zone's edge is already on and
    // gives 10 Hz.
    if (p < deadZone)
        return 0.0f;
    const float t = (p - deadZone) / (1.0f - deadZone);
    if (t <= 0.5f)
        return 10.0f + 2.0f * t * (centre - 10.0f);
    return static_cast<float>(centre * std::pow(filterTopHz / centre, 2.0 * (t - 0.5)));
}

// Inverse of hpfFrom0To1 for whole frequencies: 2000 Hz with centre 200 gives 0.02 + 0.98 * 0.75 =
// 0.755.
float hpfTo0To1(float value, float centre, float deadZone)
{
    // Rounding comes before the off test, so 9.6 counts as 10 Hz and lands on the dead zone's edge
    // instead of at 0.
    float f = std::round(value);
    if (f < 10.0f)
        return 0.0f;
    f = std::min(f, 20000.0f);
    float result;
    // The lower bound on the divisor prevents a division by zero when the centre is 10 Hz.
    if (f <= centre)
        result =
            deadZone + (f - 10.0f) / std::max(centre - 10.0f, 0.0001f) * (1.0f - deadZone) / 2.0f;
    else
        result = deadZone +
                 (1.0f - deadZone) *
                     static_cast<float>(0.5 + 0.5 * std::log(f / static_cast<double>(centre)) /
                                                  std::log(filterTopHz / centre));
    // The lower limit is the dead zone rather than 0: a rounding error that put 10 Hz just below
    // the edge would make hpfFrom0To1 read it back as off.
    return juce::jlimit(deadZone, 1.0f, result);
}

float hpfSnap(float value)
{
    return snapHpfValue(value);
}

// Mirror of the HPF curve, with the dead zone at the top. With centre 2000 and dead zone 0.02,
// position 0.245 gives u = 0.25 and 1005 Hz, 0.49 gives 2000 Hz and 0.98 gives 20000 Hz. Anything
// above that returns 20001, the off value.
float lpfFrom0To1(float proportion, float centre, float deadZone)
{
    const float p = juce::jlimit(0.0f, 1.0f, proportion);
    if (p > 1.0f - deadZone)
        return 20001.0f;
    const float u = p / (1.0f - deadZone);
    if (u <= 0.5f)
        return 10.0f + 2.0f * u * (centre - 10.0f);
    return static_cast<float>(centre * std::pow(filterTopHz / centre, 2.0 * (u - 0.5)));
}

// Inverse of lpfFrom0To1: 1005 Hz gives 995 / 1990 * 0.98 / 2 = 0.245, while a value that rounds
// above 20000 goes to the very end of the knob.
float lpfTo0To1(float value, float centre, float deadZone)
{
    float f = std::round(value);
    if (f > 20000.0f)
        return 1.0f;
    f = std::max(f, 10.0f);
    float result;
    if (f <= centre)
        result = (f - 10.0f) / std::max(centre - 10.0f, 0.0001f) * (1.0f - deadZone) / 2.0f;
    else
        result = (1.0f - deadZone) *
                 static_cast<float>(0.5 + 0.5 * std::log(f / static_cast<double>(centre)) /
                                              std::log(filterTopHz / centre));
    // Capping at the dead zone's edge keeps 20000 Hz, the highest frequency that is still on, from
    // reading back as off.
    return juce::jlimit(0.0f, 1.0f - deadZone, result);
}

float lpfSnap(float value)
{
    return snapLpfValue(value);
}

// The range raises the linear proportion to this power. 1000 Hz lies at 970 / 4970, about 0.195,
// and 0.195 to the power 0.424 is 0.5.
float frequencySkewFactor()
{
    // Puts 1000 Hz at the middle of the knob.
    return std::log(0.5f) / std::log((1000.0f - 30.0f) / (5000.0f - 30.0f));
}

juce::NormalisableRange<float> makeFrequencyRange()
{
    return {30.0f, 5000.0f, 1.0f, frequencySkewFactor()};
}

// The lambdas ignore the range ends passed to them and use the captured centre and dead zone. They
// capture by value because the range outlives this call.
juce::NormalisableRange<float> makeHpfRange()
{
    const float c = hpfCentreHz;
    const float d = filterDeadZone;
    return {0.0f, 20000.0f, [c, d](float, float, float p) { return hpfFrom0To1(p, c, d); },
            [c, d](float, float, float v) { return hpfTo0To1(v, c, d); },
            [](float, float, float v)
            {
                return hpfSnap(v);
            }};
}

juce::NormalisableRange<float> makeLpfRange()
{
    const float c = lpfCentreHz;
    const float d = filterDeadZone;
    // The range ends at 20001, one above the highest real cutoff, so that the off value is itself
    // a legal value.
    return {10.0f, 20001.0f, [c, d](float, float, float p) { return lpfFrom0To1(p, c, d); },
            [c, d](float, float, float v) { return lpfTo0To1(v, c, d); },
            [](float, float, float v)
            {
                return lpfSnap(v);
            }};
}

// readChainSettings limits this index to 2 and the two-way choices below to 1. A choice added to a
// list needs the matching limit raised there, or it would read as the one before it.
void createLimiterModeParameter(juce::AudioProcessorParameterGroup& advanced)
{
    advanced.addChild(
        makeChoice(ParameterIds::limiterMode, "Limiter Mode", {"Off", "Safe", "Aggro"}));
}

void createChannelModeParameter(juce::AudioProcessorParameterGroup& advanced)
{
    advanced.addChild(makeChoice(ParameterIds::channelMode, "Channel Mode (ignored in mono)",
                                 {"Stereo", "Dual Mono"}));
}

void createFiltersPlacementParameter(juce::AudioProcessorParameterGroup& advanced)
{
    advanced.addChild(makeChoice(ParameterIds::filterPlacement, "Filters Placement",
                                 {"Pre Pedal", "Post Pedal"}));
}

// The defaults here are repeated as fallbacks in readChainSettings, and the plain numeric ranges
// as its clamps, so a change to either belongs in both places.
juce::AudioProcessorValueTreeState::ParameterLayout VyrAudioProcessor::createParameterLayout()
{
    using Group = juce::AudioProcessorParameterGroup;

    const auto gain = floatAttributes("dB", gainValueToText, gainTextToValue);

    auto general = std::make_unique<Group>("general", "General", "/");
    general->addChild(makeBool(ParameterIds::bypass, "Bypass"));
    general->addChild(makeFloat(ParameterIds::inputGain, "Input", {-30.0f, 30.0f}, 0.0f, gain));
    general->addChild(makeFloat(ParameterIds::outputGain, "Output", {-30.0f, 30.0f}, 0.0f, gain));

    auto pedal = std::make_unique<Group>("pedal", "Pedal", "/");
    pedal->addChild(makeFloat(ParameterIds::driveDb, "Drive", {0.0f, 36.0f, 0.01f}, 18.0f,
                              floatAttributes({}, driveValueToText, driveTextToValue)));
    pedal->addChild(makeFloat(ParameterIds::frequency, "Frequency", makeFrequencyRange(), 1000.0f,
                              floatAttributes({}, frequencyValueToText, frequencyTextToValue)));
    pedal->addChild(makeFloat(ParameterIds::amount, "Amount", {0.0f, 1.0f, 0.001f}, 0.5f,
                              floatAttributes({}, amountValueToText, amountTextToValue)));

    auto advanced = std::make_unique<Group>("advanced", "Advanced", "/");
    createLimiterModeParameter(*advanced);
    createChannelModeParameter(*advanced);
    advanced->addChild(makeFloat(ParameterIds::hpfHz, "HPF", makeHpfRange(), 0.0f,
                                 floatAttributes("Hz", hpfValueToText, hpfTextToValue)));
    // Both filters start switched off: 20001 is the off value here, as 0 is for the HPF.
    advanced->addChild(makeFloat(ParameterIds::lpfHz, "LPF", makeLpfRange(), 20001.0f,
                                 floatAttributes("Hz", lpfValueToText, lpfTextToValue)));
    createFiltersPlacementParameter(*advanced);
    advanced->addChild(makeBool(ParameterIds::wetPolarity, "Phase Flip"));
    advanced->addChild(makeFloat(ParameterIds::delayMs, "Delay (ms)", {0.0f, 6.0f, 0.01f}, 0.0f,
                                 floatAttributes("ms", delayValueToText, delayTextToValue)));
    advanced->addChild(makeFloat(ParameterIds::globalMix, "Global Mix", {0.0f, 100.0f}, 100.0f,
                                 floatAttributes("%", mixValueToText, mixTextToValue)));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout takes ownership of the groups, so the three local pointers are empty after this
    // call.
    layout.add(std::move(general), std::move(pedal), std::move(advanced));
    return layout;
}
