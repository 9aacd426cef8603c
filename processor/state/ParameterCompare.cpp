/*
 * Decides whether two normalised values of a parameter differ visibly. The identifier selects a
 * rule, both values are converted to the parameter's own units, and the rounded results must match
 * exactly.
 */
#include "processor/state/ParameterCompare.h"

#include "processor/parameters/ParameterIds.h"

#include <cmath>

CompareRule compareRuleFor(const juce::String& identifier) noexcept
{
    if (identifier == ParameterIds::hpfHz)
        return CompareRule::highPassHertz;
    if (identifier == ParameterIds::lpfHz)
        return CompareRule::lowPassHertz;
    if (identifier == ParameterIds::globalMix || identifier == ParameterIds::limiterMode ||
        identifier == ParameterIds::filterPlacement || identifier == ParameterIds::wetPolarity ||
        identifier == ParameterIds::channelMode)
        return CompareRule::wholeSteps;
    return CompareRule::hundredths;
}

double quantiseForCompare(CompareRule rule, double x) noexcept
{
    switch (rule)
    {
    case CompareRule::highPassHertz:
        // Everything that rounds below 10 collapses to -1, the off state: 5 and 9.4 are equal,
        // while 9.5 rounds to 10 and counts as on.
        return std::round(x) < 10.0 ? -1.0 : std::round(x);
    case CompareRule::lowPassHertz:
        // Off lies above the top here: 20000.4 still rounds to 20000, while 20000.5 gives 20001
        // and so -1.
        return std::round(x) > 20000.0 ? -1.0 : std::round(x);
    case CompareRule::wholeSteps:
        return std::nearbyint(x);
    case CompareRule::hundredths:
        break;
    }
    return std::nearbyint(x * 100.0) / 100.0;
}

double quantiseForCompare(const juce::String& identifier, double x)
{
    return quantiseForCompare(compareRuleFor(identifier), x);
}

bool parameterValuesEqual(const juce::RangedAudioParameter& parameter, CompareRule rule, float a,
                          float b) noexcept
{
    const auto& range = parameter.getNormalisableRange();
    return juce::exactlyEqual(quantiseForCompare(rule, range.convertFrom0to1(a)),
                              quantiseForCompare(rule, range.convertFrom0to1(b)));
}

bool parameterValuesEqual(const juce::AudioProcessorValueTreeState& parameters,
                          const juce::String& identifier, float a, float b)
{
    if (auto* parameter = parameters.getParameter(identifier))
        return parameterValuesEqual(*parameter, compareRuleFor(identifier), a, b);
    // An identifier the tree does not know has no range to convert with, so the normalised values
    // are compared directly with a small tolerance.
    return std::abs(a - b) <= 0.000001f;
}
