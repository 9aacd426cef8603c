/*
 * Compares parameter values after rounding them to display steps, so normalised inputs are first
 * converted to real units through the parameter's own range.
 */
#include "ParameterCompare.h"

#include "ParameterIds.h"

#include <cmath>

double quantiseForCompare(const juce::String& identifier, double x)
{
    // 9.6 rounds to 10 and stays on; 9.4 rounds to 9 and becomes -1, as does every lower cutoff.
    if (identifier == ParameterIds::hpfHz)
        return std::round(x) < 10.0 ? -1.0 : std::round(x);
    if (identifier == ParameterIds::lpfHz)
        return std::round(x) > 20000.0 ? -1.0 : std::round(x);
    if (identifier == ParameterIds::globalMix || identifier == ParameterIds::limiterMode ||
        identifier == ParameterIds::filterPlacement || identifier == ParameterIds::wetPolarity ||
        identifier == ParameterIds::channelMode)
        return std::nearbyint(x);
    return std::nearbyint(x * 100.0) / 100.0;
}

bool parameterValuesEqual(const juce::AudioProcessorValueTreeState& parameters,
                          const juce::String& identifier, float a, float b)
{
    if (auto* parameter = parameters.getParameter(identifier))
    {
        const auto& range = parameter->getNormalisableRange();
        return juce::exactlyEqual(quantiseForCompare(identifier, range.convertFrom0to1(a)),
                                  quantiseForCompare(identifier, range.convertFrom0to1(b)));
    }
    // Without a parameter there is no range to convert through, so the normalised values are
    // compared directly.
    return std::abs(a - b) <= 0.000001f;
}
